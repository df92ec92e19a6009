#include "localization/LocalizationManager.h"

#include <filesystem>

#include "base/PlatformLog.h"
#include "base/Resources.h"
#include "engine/DeviceLanguage.h"
#include "engine/LocalizationResourceReader.h"
#include "localization/XMLLocalizedStringContainer.h"

std::unique_ptr<LocalizationManager> LocalizationManager::instance;

namespace {

constexpr const char* kFallbackLanguage = "en";
// A broken resource can have a problem on every line; the first few say what is wrong.
constexpr std::size_t kMaxProblemLines = 10;

std::string ReplaceLineBreaks(std::string text) {
    for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

std::string ResourceFile() {
    return (engine::Resources::Root() /
            (std::string(engine::LocalizationResourceReader::kResourcePath) + ".xml"))
        .string();
}

}  // namespace

LocalizationManager::LocalizationManager()
    : languages{"en", "de", "fr", "es", "pt", "it"},
      deviceLanguages{{"English", "en"},    {"German", "de"},  {"French", "fr"}, {"Spanish", "es"},
                      {"Portuguese", "pt"}, {"Italian", "it"}, {"Slovak", "en"}} {}

LocalizationManager& LocalizationManager::i() {
    if (!instance) instance = std::make_unique<LocalizationManager>();
    return *instance;
}

// On a desktop the system's preferred locale stands in for the phone's default locale; the
// engine reads it and names its language in English.
std::string LocalizationManager::GetApplicationSystemLanguage() {
    return engine::DeviceLanguage::DisplayName();
}

void LocalizationManager::SetLanguageOverride(std::string_view code) {
    engine::DeviceLanguage::SetOverride(code);
}

void LocalizationManager::init(std::string_view currentLanguage) {
    localizedContent.clear();
    initStrings();
    const auto found = deviceLanguages.find(currentLanguage);
    _currentLanguage = found != deviceLanguages.end() ? found->second : kFallbackLanguage;
}

void LocalizationManager::initStrings() {
    loaded_ = true;
    XMLLocalizedStringContainer container = XMLLocalizedStringContainer::Load(languages);
    if (!container.problems.empty()) {
        const std::string count = std::to_string(container.problems.size()) + " problem(s)";
        engine::PlatformLog::Write("Localization: " + ResourceFile() + ": " + count +
                                   (container.xmlLocalizedStringNodes.empty()
                                        ? "; no texts could be read, screens show the text keys"
                                        : "; texts it lacks show English or their key"));
        for (std::size_t k = 0; k < container.problems.size() && k < kMaxProblemLines; ++k) {
            engine::PlatformLog::Write("Localization: " + container.problems[k]);
        }
        if (container.problems.size() > kMaxProblemLines) {
            engine::PlatformLog::Write(
                "Localization: ... and " +
                std::to_string(container.problems.size() - kMaxProblemLines) + " more");
        }
    }
    for (const std::string& code : languages) {
        Texts& texts = localizedContent[code];
        for (const XMLLocalizedStringNode& node : container.xmlLocalizedStringNodes) {
            // An entry without a text in this language, or with an empty one (content errors,
            // reported above), shows English.
            const std::string* text = node.Text(code);
            if (!text || text->empty()) text = &node.en;
            if (text->empty()) continue;
            texts.emplace(node.id, ReplaceLineBreaks(*text));
        }
    }
}

std::string LocalizationManager::GetText(std::string_view ID) {
    if (!loaded_) initStrings();
    const auto language = localizedContent.find(_currentLanguage);
    if (language != localizedContent.end()) {
        const Texts& texts = language->second;
        // Keys match exactly: "goal" is not GOAL. A key the resource lacks reads as an empty
        // text, without a report.
        if (const auto it = texts.find(ID); it != texts.end()) return it->second;
        if (!texts.empty()) return {};
    }
    // No text could be read at all (the file is missing or broken, already reported): show the
    // keys, so that screens still say what they are for.
    return std::string(ID);
}

std::string LocalizationManager::GetLabel(std::string_view ID) {
    return GetText(ID) + (_currentLanguage == "fr" ? "\u00a0:" : ":");
}
