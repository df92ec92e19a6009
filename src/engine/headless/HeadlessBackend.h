#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

// The backend with no window, sound or device. It delivers the events posted to it in the
// event phase of the next frame (as a real backend delivers the platform's), applies and
// records resolution requests, records the links the game asks to open instead of opening
// them, and counts the frames it was asked to draw. Attach one per world; detaching (the
// destructor) restores the world's hooks and the real link opener.
class HeadlessBackend {
  public:
    struct ResolutionRequest {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const ResolutionRequest&) const = default;
    };
    using Event = std::function<void(World&)>;

    explicit HeadlessBackend(World& world);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Runs `event` in the event phase of the next frame, after the input's frame start.
    void Post(Event event);
    int pendingEvents() const { return static_cast<int>(events_.size()); }

    const std::vector<ResolutionRequest>& resolutionRequests() const { return resolutions_; }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    int framesRendered() const { return framesRendered_; }

  private:
    World& world_;
    std::vector<Event> events_;
    std::vector<ResolutionRequest> resolutions_;
    std::vector<std::string> urls_;
    int framesRendered_ = 0;
};

}  // namespace engine
