#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/WorldRunner.h"
#include "engine/headless/HeadlessPlatform.h"

namespace engine {

class SceneRenderer;
class World;

// The program's loop without a window: the same WorldRunner, event bridge and scene renderer
// as with one, over a HeadlessPlatform whose clock only this loop moves, so each frame lasts
// exactly the time it is given and frames run as fast as the machine allows. Events pushed to
// the platform arrive in the next frame's event phase. Resolution requests size the headless
// drawable and are recorded; links the game asks to open are recorded, not opened.
//
// The scene harness steps it frame by frame; `mahjong --headless` runs it in fixed frames.
class HeadlessLoop {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Options {
        // Idle frames skip drawing as the windowed program's do; time passes the same either way.
        bool idle = false;
        // The drawable stands for a desktop window: a resolution request is recorded and may
        // switch full screen, but leaves the size as the window has it.
        bool windowSized = false;
    };
    struct ResolutionRequest {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const ResolutionRequest&) const = default;
    };
    // Called after each frame of Run with the frames run so far; false stops the run.
    using FrameHook = std::function<bool(int frame)>;

    HeadlessLoop(HeadlessPlatform& platform, World& world, SceneRenderer& renderer)
        : HeadlessLoop(platform, world, renderer, Options{}) {}
    HeadlessLoop(HeadlessPlatform& platform, World& world, SceneRenderer& renderer,
                 Options options);
    ~HeadlessLoop();
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    // One frame of `seconds`; false once the world or the platform asked to quit (the frame
    // that asks still runs; later ones do not).
    bool Step(double seconds = kFrame);
    // Frames of `frameSeconds` until `frames` have run (0: no limit), the world quits or
    // `perFrame` returns false. Returns the frames run.
    int Run(int frames, double frameSeconds = kFrame, const FrameHook& perFrame = {});

    HeadlessPlatform& platform() { return platform_; }
    WorldRunner& runner() { return runner_; }
    // Frames run so far.
    int frames() const { return frames_; }
    const std::vector<ResolutionRequest>& resolutionRequests() const { return resolutions_; }
    const std::vector<std::string>& openedUrls() const { return urls_; }

  private:
    HeadlessPlatform& platform_;
    World& world_;
    WorldRunner runner_;
    int frames_ = 0;
    std::vector<ResolutionRequest> resolutions_;
    std::vector<std::string> urls_;
};

}  // namespace engine
