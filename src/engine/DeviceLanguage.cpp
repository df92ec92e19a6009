/*
 * Works out which language to use and gives its English name. An override set by the program wins;
 * otherwise the environment variables are searched in a fixed order. Both sources pass through
 * CodeOfLocale, which cuts a locale name down to its lower-case language part, and DisplayNameOf
 * then looks that code up in a table. Nothing but the override is stored, so the environment is
 * read anew on each call without one.
 */
#include "engine/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace engine {

namespace {

// The one shared override slot. An empty optional means that the environment decides.
std::optional<std::string>& Override() {
    static std::optional<std::string> code;
    return code;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which bytes above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// English names of the languages, as the system's own locale tables give them, including the
// old codes some systems still report (iw, in, ji).
constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"af", "Afrikaans"},     {"am", "Amharic"},    {"ar", "Arabic"},
    {"az", "Azerbaijani"},   {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bn", "Bengali"},       {"bs", "Bosnian"},    {"ca", "Catalan"},
    {"cs", "Czech"},         {"cy", "Welsh"},      {"da", "Danish"},
    {"de", "German"},        {"el", "Greek"},      {"en", "English"},
    {"eo", "Esperanto"},     {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},        {"fa", "Persian"},    {"fi", "Finnish"},
    {"fil", "Filipino"},     {"fo", "Faroese"},    {"fr", "French"},
    {"ga", "Irish"},         {"gl", "Galician"},   {"gu", "Gujarati"},
    {"he", "Hebrew"},        {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"},     {"hy", "Armenian"},   {"id", "Indonesian"},
    {"in", "Indonesian"},    {"is", "Icelandic"},  {"it", "Italian"},
    {"iw", "Hebrew"},        {"ja", "Japanese"},   {"ji", "Yiddish"},
    {"ka", "Georgian"},      {"kk", "Kazakh"},     {"km", "Khmer"},
    {"kn", "Kannada"},       {"ko", "Korean"},     {"la", "Latin"},
    {"lb", "Luxembourgish"}, {"lo", "Lao"},        {"lt", "Lithuanian"},
    {"lv", "Latvian"},       {"mk", "Macedonian"}, {"ml", "Malayalam"},
    {"mn", "Mongolian"},     {"mr", "Marathi"},    {"ms", "Malay"},
    {"mt", "Maltese"},       {"my", "Burmese"},    {"nb", "Norwegian Bokmål"},
    {"ne", "Nepali"},        {"nl", "Dutch"},      {"nn", "Norwegian Nynorsk"},
    {"no", "Norwegian"},     {"pa", "Punjabi"},    {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},   {"ru", "Russian"},
    {"si", "Sinhala"},       {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sq", "Albanian"},      {"sr", "Serbian"},    {"sv", "Swedish"},
    {"sw", "Swahili"},       {"ta", "Tamil"},      {"te", "Telugu"},
    {"th", "Thai"},          {"tl", "Tagalog"},    {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"ur", "Urdu"},       {"uz", "Uzbek"},
    {"vi", "Vietnamese"},    {"xh", "Xhosa"},      {"yi", "Yiddish"},
    {"zh", "Chinese"},       {"zu", "Zulu"},
};

}  // namespace

std::string DeviceLanguage::CodeOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], also with "-" as in "pt-BR"
    const auto end = locale.find_first_of("_-.@");
    // Without a separator, end is npos and substr keeps the whole text. "C.UTF-8" becomes "c" and
    // so English, while ".UTF-8" leaves an empty language with the same result. Other codes are
    // not checked against the table.
    const std::string language = Lower(locale.substr(0, end));
    if (language.empty() || language == "c" || language == "posix") return "en";
    return language;
}

std::string DeviceLanguage::CodeFromEnvironment(const EnvironmentLookup& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        // An unset variable and an empty one both pass the search on to the next name, but a set
        // "C" ends it with "en".
        if (value == nullptr) continue;
        std::string_view text(value);
        if (std::string_view(name) == "LANGUAGE") {
            // A priority list "sk:cs:en"; empty entries are skipped.
            while (!text.empty() && text.front() == ':')
                text.remove_prefix(1);
            // For "::sk:cs" the loop leaves "sk:cs" and this keeps "sk". A list of colons alone
            // ends up empty, so LC_ALL is tried next.
            text = text.substr(0, text.find(':'));
        }
        if (!text.empty()) return CodeOfLocale(text);
    }
    return "en";
}

std::string DeviceLanguage::DisplayNameOf(std::string_view code) {
    const std::string lower = Lower(code);
    if (lower.empty()) return "English";
    // The whole code must match: "PT" is found as "pt", but "pt-BR" is not cut here and comes back
    // as "pt-br".
    for (const auto& [key, name] : kNames) {
        if (key == lower) return std::string(name);
    }
    return lower;
}

void DeviceLanguage::SetOverride(std::string_view codeOrLocale) {
    if (codeOrLocale.empty()) {
        Override().reset();
    } else {
        // Reduced to a bare code when stored, so Code can return it unchanged.
        Override() = CodeOfLocale(codeOrLocale);
    }
}

std::string DeviceLanguage::Code() {
    if (Override()) return *Override();
    return CodeFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::string DeviceLanguage::DisplayName() {
    return DisplayNameOf(Code());
}

}  // namespace engine
