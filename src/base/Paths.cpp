/*
 * Chooses the folder for the player's data by trying sources in a fixed order and stopping at the
 * first usable one. The result carries the folder together with a text saying which source gave
 * it, or why none did. Nothing here creates the folder or checks that it exists.
 */
#include "base/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr const char* kFolderName = "mahjong";

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// A folder named by the environment counts only when it is absolute: a relative one would move
// the save with the current folder.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails this test too, as its first character is the terminator.
    if (value == nullptr || *value != '/') return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> HomeFromPasswordDatabase() {
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    // pw_dir points into `buffer`, so the path must copy it before the return frees the buffer.
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

void Paths::SetApplicationDataFolder(std::filesystem::path folder) {
    if (folder.empty()) {
        Override().reset();
    } else {
        Override() = std::move(folder);
    }
}

std::filesystem::path Paths::ApplicationDataFolder() {
    return LocateApplicationDataFolder().folder;
}

DataFolderChoice Paths::LocateApplicationDataFolder() {
    // The override is used exactly as given; kFolderName is appended only to the folders found
    // below.
    if (Override()) return {*Override(), kChosenSource};
    if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) {
        return {*xdg / kFolderName, "XDG_DATA_HOME"};
    }
    // XDG_DATA_HOME was refused above, so a value that is set and not empty must be a relative
    // path.
    const char* xdgNote =
        std::getenv("XDG_DATA_HOME") != nullptr && *std::getenv("XDG_DATA_HOME") != '\0'
            ? ", XDG_DATA_HOME ignored: not an absolute path"
            : "";
    if (auto home = AbsoluteFromEnvironment("HOME")) {
        return {*home / ".local" / "share" / kFolderName, std::string("HOME") + xdgNote};
    }
    if (auto home = HomeFromPasswordDatabase()) {
        return {*home / ".local" / "share" / kFolderName,
                std::string("the user's home folder in the password database, HOME unset or "
                            "not an absolute path") +
                    xdgNote};
    }
    return {{},
            std::string("neither XDG_DATA_HOME nor HOME names an absolute folder and the "
                        "password database gives no home folder for this user") +
                xdgNote};
}

}  // namespace engine
