/*
 * Parses a document, walks down to the container element and copies each keyed record's mapped
 * texts into plain strings. A parse error or missing container ends the read with no records,
 * while faults in single records are noted in the problem list and reading goes on. Line numbers
 * come from an index of line breaks built once over the same text that was parsed.
 */
#include "engine/XmlRecordMapper.h"

#include <algorithm>
#include <set>

#include "engine/Xml.h"

namespace engine {

namespace {

// Turns the byte offsets pugixml keeps into line numbers.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text) {
        // Breaks are collected in ascending order, which the binary search in LineOf depends on.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') breaks_.push_back(i);
        }
    }
    int LineOf(std::ptrdiff_t offset) const {
        const auto it =
            std::lower_bound(breaks_.begin(), breaks_.end(),
                             static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
        return static_cast<int>(it - breaks_.begin()) + 1;
    }

  private:
    std::vector<std::size_t> breaks_;
};

}  // namespace

XmlRecordSet XmlRecordMapper::Read(std::string_view text, std::string_view sourceName,
                                   const XmlRecordMapping& mapping) {
    XmlRecordSet set;
    const std::string source(sourceName);
    pugi::xml_document document;
    std::string error;
    // A text of nothing but spaces is still a text.
    if (!Xml::Parse(document, text, sourceName, error,
                    pugi::parse_default | pugi::parse_ws_pcdata_single)) {
        set.problems.push_back(error);
        return set;
    }
    const LineIndex lines(text);
    auto where = [&](pugi::xml_node node) {
        return source + ": line " + std::to_string(lines.LineOf(node.offset_debug())) + ": ";
    };

    // The walk starts above the root, so the first name in the path must be the root element's. An
    // empty path looks for records directly under the document.
    pugi::xml_node container = document;
    for (const std::string& name : mapping.containerPath) {
        const pugi::xml_node next = container.child(name.c_str());
        if (!next) {
            set.problems.push_back(source + ": no element \"" + name + "\" in \"" +
                                   (container == document ? std::string("(document)")
                                                          : std::string(container.name())) +
                                   "\"");
            return set;
        }
        container = next;
    }

    std::set<std::string, std::less<>> keys;
    for (pugi::xml_node node : container.children(mapping.recordElement.c_str())) {
        const pugi::xml_attribute keyAttribute = node.attribute(mapping.keyAttribute.c_str());
        if (!keyAttribute) {
            set.problems.push_back(where(node) + "\"" + mapping.recordElement +
                                   "\" without attribute \"" + mapping.keyAttribute + "\"");
            continue;
        }
        XmlRecord record;
        record.key = keyAttribute.value();
        record.line = lines.LineOf(node.offset_debug());
        // The first record with a key wins; later ones are reported and dropped whole, so keys in
        // the result are unique.
        if (!keys.insert(record.key).second) {
            set.problems.push_back(where(node) + "key \"" + record.key + "\" given twice");
            continue;
        }
        for (const std::string& field : mapping.fields) {
            const pugi::xml_node child = node.child(field.c_str());
            if (!child) continue;
            // The record is kept, with the text of the first such child. The test runs once per
            // mapped field, so three copies still give one problem.
            if (child.next_sibling(field.c_str())) {
                set.problems.push_back(where(child) + "\"" + field + "\" given twice in \"" +
                                       record.key + "\"");
            }
            record.fields.emplace(field, child.text().get());
        }
        set.records.push_back(std::move(record));
    }
    return set;
}

}  // namespace engine
