#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/art/TileArt.h"
#include "assets/sound/PcmClip.h"
#include "base/PcmStream.h"
#include "engine/AudioClipLibrary.h"

namespace engine {
class AudioDevice;
class SpriteCollections;
class World;
}  // namespace engine

// Points the showcase's "faces" (ShowcaseFaceId numbers), its lock and decoration pictures and
// the block parts of "tiles" at the registered pictures of a tile theme ("tiles.classic",
// "tiles.lacquer"), so every tile on screen changes theme at once. Numbers the theme lacks keep
// their frames. False when the theme's collection is not registered.
bool UseShowcaseTileTheme(engine::SpriteCollections& registry, art::TileTheme theme);
// Gives every tile block in the world the side colours of the theme, seen while tiles turn.
void PaintTileSides(engine::World& world, art::TileTheme theme);

// The game's sound as clips of an audio device: the effects rendered at once and kept in
// memory, the music streamed from the sound cache (rendered into it on a background thread the
// first time, as a track takes far longer than a frame), handed to the device on the thread
// that calls Poll, since devices are not shared between threads.
class GameSounds {
  public:
    explicit GameSounds(engine::AudioDevice& device);
    // Waits for the track being rendered; the ones not started are skipped.
    ~GameSounds();
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

    // A clip as the device keeps it: 16-bit samples, half the memory of float (a quarter of
    // the mixer's float stereo for the mono effects).
    struct Pcm16 {
        std::vector<std::int16_t> samples;
        int sampleRate = 48000;
        int channels = 1;
    };
    using RenderedClips = std::vector<std::pair<std::string, Pcm16>>;
    // Every effect and the button sound by clip id, rendered on any thread (and on several).
    static RenderedClips RenderEffects();
    // Hands rendered clips to the device; clips it refuses are left out (AM logs them).
    void AddClips(const RenderedClips& clips);
    // The effects and the button sound from the sound cache, read from their files as they
    // play (rendered into the cache the first time, on every core); on any thread.
    struct CachedClips {
        std::vector<std::pair<std::string, std::shared_ptr<engine::PcmStream>>> clips;
        std::string problems;  // about cache files, logged by AddClips
    };
    static CachedClips OpenEffects(const std::filesystem::path& cacheFolder);
    void AddClips(CachedClips clips);
    void LoadEffects() { AddClips(RenderEffects()); }
    // Opens the four tracks from the cache folder in the background, the menu track first,
    // rendering those not cached yet (an empty folder: all of them, kept in memory).
    void StartMusic(const std::filesystem::path& cacheFolder);
    // Adds the tracks finished since the last call; true when the menu track came in.
    bool Poll();
    // Tracks are still on their way (Poll has more to add).
    bool Pending();

    const engine::AudioClipLibrary& clips() const { return clips_; }

  private:
    void Add(const std::string& id, const Pcm16& clip);

    engine::AudioDevice& device_;
    engine::AudioClipLibrary clips_;
    std::thread music_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};  // the thread has opened every track
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::shared_ptr<engine::PcmStream>>> ready_;
    std::string problems_;  // about cache files, logged by Poll
};
