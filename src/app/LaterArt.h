#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assets/art/Atlas.h"
#include "engine/Image.h"

namespace engine {
class SpriteCollections;
}

// The art the first scene does not show, made ready on a thread of its own and handed over a
// group at a time: each is registered as it comes and its pixels dropped at once (the renderer
// reads them back from the cache when a scene first draws them), so only a group or two of
// pixels wait at any time instead of all of them. The tile themes go together, as their block
// parts share one collection. Groups missing from the cache are drawn together first, on
// several threads, as a first run has to.
class LaterArt {
  public:
    LaterArt(double scale, std::filesystem::path cacheFolder, std::vector<std::string> groups);
    // Stops after the group being read.
    ~LaterArt();
    LaterArt(const LaterArt&) = delete;
    LaterArt& operator=(const LaterArt&) = delete;

    // Registers the groups handed over so far, or with `all` every group, waiting for them.
    // Returns the pages it registered.
    std::vector<int> Register(engine::SpriteCollections& registry, bool all);
    // Every group has been registered.
    bool Done() const { return registered_ == batches_.size(); }

  private:
    struct Ready {
        std::vector<std::string> groups;
        std::vector<std::optional<art::Atlas>> atlases;
        std::vector<std::function<engine::Image()>> pixels;  // read them back from the cache
    };
    void Work(double scale, const std::filesystem::path& cacheFolder);

    std::vector<std::vector<std::string>> batches_;  // handed over together
    std::size_t registered_ = 0;                     // batches
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Ready> ready_;
    bool stop_ = false;
    std::thread thread_;
};
