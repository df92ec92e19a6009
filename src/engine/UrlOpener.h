#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens a link in the system's handler (the browser, the store app). Only http, https and
// market links are opened; anything else (file:, javascript:, a bare path) is refused with a
// log line. The link is handed to xdg-open as one program argument, never through a shell.
class UrlOpener {
  public:
    // Starts a program: argv[0] is looked up on PATH. Returns whether it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // Whether the link's scheme is allowed and the link holds no control characters.
    static bool IsAllowed(std::string_view url);
    // Returns whether the handler was started (not whether it managed to open the link).
    static bool Open(std::string_view url);

    // Replaces the launcher (tests, the headless backend); an empty one restores spawning.
    static void SetLauncher(Launcher launcher);
    // The launcher that spawns processes.
    static bool Spawn(const std::vector<std::string>& argv);
};

// Shorthand for UrlOpener::Open.
inline bool OpenUrl(std::string_view url) {
    return UrlOpener::Open(url);
}

}  // namespace engine
