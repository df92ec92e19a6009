#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Every text the player reads, by key, in the language chosen at start-up. One instance,
// created on first use of `i()`; the app object calls init once with the device language, every
// screen calls GetText. The language is fixed for the run.
//
// Lookups never fail: a text the chosen language lacks (or holds empty) comes in English, a key
// the resource lacks reads as an empty text, and every key comes back as itself when the
// resource is missing or broken, so a screen still says what it is for. Content errors are
// written to the platform log, naming the file.
class LocalizationManager {
  public:
    using Texts = std::map<std::string, std::string, std::less<>>;

    LocalizationManager();

    // The instance every screen uses; created on first use with the defaults.
    static LocalizationManager& i();

    // The device language as its English name ("German"): the system's preferred locale, or the
    // code given to SetLanguageOverride.
    static std::string GetApplicationSystemLanguage();
    // A language code ("de") that replaces the system's choice, from the --lang option; empty
    // returns to the system's choice. Takes effect at the next init.
    static void SetLanguageOverride(std::string_view code);

    // Loads the texts and fixes the language from its English name; names other than those of
    // the six languages (and "Slovak") give English.
    void init(std::string_view currentLanguage);
    // The text of `ID` in the current language, with every backslash-n turned into a line
    // break. Loads the texts (in English) if init has not run yet.
    std::string GetText(std::string_view ID);
    // The text of `ID` as a label before what it names ("Goal:", "Score:"): with the colon the
    // language writes, in French after a no-break space, so a line never breaks before it.
    std::string GetLabel(std::string_view ID);
    // The code of the language in use; "en" until init.
    const std::string& GetLanguage() const { return _currentLanguage; }

    // The language codes loaded, in load order.
    const std::vector<std::string>& loadedLanguages() const { return languages; }

  private:
    void initStrings();

    static std::unique_ptr<LocalizationManager> instance;

    std::map<std::string, Texts, std::less<>> localizedContent;
    std::vector<std::string> languages;
    std::map<std::string, std::string, std::less<>> deviceLanguages;
    std::string _currentLanguage = "en";
    bool loaded_ = false;
};
