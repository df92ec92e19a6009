#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class KeyValueStore;
}

// What the program (or a test) hands the scenes it registers.
struct AppSetup {
    // The player's store; nullptr lets the app object open the store on disk.
    engine::KeyValueStore* store = nullptr;
    // The number of level files; empty counts the packaged level files.
    std::function<std::int32_t()> countLevelFiles;
};
