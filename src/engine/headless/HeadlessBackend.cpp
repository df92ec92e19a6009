/*
 * Plugs callbacks into a world and into the static link opener, each capturing this object and
 * writing to its members, so the backend must be destroyed before the world it refers to.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/UrlOpener.h"
#include "engine/World.h"

namespace engine {

HeadlessBackend::HeadlessBackend(World& world) : world_(world) {
    world_.SetEventHook([this](World& w) {
        // Events posted while these run wait for the next frame.
        std::vector<Event> events = std::move(events_);
        // A moved-from vector has unspecified contents, so the clear makes sure that posts made by
        // the events below start from an empty queue.
        events_.clear();
        for (Event& event : events)
            event(w);
    });
    world_.SetRenderHook([this](World&) { ++framesRendered_; });
    world_.screen().SetResolutionHandler([this](int width, int height, bool fullScreen) {
        resolutions_.push_back({width, height, fullScreen});
        world_.screen().SetSize(width, height);
        world_.screen().SetFullScreenFlag(fullScreen);
    });
    UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
        // A command without an argument carries no link, yet still reports success.
        if (argv.size() > 1) urls_.push_back(argv.back());
        return true;
    });
}

HeadlessBackend::~HeadlessBackend() {
    world_.SetEventHook(nullptr);
    world_.SetRenderHook(nullptr);
    world_.screen().SetResolutionHandler(nullptr);
    UrlOpener::SetLauncher(nullptr);
}

void HeadlessBackend::Post(Event event) {
    events_.push_back(std::move(event));
}

}  // namespace engine
