#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "localization/XMLLocalizedStringNode.h"

// The localization resource read into plain records, in document order, each key once.
struct XMLLocalizedStringContainer {
    std::vector<XMLLocalizedStringNode> xmlLocalizedStringNodes;
    // Content errors (broken XML, a key given twice, a missing language), each naming the
    // resource and the line. Entries that could be read are kept.
    std::vector<std::string> problems;

    // Reads a resource text; `sourceName` names it in the problems. An entry that lacks one
    // of `requiredLanguages` is kept and reported.
    static XMLLocalizedStringContainer Read(std::string_view text, std::string_view sourceName,
                                            const std::vector<std::string>& requiredLanguages);
    // Reads the packaged resource "localized_texts/LStrings"; a missing resource is a problem.
    static XMLLocalizedStringContainer Load(const std::vector<std::string>& requiredLanguages);
};
