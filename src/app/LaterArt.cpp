/*
 * Reads art groups on a worker thread and registers them on the caller's. The constructor sorts
 * the groups into batches, Work puts one batch at a time into ready_, and Register takes it out
 * for the sprite collections. mutex_ guards ready_ and stop_, while changed_ signals both a
 * waiting batch and an emptied queue. batches_ is complete before the thread starts and is not
 * changed afterwards, so both sides read it without the lock.
 */
#include "app/LaterArt.h"

#include <algorithm>

#include "assets/art/ArtBook.h"
#include "assets/art/ArtCache.h"
#include "assets/art/ArtCatalog.h"
#include "assets/art/GameArt.h"
#include "engine/SpriteCollections.h"

namespace {

bool IsTileGroup(const std::string& group) {
    for (const art::TileTheme theme : art::kTileThemes) {
        if (group == art::TileGroupName(theme)) return true;
    }
    return false;
}

}  // namespace

LaterArt::LaterArt(double scale, std::filesystem::path cacheFolder,
                   std::vector<std::string> groups) {
    std::vector<std::string> tiles;
    for (std::string& group : groups) {
        if (IsTileGroup(group)) {
            tiles.push_back(std::move(group));
        } else {
            batches_.push_back({std::move(group)});
        }
    }
    // The tile batch goes last wherever its groups stood: ui.a, tiles.classic, ui.b, tiles.lacquer
    // become {ui.a}, {ui.b} and {tiles.classic, tiles.lacquer}.
    if (!tiles.empty()) batches_.push_back(std::move(tiles));
    thread_ = std::thread([this, scale, folder = std::move(cacheFolder)] { Work(scale, folder); });
}

LaterArt::~LaterArt() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, or the worker could test stop_, miss the notification and sleep on
        // while the join waits for it.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LaterArt::Work(double scale, const std::filesystem::path& cacheFolder) {
    art::ArtBook book(scale, cacheFolder);
    std::vector<std::string> missing;
    for (const std::vector<std::string>& batch : batches_) {
        for (const std::string& group : batch) {
            // With an error code, exists returns false on a failed lookup instead of throwing, so
            // that group counts as missing.
            std::error_code ec;
            if (cacheFolder.empty() ||
                !std::filesystem::exists(
                    art::ArtCache(cacheFolder).FileFor(group, book.Scale(), book.KeyOf(group)), ec))
                missing.push_back(group);
        }
    }
    book.Prepare(missing);
    for (const std::vector<std::string>& batch : batches_) {
        {
            // The next group is read once the last one has been taken.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || ready_.empty(); });
            if (stop_) return;
        }
        book.Prepare(batch);
        Ready ready{batch, {}, {}};
        for (const std::string& group : batch) {
            ready.atlases.push_back(book.TakeAtlas(group));
            ready.pixels.push_back(book.PixelSource(group));
        }
        {
            const std::lock_guard lock(mutex_);
            ready_.push_back(std::move(ready));
        }
        changed_.notify_all();
    }
}

std::vector<int> LaterArt::Register(engine::SpriteCollections& registry, bool all) {
    std::vector<int> pages;
    while (!Done()) {
        Ready ready;
        {
            std::unique_lock lock(mutex_);
            if (all) changed_.wait(lock, [this] { return !ready_.empty(); });
            if (ready_.empty()) break;
            ready = std::move(ready_.front());
            ready_.pop_front();
        }
        // Wakes the worker before registering, so it can read the next batch meanwhile.
        changed_.notify_all();
        // A group's atlas and pixel source stand at the same position as its name in the batch.
        auto index = [&ready](const std::string& group) {
            return static_cast<std::size_t>(
                std::find(ready.groups.begin(), ready.groups.end(), group) - ready.groups.begin());
        };
        const art::GameArtReport report = art::RegisterAtlases(
            registry, ready.groups,
            [&](const std::string& group) { return std::move(ready.atlases[index(group)]); }, {},
            [&](const std::string& group) { return ready.pixels[index(group)]; });
        // Not on screen yet: read back from the cache when a scene first draws them.
        for (const int page : report.pages) {
            registry.ReleasePixels(page);
            pages.push_back(page);
        }
        ++registered_;
    }
    return pages;
}
