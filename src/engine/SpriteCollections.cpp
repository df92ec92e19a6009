/*
 * Keeps the texture pages and the named frame collections that refer to them by index. Pages are
 * appended and frames are checked against them on registration, so a page has to come first. A
 * page with a source may give up its pixels and have them made again by Page, while its name, size
 * and version stay as they are. Page also marks what was asked for, which ReleaseUnusedPixels
 * reads and resets.
 */
#include "engine/SpriteCollections.h"

#include "base/PlatformLog.h"

namespace engine {

int SpriteCollections::RegisterPage(std::string name, Image pixels, PageSource source) {
    PageRecord record;
    record.name = std::move(name);
    // Read before the move below takes the pixels away.
    record.size = {pixels.width, pixels.height};
    record.pixels = std::move(pixels);
    record.source = std::move(source);
    pages_.push_back(std::move(record));
    return static_cast<int>(pages_.size()) - 1;
}

// The size alone is enough for frames to be registered on the page; Page returns an empty image
// for it until ReplacePage brings pixels.
int SpriteCollections::RegisterEmptyPage(std::string name, PixelSize size) {
    PageRecord record;
    record.name = std::move(name);
    record.size = size;
    pages_.push_back(std::move(record));
    return static_cast<int>(pages_.size()) - 1;
}

bool SpriteCollections::ReplacePage(int page, Image pixels) {
    if (page < 0 || page >= pageCount()) return false;
    PageRecord& p = pages_[static_cast<std::size_t>(page)];
    p.size = {pixels.width, pixels.height};
    p.pixels = std::move(pixels);
    // Tells a holder of a copy that the pixels changed. Releasing pixels and making them again
    // leaves the version alone.
    ++p.version;
    return true;
}

const Image* SpriteCollections::Page(int page) const {
    if (page < 0 || page >= pageCount()) return nullptr;
    const PageRecord& p = pages_[static_cast<std::size_t>(page)];
    // Set even when the pixels are already here, so that the next ReleaseUnusedPixels spares the
    // page.
    p.asked = true;
    if (p.pixels.Empty() && p.source && p.size.width > 0 && p.size.height > 0) {
        Image again = p.source();
        // The frames' rectangles were checked against the recorded size, so an image of another
        // size is refused. The pixels then stay empty, and the next call tries the source again.
        if (again.width == p.size.width && again.height == p.size.height) {
            p.pixels = std::move(again);
        } else {
            PlatformLog::Write("Texture page \"" + p.name +
                               "\" could not be made again; its pictures are not drawn");
        }
    }
    // Not null for a valid index, but the image may be empty, so callers need to check for both.
    return &p.pixels;
}

PixelSize SpriteCollections::PageSize(int page) const {
    if (page < 0 || page >= pageCount()) return {};
    return pages_[static_cast<std::size_t>(page)].size;
}

void SpriteCollections::ReleasePixels(int page) const {
    if (page < 0 || page >= pageCount()) return;
    const PageRecord& p = pages_[static_cast<std::size_t>(page)];
    // Without a source the pixels could not be made again, so such a page keeps them.
    if (p.source) p.pixels = Image{};
}

// Works in rounds: a page asked for since the last call survives this one and loses its pixels at
// the next, unless it is asked for in between. Returns how many pages were emptied.
int SpriteCollections::ReleaseUnusedPixels() const {
    int released = 0;
    for (const PageRecord& p : pages_) {
        if (p.source && !p.asked && !p.pixels.Empty()) {
            p.pixels = Image{};
            ++released;
        }
        p.asked = false;
    }
    return released;
}

bool SpriteCollections::HoldsPixels(int page) const {
    return page >= 0 && page < pageCount() &&
           !pages_[static_cast<std::size_t>(page)].pixels.Empty();
}

const std::string& SpriteCollections::PageName(int page) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kNone;
    if (page < 0 || page >= pageCount()) return kNone;
    return pages_[static_cast<std::size_t>(page)].name;
}

int SpriteCollections::PageVersion(int page) const {
    if (page < 0 || page >= pageCount()) return 0;
    return pages_[static_cast<std::size_t>(page)].version;
}

void SpriteCollections::RegisterCollection(const std::string& name,
                                           const std::vector<SpriteFrame>& frames) {
    std::vector<SpriteFrame> valid;
    valid.reserve(frames.size());
    for (const SpriteFrame& frame : frames) {
        const PixelSize page = PageSize(frame.page);
        const PixelRect& s = frame.source;
        if (frame.page < 0 || frame.page >= pageCount()) {
            PlatformLog::Write("Sprite collection \"" + name + "\": frame " +
                               std::to_string(frame.id) + " names page " +
                               std::to_string(frame.page) + ", which does not exist; dropped");
            continue;
        }
        // Touching the page's edge is allowed: on a page 256 wide, x 200 with width 56 fits and
        // width 57 does not.
        if (s.width <= 0 || s.height <= 0 || s.x < 0 || s.y < 0 || s.x + s.width > page.width ||
            s.y + s.height > page.height) {
            PlatformLog::Write("Sprite collection \"" + name + "\": frame " +
                               std::to_string(frame.id) + " lies outside its page \"" +
                               PageName(frame.page) + "\"; dropped");
            continue;
        }
        valid.push_back(frame);
    }
    // Happens even when no frame was valid, so the name is known afterwards. The old frames are
    // destroyed, so pointers to them must not be kept across this call.
    collections_.insert_or_assign(name, SpriteCollection(name, valid));
    // Frames that were missing may exist now; report them again if they go missing later.
    for (auto it = reportedMissing_.begin(); it != reportedMissing_.end();) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = it->first == name ? reportedMissing_.erase(it) : std::next(it);
    }
}

bool SpriteCollections::HasCollection(std::string_view name) const {
    return collections_.find(name) != collections_.end();
}

const SpriteCollection* SpriteCollections::Collection(std::string_view name) const {
    const auto it = collections_.find(name);
    return it == collections_.end() ? nullptr : &it->second;
}

// The silent lookup: a missing collection or frame gives nullptr and no log line.
const SpriteFrame* SpriteCollections::FindFrame(std::string_view collection, int id) const {
    const SpriteCollection* c = Collection(collection);
    return c != nullptr ? c->Frame(id) : nullptr;
}

const SpriteFrame* SpriteCollections::Frame(std::string_view collection, int id) const {
    const SpriteFrame* frame = FindFrame(collection, id);
    // The insertion succeeds only the first time for a collection and number, so a sprite drawn
    // every frame logs its missing picture once.
    if (frame == nullptr && reportedMissing_.emplace(std::string(collection), id).second) {
        const bool known = HasCollection(collection);
        PlatformLog::Write("Sprite frame missing: collection \"" + std::string(collection) +
                           "\" frame " + std::to_string(id) +
                           (known ? "" : " (no such collection)"));
    }
    return frame;
}

}  // namespace engine
