/*
 * Turns locale settings into a language name and checks the result. The table test sends a map
 * through NameFor, so it does not depend on the machine it runs on. The override test works on
 * state shared by the whole process: it has to clear the override before its last comparison,
 * which reads the real environment.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/DeviceLanguage.h"

namespace {

using engine::DeviceLanguage;

// The lookup answers like getenv: null for a missing name, and an empty string for a variable that
// is set but empty. The returned pointer points into the map, which outlives the call.
std::string NameFor(const std::map<std::string, std::string>& environment) {
    return DeviceLanguage::DisplayNameOf(
        DeviceLanguage::CodeFromEnvironment([&](const char* name) -> const char* {
            const auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        }));
}

TEST(DeviceLanguageTest, EnvironmentIsReadInPriorityOrder) {
    struct Case {
        std::map<std::string, std::string> environment;
        const char* name;
    };
    // The rows fix the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE is a list whose first
    // non-empty entry wins, so ":it_IT:de" gives it. Region, encoding and variant are dropped and
    // case is ignored: "sr_RS@latin" becomes sr.
    const Case cases[] = {
        {{{"LANG", "pt_BR.UTF-8"}}, "Portuguese"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "French"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "es_ES.utf8"}}, "Spanish"},
        {{{"LC_ALL", "es_ES"}, {"LANGUAGE", "sk:cs:en"}}, "Slovak"},
        {{{"LANGUAGE", ":it_IT:de"}}, "Italian"},
        {{{"LANGUAGE", ""}, {"LANG", "cs_CZ.UTF-8"}}, "Czech"},  // empty means unset
        {{{"LANG", "zh_CN.GB18030"}}, "Chinese"},
        {{{"LANG", "sr_RS@latin"}}, "Serbian"},
        {{{"LANG", "pt-PT"}}, "Portuguese"},
        {{{"LANG", "DE"}}, "German"},
        {{{"LANG", "C"}}, "English"},
        {{{"LANG", "C.UTF-8"}}, "English"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, "English"},
        {{}, "English"},
        {{{"LANG", "ja_JP.UTF-8"}}, "Japanese"},
        {{{"LANG", "xx_YY"}}, "xx"},  // unknown codes match no language name
    };
    for (const Case& c : cases) {
        std::string described;
        for (const auto& [k, v] : c.environment)
            described += k + "=" + v + " ";
        EXPECT_EQ(NameFor(c.environment), c.name) << described;
    }
}

TEST(DeviceLanguageTest, NamesOfTheLanguagesTheGameKnows) {
    const std::pair<const char*, const char*> names[] = {
        {"en", "English"},    {"de", "German"},  {"fr", "French"},  {"es", "Spanish"},
        {"pt", "Portuguese"}, {"it", "Italian"}, {"sk", "Slovak"},  {"zh", "Chinese"},
        {"cs", "Czech"},      {"pl", "Polish"},  {"ru", "Russian"}, {"iw", "Hebrew"},
        {"", "English"},
    };
    for (const auto& [code, name] : names)
        EXPECT_EQ(DeviceLanguage::DisplayNameOf(code), name);
}

TEST(DeviceLanguageTest, OverrideWinsUntilCleared) {
    DeviceLanguage::SetOverride("de");
    EXPECT_EQ(DeviceLanguage::Code(), "de");
    EXPECT_EQ(DeviceLanguage::DisplayName(), "German");
    DeviceLanguage::SetOverride("pt_BR.UTF-8");
    EXPECT_EQ(DeviceLanguage::DisplayName(), "Portuguese");
    DeviceLanguage::ClearOverride();
    // The host's language is unknown here, so both sides have to come from the same environment.
    EXPECT_EQ(DeviceLanguage::Code(), DeviceLanguage::CodeFromEnvironment(
                                          [](const char* name) { return std::getenv(name); }));
}

}  // namespace
