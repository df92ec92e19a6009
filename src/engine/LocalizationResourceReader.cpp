/*
 * Turns localization XML into entries of texts per language, with a list of the problems found.
 * Load fetches the packaged text and hands it to Read, which lets XmlRecordMapper split it into
 * records and then checks each record against the required languages. A gap is reported without
 * dropping its entry, so callers look at the problem list to learn whether the content is
 * complete.
 */
#include "engine/LocalizationResourceReader.h"

#include <algorithm>

#include "base/Resources.h"
#include "engine/XmlRecordMapper.h"

namespace engine {

namespace {

// True for an empty text too, as it has no character outside the set.
bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

const std::vector<std::string>& LocalizationResourceReader::LanguageElements() {
    static const std::vector<std::string> languages{"en", "sk", "es",  "pt",  "it",
                                                    "de", "fr", "chn", "chns"};
    return languages;
}

LocalizationResource LocalizationResourceReader::Read(
    std::string_view text, std::string_view sourceName,
    const std::vector<std::string>& requiredLanguages) {
    XmlRecordMapping mapping{{"stringresources", "strings"}, "string", "id", LanguageElements()};
    // A required code that LanguageElements lacks is added to the mapped fields, once even if it
    // is listed twice.
    for (const std::string& code : requiredLanguages) {
        if (std::find(mapping.fields.begin(), mapping.fields.end(), code) == mapping.fields.end()) {
            mapping.fields.push_back(code);
        }
    }
    XmlRecordSet set = XmlRecordMapper::Read(text, sourceName, mapping);

    LocalizationResource resource;
    resource.problems = std::move(set.problems);
    resource.entries.reserve(set.records.size());
    for (XmlRecord& record : set.records) {
        for (const std::string& code : requiredLanguages) {
            // An element without text would show nothing (the game puts English in its place):
            // as much a gap in the content as a missing element.
            const auto found = record.fields.find(code);
            const char* gap = found == record.fields.end() ? "\" has no \""
                              : Blank(found->second)       ? "\" has an empty \""
                                                           : nullptr;
            if (gap != nullptr) {
                resource.problems.push_back(std::string(sourceName) + ": line " +
                                            std::to_string(record.line) + ": \"" + record.key +
                                            gap + code + "\" text");
            }
        }
        // Key and fields are moved out only here, after the checks that still read them.
        resource.entries.push_back({std::move(record.key), std::move(record.fields), record.line});
    }
    return resource;
}

LocalizationResource LocalizationResourceReader::Load(
    const std::vector<std::string>& requiredLanguages) {
    const auto text = Resources::LoadText(kResourcePath);
    if (!text) {
        LocalizationResource missing;
        missing.problems.push_back(std::string(kResourcePath) + ": resource not found under " +
                                   Resources::Root().string());
        return missing;
    }
    return Read(*text, kResourcePath, requiredLanguages);
}

}  // namespace engine
