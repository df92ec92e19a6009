/*
 * Checks a link's scheme and characters, then passes it to a replaceable launcher that starts
 * xdg-open. Open and SetLauncher share one launcher, with no locking around it.
 */
#include "engine/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "base/PlatformLog.h"

namespace engine {

namespace {

// A function-local static is built on first use, so it is ready even for calls during static
// initialization.
UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher launcher = &UrlOpener::Spawn;
    return launcher;
}

// A refused link goes into the log; control characters in it must not forge log lines.
std::string Printable(std::string_view text) {
    // Long links are cut to 200 bytes.
    std::string out(text.substr(0, 200));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    // Schemes ignore case, so "HTTPS:" passes. The unsigned char matters because tolower is
    // undefined for negative values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    // Refuses a bare scheme such as "market:".
    if (url.size() == colon + 1) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || u == ' ';
    });
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        PlatformLog::Write("Refused to open the link \"" + Printable(url) +
                           "\": only http, https and market links are opened");
        return false;
    }
    const bool started = CurrentLauncher()({"xdg-open", std::string(url)});
    if (!started) PlatformLog::Write("Could not start xdg-open for " + std::string(url));
    return started;
}

void UrlOpener::SetLauncher(Launcher launcher) {
    // Stores Spawn instead of an empty function, which would throw when Open calls it.
    CurrentLauncher() = launcher ? std::move(launcher) : Launcher(&UrlOpener::Spawn);
}

}  // namespace engine
