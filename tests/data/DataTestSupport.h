#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "data/IntArray.h"
#include "data/X.h"
#include "engine/KeyValueStore.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/World.h"

// Readable failure output for level entries.
inline void PrintTo(const OneSave& s, std::ostream* os) {
    *os << "{" << s.levelID << ", " << s.score << ", " << s.levelTime << ", " << s.medal << "}";
}

namespace datatest {

inline constexpr float kFrame = 1.0f / 60.0f;

// What a restart would read from a memory store: the flushed values only.
inline std::vector<std::int32_t> FlushedArray(const engine::MemoryKeyValueStore& store,
                                              const std::string& key) {
    const auto& flushed = store.Flushed();
    const auto it = flushed.find(key);
    if (it == flushed.end() || !std::holds_alternative<std::string>(it->second)) return {};
    return IntArray::Decode(std::get<std::string>(it->second));
}

inline std::vector<std::int32_t> Iota(int count, int from = 0) {
    std::vector<std::int32_t> values;
    for (int k = 0; k < count; ++k)
        values.push_back(from + k);
    return values;
}

// Launches of the app object on one store: each launch is a fresh world (a new run of the
// game) holding an X that was given the store and a number of level files.
class AppFixture : public ::testing::Test {
  protected:
    ~AppFixture() override { world.reset(); }

    // Creates X in a fresh world (creation step) and, unless told not to, runs the first
    // frame (start step).
    X* Launch(int levelFiles, bool firstFrame = true) {
        world.reset();
        world = std::make_unique<engine::World>();
        errors.clear();
        X* x = nullptr;
        {
            engine::World::CreationBatch batch(*world);
            x = world->CreateGameObject("App")->AddComponent<X>();
            x->store = &store;
            x->storeAvailable = storeAvailable;
            // A negative count keeps the game's own count of the shipped level files.
            if (levelFiles >= 0) x->countLevelFiles = [levelFiles] { return levelFiles; };
            x->logError = [this](std::string_view line) { errors.emplace_back(line); };
        }
        if (firstFrame) world->Step(kFrame);
        return x;
    }

    engine::MemoryKeyValueStore store;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> errors;
    bool storeAvailable = true;
};

}  // namespace datatest
