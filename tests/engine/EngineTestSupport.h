/*
 * Shared helpers for engine tests: a component that records its life steps, frame stepping, a
 * one-object fixture and a vector matcher. Recorder writes to a Journal as the world calls it, and
 * a test takes the lines out to compare their order.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"

namespace enginetest {

// Shared journal of life steps: "tag:Step".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& tag, const char* step) { lines.push_back(tag + ":" + step); }
    // Hands over the lines and leaves the journal empty, so the next check sees only newer steps.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Logs every life step; optional hooks let a test act inside a step.
class Recorder : public engine::Cloneable<Recorder> {
  public:
    Recorder() = default;
    Recorder(Journal* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}

    // Not owned. It must outlive the component, as OnDisable and OnDestroy may still write to it
    // while the world is torn down. Null turns logging off.
    Journal* journal = nullptr;
    std::string tag;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    int fixedSteps = 0;

  protected:
    void Awake() override {
        Log("Awake");
        // The hook runs after the log line, so steps it sets off are listed after "Awake".
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    // Counted, not logged, so journals do not depend on how many fixed steps a frame holds.
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Log(focus ? "Focus" : "Blur"); }
    void OnApplicationPause(bool paused) override { Log(paused ? "Pause" : "Resume"); }

  private:
    void Log(const char* step) {
        if (journal) journal->Add(tag, step);
    }
};

inline constexpr float kFrame = 1.0f / 60.0f;

inline void StepFrames(engine::World& world, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i)
        world.Step(dt);
}

// A world with one object, stepped in frames of 0.1 s so that tween durations count in frames.
class OneTileWorld : public ::testing::Test {
  protected:
    void Step(int frames) { StepFrames(world, frames, 0.1f); }

    // Keep this order: tile is made from world, and tr is bound to tile's transform.
    engine::World world;
    engine::GameObject* tile = world.CreateGameObject("Tile");
    engine::Transform& tr = *tile->transform();
};

MATCHER_P2(Near3, expected, eps, "") {
    return std::fabs(arg.x - expected.x) <= eps && std::fabs(arg.y - expected.y) <= eps &&
           std::fabs(arg.z - expected.z) <= eps;
}

}  // namespace enginetest
