#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A data folder and how it was chosen, for the log. An empty folder means none is usable.
struct DataFolderChoice {
    std::filesystem::path folder;
    std::string source;
};

// Where the player's data lives: the override if one was set (the --data-dir option, tests),
// else by the XDG base directory rules: $XDG_DATA_HOME/mahjong when that is an absolute path
// (a relative one is invalid and ignored), else $HOME/.local/share/mahjong, else the same
// under the home folder the password database gives the user.
class Paths {
  public:
    // Overrides the rules below; an empty path drops the override.
    static void SetApplicationDataFolder(std::filesystem::path folder);
    // Empty when no folder is usable (see LocateApplicationDataFolder).
    static std::filesystem::path ApplicationDataFolder();
    static DataFolderChoice LocateApplicationDataFolder();

    // Names the source of a folder set with SetApplicationDataFolder.
    static constexpr const char* kChosenSource = "the chosen data folder";
};

}  // namespace engine
