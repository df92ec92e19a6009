// Language choice and text lookup, over the shipped resource and over small faulty ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "base/Resources.h"
#include "localization/LString.h"
#include "localization/LocalizationManager.h"
#include "localization/XMLLocalizedStringContainer.h"

namespace {

// These are the names init takes, not codes. The test of all keys loops over this list, so the
// texts of a further language stay unchecked there until its name is added.
const char* const kLanguageNames[] = {"English", "German",     "French",
                                      "Spanish", "Portuguese", "Italian"};

// Texts come from the shipped content unless a test points the resources elsewhere.
class LocalizationManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Resources::SetRoot(MAHJONG_CONTENT_DIR); }
    // The resource root and the language override are set through static calls and outlive any one
    // manager. Putting both back here also covers a test that an ASSERT ends early, so the next
    // test starts from the shipped texts and the device language.
    void TearDown() override {
        engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
        LocalizationManager::SetLanguageOverride({});
    }
    // Joins the parts as plain text, so an empty name yields the fixtures directory itself with a
    // trailing slash. The test of missing resources relies on that.
    static std::string Fixture(const char* name) {
        return std::string(MAHJONG_TEST_FIXTURES) + "/" + name;
    }
};

TEST_F(LocalizationManagerTest, DeviceLanguageNameChoosesTheLanguage) {
    struct Case {
        const char* name;
        const char* code;
    };
    // Names are compared with case, so "german" falls back to English just as the empty name and
    // languages without texts do.
    const Case cases[] = {
        {"English", "en"},    {"German", "de"},  {"French", "fr"},  {"Spanish", "es"},
        {"Portuguese", "pt"}, {"Italian", "it"}, {"Slovak", "en"},  {"Japanese", "en"},
        {"german", "en"},     {"", "en"},        {"Unknown", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalizationManager texts;
        texts.init(c.name);
        EXPECT_EQ(texts.GetLanguage(), c.code);
        // Every language's LANG_ID text is its own code, so this shows whose texts are served.
        EXPECT_EQ(texts.GetText(LString::LANG_ID), c.code);
    }
}

TEST_F(LocalizationManagerTest, EnglishBeforeInitAndTextsLoadedOnFirstLookup) {
    // No init here: the lookups below have to work on a manager that was merely constructed.
    LocalizationManager texts;
    EXPECT_EQ(texts.GetLanguage(), "en");
    EXPECT_EQ(texts.GetText(LString::LANG_ID), "en");
    EXPECT_EQ(texts.GetText("GOAL"), texts.GetText(LString::GOAL));
    EXPECT_EQ(&LocalizationManager::i(), &LocalizationManager::i());
}

TEST_F(LocalizationManagerTest, EveryKeyResolvesInEveryLanguage) {
    std::set<std::string> keys;
    for (std::string_view key : LString::kAll) {
        // The second member of insert's result is false when the key is already in the set, so a
        // repeated key is named in the failure.
        EXPECT_TRUE(keys.insert(std::string(key)).second) << key << " twice";
    }
    // Holds if kAll has no repeats and kCount matches its length, so a count left behind after
    // adding a key fails here.
    EXPECT_EQ(keys.size(), LString::kCount);

    for (const char* name : kLanguageNames) {
        SCOPED_TRACE(name);
        LocalizationManager texts;
        // The capture has to exist before init, or messages written while the texts load would be
        // missed.
        engine::ScopedLogCapture log;
        texts.init(name);
        // The streamed part is evaluated when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        for (std::string_view key : LString::kAll) {
            const std::string text = texts.GetText(key);
            EXPECT_FALSE(text.empty()) << key;
            // With an unreadable resource a lookup returns the key itself, which would pass the
            // check for empty text.
            EXPECT_NE(text, key) << key << " has no text";
            // Looks for a backslash followed by the letter n, which would show on screen as two
            // characters. Real line breaks are allowed.
            EXPECT_EQ(text.find("\\n"), std::string::npos) << key << ": " << text;
        }
    }
    // And the resource names every key exactly as the game does, and no other.
    const auto resource = XMLLocalizedStringContainer::Load({"en"});
    // A set hides an id given twice in the resource. That case is left to the empty log demanded
    // above, since a duplicate key is logged.
    std::set<std::string> resourceKeys;
    for (const auto& node : resource.xmlLocalizedStringNodes)
        resourceKeys.insert(node.id);
    EXPECT_EQ(resourceKeys, keys);
}

TEST_F(LocalizationManagerTest, KeysMatchExactly) {
    LocalizationManager texts;
    texts.init("German");
    // An ASSERT, because the empty results below say something about key matching only if the
    // German texts are really there.
    ASSERT_EQ(texts.GetText(LString::GOAL), "Ziel");
    // Neither case nor surrounding spaces are forgiven. "LANG_ID" is the name of the C++ constant,
    // while the key it holds is "lang_id", as the last check shows.
    for (const char* key : {"goal", "Goal", "LANG_ID", " GOAL", "GOAL "}) {
        EXPECT_EQ(texts.GetText(key), "") << key;
    }
    EXPECT_EQ(texts.GetText("lang_id"), "de");
}

// A label before its value takes the colon its language writes: French sets it off with a
// no-break space, so that the colon never starts a line of its own.
TEST_F(LocalizationManagerTest, LabelsEndInTheirLanguagesColon) {
    // The French entry spells its space as an escape because in an editor it would look like an
    // ordinary one, which would not compare equal.
    const std::pair<const char*, const char*> cases[] = {
        {"English", "Goal:"},     {"German", "Ziel:"},         {"French", "Objectif\u00a0:"},
        {"Spanish", "Objetivo:"}, {"Portuguese", "Objetivo:"}, {"Italian", "Obiettivo:"},
    };
    for (const auto& [language, label] : cases) {
        LocalizationManager texts;
        texts.init(language);
        EXPECT_EQ(texts.GetLabel(LString::GOAL), label) << language;
    }
}

TEST_F(LocalizationManagerTest, LineBreaksLanguageGapsDuplicatesAndMissingKeys) {
    engine::Resources::SetRoot(Fixture("small"));
    LocalizationManager texts;
    engine::ScopedLogCapture log;
    texts.init("German");
    EXPECT_EQ(texts.GetLanguage(), "de");
    EXPECT_EQ(texts.GetText("GOAL"), "Ziel");  // the first of the two entries
    EXPECT_EQ(texts.GetText("TWO_LINES"), "Erste Zeile\nZweite Zeile\nDritte Zeile");
    // Fallback works per key: a German text that is absent or empty is replaced by the English
    // one, while a key the resource lacks gives an empty string.
    EXPECT_EQ(texts.GetText("NO_GERMAN"), "Only in English");
    EXPECT_EQ(texts.GetText("EMPTY_GERMAN"), "English for an empty text");
    EXPECT_EQ(texts.GetText("NOT_A_KEY"), "");

    const std::string file =
        (std::filesystem::path(Fixture("small")) / "localized_texts/LStrings.xml").string();
    // The log is read after the lookups, so these checks hold whether a message is written by init
    // or by the first lookup.
    EXPECT_TRUE(log.Contains(file)) << "no line names " << file;
    EXPECT_TRUE(log.Contains("\"NO_GERMAN\" has no \"de\" text"));
    EXPECT_TRUE(log.Contains("\"EMPTY_GERMAN\" has an empty \"de\" text"));
    EXPECT_TRUE(log.Contains("key \"GOAL\" given twice"));

    // A second init on the same manager has to switch the texts too: GOAL gave "Ziel" above and
    // must now give "Goal".
    texts.init("English");
    EXPECT_EQ(texts.GetText("TWO_LINES"), "First line\nSecond line");
    EXPECT_EQ(texts.GetText("GOAL"), "Goal");
}

TEST_F(LocalizationManagerTest, MissingOrBrokenResourceShowsTheKeysAndNamesTheFile) {
    struct Case {
        const char* root;
        const char* problem;
    };
    // The empty name makes the fixtures directory the root, where the resource is not found. The
    // "broken" root has a file that fails to load, and the message must give the line.
    const Case cases[] = {{"", "resource not found"}, {"broken", "line 6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const std::string root = Fixture(c.root);
        engine::Resources::SetRoot(root);
        LocalizationManager texts;
        engine::ScopedLogCapture log;
        texts.init("French");
        // The chosen language stays French although no text could be loaded. Lookups then return
        // the key, unlike a loaded resource, where an unknown key gives an empty string.
        EXPECT_EQ(texts.GetLanguage(), "fr");
        EXPECT_EQ(texts.GetText(LString::GOAL), "GOAL");
        EXPECT_EQ(texts.GetText(LString::PLAY), "PLAY");
        EXPECT_TRUE(
            log.Contains((std::filesystem::path(root) / "localized_texts/LStrings.xml").string()));
        EXPECT_TRUE(log.Contains(c.problem));
        EXPECT_TRUE(log.Contains("screens show the text keys"));
    }
}

// Environment variables for the length of a test.
class ScopedEnvironment {
  public:
    // A null value removes the variable, which differs from setting it to an empty string. The old
    // value is saved on the first call for a name only: LANGUAGE is set twice in the test below,
    // and the second call must not record the first one's result as the original.
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string before the change, since setenv and unsetenv may invalidate the
            // pointer getenv returned.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Variables that did not exist before are removed again instead of being left empty.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    // Keyed by variable name; nullopt stands for a variable that was not set.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(LocalizationManagerTest, SystemLocaleGivesTheDeviceLanguageAndLangOptionOverridesIt) {
    ScopedEnvironment environment;
    // These three take precedence over LANG, so a value from the machine running the test would
    // otherwise decide the result.
    environment.Set("LANGUAGE", nullptr);
    environment.Set("LC_ALL", nullptr);
    environment.Set("LC_MESSAGES", nullptr);
    environment.Set("LANG", "it_IT.UTF-8");
    EXPECT_EQ(LocalizationManager::GetApplicationSystemLanguage(), "Italian");
    // LANGUAGE is a colon-separated list of preferences. Its first entry, es_MX, wins over the
    // Italian LANG still set.
    environment.Set("LANGUAGE", "es_MX:en");
    EXPECT_EQ(LocalizationManager::GetApplicationSystemLanguage(), "Spanish");

    struct Case {
        const char* option;
        const char* name;
        const char* code;
    };
    // The region is dropped (pt_BR gives Portuguese) and case is ignored (FR gives French). Slovak
    // and Chinese have names but no texts, so init picks English. An unknown code such as qq is
    // passed on as its own name and ends in English too.
    const Case cases[] = {{"de", "German", "de"},  {"pt_BR", "Portuguese", "pt"},
                          {"FR", "French", "fr"},  {"sk", "Slovak", "en"},
                          {"zh", "Chinese", "en"}, {"qq", "qq", "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        LocalizationManager::SetLanguageOverride(c.option);
        const std::string name = LocalizationManager::GetApplicationSystemLanguage();
        EXPECT_EQ(name, c.name);
        LocalizationManager texts;
        texts.init(name);
        EXPECT_EQ(texts.GetLanguage(), c.code);
    }
    // Without the override the environment decides again, and LANGUAGE still starts with es_MX.
    LocalizationManager::SetLanguageOverride({});
    EXPECT_EQ(LocalizationManager::GetApplicationSystemLanguage(), "Spanish");
}

}  // namespace
