#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The language the player's system asks for, as an ISO 639-1 code and as the language's
// English name ("German"). The system's choice is the first set variable of LANGUAGE (its
// first entry), LC_ALL, LC_MESSAGES and LANG; "C", "POSIX" or nothing at all mean English.
// An override (the --lang option) takes precedence.
class DeviceLanguage {
  public:
    using EnvironmentLookup = std::function<const char*(const char* name)>;

    // The language code in use, lower case ("pt").
    static std::string Code();
    // The English name of Code() ("Portuguese").
    static std::string DisplayName();

    // Takes a language code or a locale name ("de", "pt_BR.UTF-8"); an empty text removes the
    // override.
    static void SetOverride(std::string_view codeOrLocale);
    static void ClearOverride() { SetOverride({}); }

    // The code the environment asks for, read through `lookup` (getenv by default).
    static std::string CodeFromEnvironment(const EnvironmentLookup& lookup);
    // "pt_BR.UTF-8" -> "pt", "sr@latin" -> "sr", "C" / "POSIX" / "" -> "en".
    static std::string CodeOfLocale(std::string_view locale);
    // "pt" -> "Portuguese". A code the table lacks is returned as it is, so it matches no
    // language name.
    static std::string DisplayNameOf(std::string_view code);
};

}  // namespace engine
