/*
 * Runs one WorldRunner frame per browser callback until the runner or the after-frame hook ends
 * the loop.
 */
#include "engine/web/WebLoop.h"

#include <emscripten.h>

#include "engine/web/WebPlatform.h"

namespace engine {

WebLoop::WebLoop(WebPlatform& platform, World& world, SceneRenderer& renderer,
                 WorldRunner::Options options)
    : platform_(platform), runner_(platform, world, renderer, options) {
    platform_.SetBackgroundHandler([this] {
        if (running_) RunOne();
    });
}

WebLoop::~WebLoop() {
    // The handler captured this, and the platform outlives the loop.
    platform_.SetBackgroundHandler(nullptr);
    if (running_) emscripten_cancel_main_loop();
}

void WebLoop::Start(AfterFrame after, std::function<void()> ended) {
    after_ = std::move(after);
    ended_ = std::move(ended);
    running_ = true;
    // 0 frames a second: the display's own rate; no simulated infinite loop, so this returns.
    emscripten_set_main_loop_arg(&WebLoop::Frame, this, 0, 0);
}

void WebLoop::Frame(void* self) {
    static_cast<WebLoop*>(self)->RunOne();
}

void WebLoop::RunOne() {
    if (!running_) return;
    const bool more = runner_.RunFrame();
    ++frames_;
    // An empty after_ lets the loop go on.
    if (more && (!after_ || after_())) return;
    // Cleared so that a later background frame does nothing and the destructor does not cancel
    // again.
    running_ = false;
    emscripten_cancel_main_loop();
    if (ended_) ended_();
}

}  // namespace engine
