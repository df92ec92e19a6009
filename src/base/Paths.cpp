#include "base/Paths.h"

#include <cstdlib>
#include <optional>

namespace engine {

namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}
}  // namespace

void Paths::SetApplicationDataFolder(std::filesystem::path folder) {
    Override() = std::move(folder);
}

std::filesystem::path Paths::ApplicationDataFolder() {
    if (Override()) return *Override();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "mahjong";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "mahjong";
    }
    return std::filesystem::path(".mahjong");
}

}  // namespace engine
