#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One text key of the localization resource with its text per language code. Languages the
// entry does not carry are absent from `texts`.
struct LocalizedEntry {
    std::string id;
    std::map<std::string, std::string, std::less<>> texts;
    int line = 0;
};

struct LocalizationResource {
    std::vector<LocalizedEntry> entries;  // in document order, each id once
    // Content errors, each naming the resource and the line.
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

// Reads the localization resource: root "stringresources", one "strings" element holding one
// "string" element per key, the key in its attribute "id", one child element per language.
// The texts are returned as written (a backslash-n pair stays two characters).
class LocalizationResourceReader {
  public:
    static constexpr const char* kResourcePath = "localized_texts/LStrings";

    // Every language element the resource may carry.
    static const std::vector<std::string>& LanguageElements();

    // Entries lacking one of `requiredLanguages`, or holding it empty or blank, are kept and
    // reported.
    static LocalizationResource Read(std::string_view text, std::string_view sourceName,
                                     const std::vector<std::string>& requiredLanguages);
    // Reads the packaged resource; a missing resource is reported as a problem.
    static LocalizationResource Load(const std::vector<std::string>& requiredLanguages);
};

}  // namespace engine
