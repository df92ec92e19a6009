#pragma once

#include <functional>

#include "engine/WorldRunner.h"

namespace engine {

class SceneRenderer;
class World;
class WebPlatform;

// The program's loop in a browser: the browser calls a frame once per display refresh
// (emscripten_set_main_loop on requestAnimationFrame), and each runs one frame of the same
// WorldRunner the native program runs. Nothing waits: a still screen's frames only check for
// events and draw nothing. When the page goes to the background one frame runs at once, so the
// world hears of the pause (and saves) before the browser stops calling.
class WebLoop {
  public:
    // After each frame; false ends the loop.
    using AfterFrame = std::function<bool()>;

    WebLoop(WebPlatform& platform, World& world, SceneRenderer& renderer,
            WorldRunner::Options options);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Hands the frames to the browser and returns at once; `ended` runs when the world quits or
    // `after` says so. The loop and everything it runs on must live until then.
    void Start(AfterFrame after, std::function<void()> ended);
    WorldRunner& runner() { return runner_; }
    int frames() const { return frames_; }

  private:
    static void Frame(void* self);
    void RunOne();

    WebPlatform& platform_;
    WorldRunner runner_;
    AfterFrame after_;
    std::function<void()> ended_;
    int frames_ = 0;
    bool running_ = false;
};

}  // namespace engine
