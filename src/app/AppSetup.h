#pragma once

#include <cstdint>
#include <functional>

struct GameOptions;

namespace engine {
class AudioClipLibrary;
class AudioDevice;
class KeyValueStore;
}  // namespace engine

// What the program (or a test) hands the scenes it registers.
struct AppSetup {
    // The player's store; nullptr lets the app object open the store on disk.
    engine::KeyValueStore* store = nullptr;
    // The number of level files; empty counts the packaged level files.
    std::function<std::int32_t()> countLevelFiles;
    // Where the audio manager plays (the platform's device, a silent one on a run without
    // sound), and the loaded clips; both must outlive the run. The manager exists either way;
    // without them it plays nothing.
    engine::AudioDevice* audio = nullptr;
    const engine::AudioClipLibrary* clips = nullptr;
    // Shared with every game scene of the run (the seed of the next deal); may be null.
    GameOptions* game = nullptr;
    // A level to open straight from the loading scene instead of the menu.
    std::int32_t startLevel = 0;
};
