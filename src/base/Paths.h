#pragma once

#include <filesystem>

namespace engine {

// Where the player's data lives: the override if one was set (the --data-dir option, tests),
// else $XDG_DATA_HOME/mahjong, else ~/.local/share/mahjong.
class Paths {
  public:
    static void SetApplicationDataFolder(std::filesystem::path folder);
    static std::filesystem::path ApplicationDataFolder();
};

}  // namespace engine
