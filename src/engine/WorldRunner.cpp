#include "engine/WorldRunner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/AudioDevice.h"
#include "engine/Platform.h"
#include "engine/SceneRenderer.h"
#include "engine/World.h"

namespace engine {

namespace {

// Frames in a row that must be still before the loop idles; two, so that a picture that
// changed once (a label set by a click) is drawn before the wait.
constexpr int kStillFramesBeforeIdle = 2;

}  // namespace

WorldRunner::WorldRunner(Platform& platform, World& world, SceneRenderer& renderer, Options options)
    : platform_(platform),
      world_(world),
      renderer_(renderer),
      options_(options),
      loop_(platform, FrameLoop::Hooks{
                          [this](const PlatformEvent& e) { input_.Queue(e); },
                          [this](double seconds) { Update(seconds); },
                          [this](RenderList& list) {
                              // The frame was drawn in the world's render phase; hand it over.
                              if (builtThisStep_) std::swap(list, built_);
                              builtThisStep_ = false;
                          },
                      }) {
    loop_.SetTargetFrameRate(options_.targetFrameRate);
    const PixelSize drawable = platform_.Renderer().DrawableSize();
    if (drawable.width > 0 && drawable.height > 0) {
        world_.screen().SetSize(drawable.width, drawable.height);
    }
    world_.screen().SetFullScreenFlag(platform_.Fullscreen());
    world_.screen().SetResolutionHandler([this](int, int, bool fullScreen) {
        // A window cannot be sized by the game; it can go full screen or back.
        platform_.SetFullscreen(fullScreen);
        world_.screen().SetFullScreenFlag(platform_.Fullscreen());
    });
    world_.SetEventHook([this](World& w) {
        if (!holdEvents_) input_.Deliver(w);
    });
    world_.SetRenderHook([this](World& w) {
        if (!renderStep_) return;
        renderer_.Render(w, built_);
        builtThisStep_ = true;
    });
}

WorldRunner::~WorldRunner() {
    world_.SetEventHook(nullptr);
    world_.SetRenderHook(nullptr);
    world_.screen().SetResolutionHandler(nullptr);
}

bool WorldRunner::RunFrame() {
    if (world_.quitRequested()) loop_.RequestQuit();
    // Wakes asked for in the last frame, or after it by the loop's owner, bound this wait.
    std::optional<double> wake = world_.TakeWake();
    if (loop_.WaitForEvents()) {
        // Sounds that end during the wait end it too, so the output stops with them.
        if (const std::optional<double> sound = platform_.Audio().SuspendIfSilent())
            wake = std::min(wake.value_or(*sound), *sound);
        loop_.SetWaitForEvents(
            true, std::min(wake.value_or(options_.idleWakeSeconds), options_.idleWakeSeconds));
    }
    return loop_.RunFrame();
}

bool WorldRunner::Moving() const {
    World& w = world_;
    return w.tweens().ActiveCount() > 0 || w.routines().count() > 0 ||
           renderer_.lastFrameAnimating();
}

void WorldRunner::Update(double seconds) {
    // The drawable may have changed size without an event reaching us first (full screen).
    const PixelSize drawable = platform_.Renderer().DrawableSize();
    if (drawable.width > 0 && drawable.height > 0 &&
        (drawable.width != world_.screen().width() ||
         drawable.height != world_.screen().height())) {
        world_.screen().SetSize(drawable.width, drawable.height);
    }
    // Woken by the clock, not by input: what changes now was due (a clock label's second).
    const bool timedWake = loop_.LastWaitTimeout() > 0 && input_.pending() == 0;
    if (loop_.LastWaitTimeout() > 0) {
        StepWaited(seconds, loop_.LastWaitTimeout());
    } else {
        world_.Step(static_cast<float>(seconds));
    }
    if (world_.quitRequested()) loop_.RequestQuit();
    if (!options_.idle) return;

    const std::uint64_t hash = builtThisStep_ ? Hash(built_) : lastHash_;
    const bool changed = hash != lastHash_;
    lastHash_ = hash;
    if (changed && timedWake && !Moving()) {
        // Drawn in this frame, and the loop stays asleep; one frame later it looks again, so
        // a change that goes on (something that moves by itself) wakes it after all.
        loop_.RequestRedraw();
        world_.WakeWithin(0);
        return;
    }
    if (changed || Moving()) {
        stillFrames_ = 0;
        if (loop_.WaitForEvents()) loop_.SetWaitForEvents(false);
        if (changed) loop_.RequestRedraw();
        return;
    }
    ++stillFrames_;
    if (stillFrames_ >= kStillFramesBeforeIdle && !loop_.WaitForEvents()) {
        loop_.SetWaitForEvents(true, options_.idleWakeSeconds);  // bounded again before the wait
    }
}

void WorldRunner::StepWaited(double seconds, double waitLimit) {
    // The wait was the runner's choice, not a stall, so all of it passes, in slices that the
    // world's cap on a frame's time lets through whole: clocks summed from frame times keep
    // real time while idle. Time beyond the wait and one capped frame is a stall (a suspended
    // machine) and stays cut as ever.
    const double cap = world_.time().maximumDeltaTime();
    const double total = std::min(seconds, waitLimit + cap);
    const int slices = std::max(1, static_cast<int>(std::ceil(total / cap - 1e-9)));
    // Input that ended the wait gets a frame of its own after the waited time, so what it
    // starts (a tween on a tap) does not begin with a jump of the whole wait.
    const bool input = input_.pending() > 0;
    holdEvents_ = input;
    for (int i = 0; i < slices; ++i) {
        // Nobody sees the slices before the last frame of the wait: only that one is drawn.
        renderStep_ = !input && i == slices - 1;
        world_.Step(static_cast<float>(total / slices));
    }
    holdEvents_ = false;
    renderStep_ = true;
    if (input) world_.Step(0);
}

std::uint64_t WorldRunner::Hash(const RenderList& list) {
    // FNV-1a over what a frame shows: clear colour, vertices, indices and commands.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    const Color clear = list.ClearColor();
    mix(&clear, sizeof clear);
    for (const Vertex& v : list.Vertices()) {
        mix(&v.position, sizeof v.position);
        mix(&v.color, sizeof v.color);
        mix(&v.uv, sizeof v.uv);
    }
    mix(list.Indices().data(), list.Indices().size() * sizeof(std::uint32_t));
    for (const DrawCommand& c : list.Commands()) {
        mix(&c.kind, sizeof c.kind);
        mix(&c.texture.id, sizeof c.texture.id);
        mix(&c.blend, sizeof c.blend);
        mix(&c.firstIndex, sizeof c.firstIndex);
        mix(&c.indexCount, sizeof c.indexCount);
        mix(&c.blurStrength, sizeof c.blurStrength);
    }
    return h;
}

}  // namespace engine
