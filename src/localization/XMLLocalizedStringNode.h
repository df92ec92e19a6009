#pragma once

#include <string>
#include <string_view>

// One entry of the localization resource: a text key and its text in every language the format
// knows. A language the entry does not carry holds an empty text.
struct XMLLocalizedStringNode {
    std::string id;
    std::string en;
    std::string sk;
    std::string es;
    std::string pt;
    std::string it;
    std::string de;
    std::string fr;
    std::string chn;
    std::string chns;

    // The text in the language with the element name `code` ("de"); nullptr for a code the
    // format does not know.
    const std::string* Text(std::string_view code) const;
    std::string* Text(std::string_view code);
};
