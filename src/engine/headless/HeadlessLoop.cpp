/*
 * Drives a WorldRunner frame by frame on simulated time. Step moves the platform's clock and runs
 * one frame; Run repeats Step and watches frames_ to tell the frames that ran from those that did
 * not. The constructor also takes over the world's resolution handler and the link launcher, with
 * callbacks that write to this object's lists.
 */
#include "engine/headless/HeadlessLoop.h"

#include "engine/UrlOpener.h"
#include "engine/World.h"

namespace engine {

namespace {

WorldRunner::Options RunnerOptions(const HeadlessLoop::Options& options) {
    WorldRunner::Options o;
    o.idle = options.idle;
    o.targetFrameRate = 0;  // the loop hands out each frame's time; nothing to pace
    return o;
}

}  // namespace

HeadlessLoop::HeadlessLoop(HeadlessPlatform& platform, World& world, SceneRenderer& renderer,
                           Options options)
    : platform_(platform),
      world_(world),
      runner_(platform, world, renderer, RunnerOptions(options)) {
    const bool windowSized = options.windowSized;
    platform_.SetManualClock(true);
    runner_.loop().CountFromNow();
    world_.screen().SetResolutionHandler(
        [this, windowSized](int width, int height, bool fullScreen) {
            resolutions_.push_back({width, height, fullScreen});
            // A request with a zero or negative side leaves the size alone but is still recorded
            // and still sets full screen.
            if (width > 0 && height > 0 && !windowSized) {
                platform_.Renderer().SetDrawableSize({width, height});
                world_.screen().SetSize(width, height);
            }
            platform_.SetFullscreen(fullScreen);
            world_.screen().SetFullScreenFlag(fullScreen);
        });
    UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
        if (argv.size() > 1) urls_.push_back(argv.back());
        return true;
    });
}

HeadlessLoop::~HeadlessLoop() {
    UrlOpener::SetLauncher(nullptr);
}

bool HeadlessLoop::Step(double seconds) {
    // The clock moves first, so the frame about to run already sees the time it is given; zero or
    // negative seconds leave the clock where it was.
    platform_.Advance(seconds);
    const int before = world_.time().frameCount();
    const bool more = runner_.RunFrame();
    // The frame that asks to quit still ran; one that saw a quit event did not.
    if (world_.time().frameCount() != before) ++frames_;
    return more;
}

int HeadlessLoop::Run(int frames, double frameSeconds, const FrameHook& perFrame) {
    int run = 0;
    while (frames <= 0 || run < frames) {
        const int before = frames_;
        const bool more = Step(frameSeconds);
        if (frames_ != before) {
            ++run;
            // The count is raised before the hook runs, so a hook that returns false at its second
            // call makes Run return 2.
            if (perFrame && !perFrame(run)) break;
        }
        if (!more) break;
    }
    return run;
}

}  // namespace engine
