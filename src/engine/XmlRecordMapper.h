#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace engine {

// Where the records of a document sit and what each carries: the chain of element names from
// the root element down to the element that holds the records, the records' element name, the
// attribute that names each record, and the child elements whose texts are read.
struct XmlRecordMapping {
    std::vector<std::string> containerPath;
    std::string recordElement;
    std::string keyAttribute;
    std::vector<std::string> fields;
};

// One record: its key and the texts of the mapped children it has (a child that is absent is
// missing from `fields`, which tells it apart from an empty text).
struct XmlRecord {
    std::string key;
    std::map<std::string, std::string, std::less<>> fields;
    int line = 0;  // where the record starts in its document, from 1
};

struct XmlRecordSet {
    std::vector<XmlRecord> records;
    // Everything wrong with the document, each naming the source and the line: a parse error,
    // a missing container, a record without a key, a key given twice, a field given twice.
    std::vector<std::string> problems;
};

// Maps a document onto plain records by element and attribute names.
class XmlRecordMapper {
  public:
    static XmlRecordSet Read(std::string_view text, std::string_view sourceName,
                             const XmlRecordMapping& mapping);
};

}  // namespace engine
