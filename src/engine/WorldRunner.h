#pragma once

#include <cstdint>

#include "engine/FrameLoop.h"
#include "engine/InputBridge.h"
#include "engine/RenderList.h"

namespace engine {

class Platform;
class SceneRenderer;
class World;

// Runs a world on a platform: the platform's events go through an InputBridge into the world's
// event phase, each frame steps the world with the real time that passed, the world's render
// phase draws it with the SceneRenderer, and the FrameLoop shows the result. The screen follows
// the drawable's size, and resolution requests switch full screen.
//
// Idle: when nothing moves (no tween, no timed routine, nothing animating, and the frame drawn is
// the same as the one before), the loop waits for events instead of drawing, so a still screen
// costs next to no processor time; anything that moves again ends the wait at once, and the
// earliest World::WakeWithin asked for ends it on time (a clock label's next second). The whole
// waited time reaches the world (in slices no longer than its cap on a frame's time), so clocks
// summed from frame times keep real time. Input that ends a wait is stepped in a frame of its
// own after the waited time has passed.
class WorldRunner {
  public:
    struct Options {
        bool idle = true;
        // Longest sleep between frames while idle when nothing asked to wake sooner
        // (World::WakeWithin): the world's clock still advances this often.
        double idleWakeSeconds = 1.0;
        int targetFrameRate = 60;
    };

    WorldRunner(Platform& platform, World& world, SceneRenderer& renderer)
        : WorldRunner(platform, world, renderer, Options{}) {}
    WorldRunner(Platform& platform, World& world, SceneRenderer& renderer, Options options);
    ~WorldRunner();
    WorldRunner(const WorldRunner&) = delete;
    WorldRunner& operator=(const WorldRunner&) = delete;

    // One frame; false once the window was closed or the world asked to quit.
    bool RunFrame();
    FrameLoop& loop() { return loop_; }
    bool idle() const { return loop_.WaitForEvents(); }
    // Frames whose picture matched the one before and in which nothing moved.
    int stillFrames() const { return stillFrames_; }
    const RenderList& lastList() const { return loop_.LastList(); }

  private:
    void Update(double seconds);
    // A frame that began with a wait of at most `waitLimit` seconds.
    void StepWaited(double seconds, double waitLimit);
    bool Moving() const;
    static std::uint64_t Hash(const RenderList& list);

    Platform& platform_;
    World& world_;
    SceneRenderer& renderer_;
    Options options_;
    InputBridge input_;
    RenderList built_;
    bool builtThisStep_ = false;
    bool holdEvents_ = false;
    bool renderStep_ = true;  // whether the world's next render phase draws
    std::uint64_t lastHash_ = 0;
    int stillFrames_ = 0;
    FrameLoop loop_;
};

}  // namespace engine
