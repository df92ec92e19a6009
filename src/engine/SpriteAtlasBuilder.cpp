/*
 * Collects pictures and packs them onto texture pages, shelf by shelf. Add queues a picture, cut
 * to its visible part on request, and Commit sorts the queue by height, fills and registers one
 * page after another, and registers the collections last. That order matters: the registry drops a
 * frame whose page does not exist yet.
 */
#include "engine/SpriteAtlasBuilder.h"

#include <algorithm>
#include <map>

#include "base/PlatformLog.h"
#include "engine/SpriteCollections.h"

namespace engine {

namespace {

// Gap between pictures; the picture's edge pixels are repeated into it so that linear
// filtering at a frame's border never picks up a neighbour.
constexpr int kPadding = 2;

// (x0, y0) is where the picture's own first pixel goes; the repeated edge lies outside it, so the
// caller must leave kPadding pixels free on all sides. Clamping makes rows -2 and -1 read row 0.
// The picture must not be empty, or the clamp range would be reversed.
void Blit(Image& page, const Image& picture, int x0, int y0) {
    for (int y = -kPadding; y < picture.height + kPadding; ++y) {
        const int sy = std::clamp(y, 0, picture.height - 1);
        for (int x = -kPadding; x < picture.width + kPadding; ++x) {
            const int sx = std::clamp(x, 0, picture.width - 1);
            page.Set(x0 + x, y0 + y, picture.At(sx, sy));
        }
    }
}

// The smallest rectangle holding every pixel that is not fully transparent; the whole picture
// when all are (so the frame keeps a size).
PixelRect OpaqueBounds(const Image& picture) {
    // The bounds start inside out, so the first visible pixel sets all four, and x1 stays -1 when
    // there is none.
    int x0 = picture.width, y0 = picture.height, x1 = -1, y1 = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y).a == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < x0) return {0, 0, picture.width, picture.height};
    // Both ends are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Crop(const Image& picture, const PixelRect& r) {
    Image out(r.width, r.height);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x)
            out.Set(x, y, picture.At(r.x + x, r.y + y));
    }
    return out;
}

}  // namespace

// A page side below 64 is raised to 64, which leaves 60 pixels for a picture between its margins.
SpriteAtlasBuilder::SpriteAtlasBuilder(std::string pageName, int pageSize)
    : pageName_(std::move(pageName)), pageSize_(std::max(64, pageSize)) {}

void SpriteAtlasBuilder::Add(const std::string& collection, int id, Image picture,
                             const Options& options) {
    // The full size is noted before the picture is cropped or moved away.
    Entry e{collection, id, {}, options, picture.width, picture.height, {}};
    if (options.trim && !picture.Empty()) {
        // For a picture 10 high whose visible rows are 2 to 5, r.y is 2 and r.height 4, so the
        // vertical offset is 10 - 6 = 4.
        const PixelRect r = OpaqueBounds(picture);
        // Offsets count from the bottom; image rows from the top.
        e.trimOffset = {static_cast<float>(r.x),
                        static_cast<float>(picture.height - (r.y + r.height))};
        e.picture = Crop(picture, r);
    } else {
        e.picture = std::move(picture);
    }
    entries_.push_back(std::move(e));
}

void SpriteAtlasBuilder::Commit(SpriteCollections& registry) {
    // Tallest first onto shelves: simple and tight enough for pictures of similar sizes.
    std::vector<Entry*> order;
    for (Entry& e : entries_) {
        // A picture within this limit fits on a fresh page, so each round of the page loop below
        // places at least one and the loop ends.
        const int limit = pageSize_ - 2 * kPadding;
        if (e.picture.Empty() || e.picture.width > limit || e.picture.height > limit) {
            PlatformLog::Write("Sprite atlas \"" + pageName_ + "\": picture " + e.collection + " " +
                               std::to_string(e.id) + " is empty or larger than a page; " +
                               "dropped");
            continue;
        }
        order.push_back(&e);
    }
    // Being stable, the sort keeps pictures of equal height in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->picture.height > b->picture.height;
    });

    std::map<std::string, std::vector<SpriteFrame>> collections;
    for (const Entry& e : entries_)
        collections[e.collection];  // collections without a valid picture still register

    std::size_t next = 0;
    while (next < order.size()) {
        // Lay out one page, then size it down to what it holds.
        struct Placed {
            Entry* entry;
            int x, y;
        };
        std::vector<Placed> placed;
        int x = kPadding, y = kPadding, shelf = 0, usedWidth = 0;
        while (next < order.size()) {
            Entry* e = order[next];
            const int w = e->picture.width, h = e->picture.height;
            if (x + w + kPadding > pageSize_) {
                x = kPadding;
                // Two margins lie between shelves, one for each neighbour: a shelf at y 2 with
                // height 50 puts the next at 56, with rows 52 and 53 for the upper pictures and 54
                // and 55 for the lower.
                y += shelf + 2 * kPadding;
                shelf = 0;
            }
            // `next` has not moved on, so this picture is the first one on the following page.
            if (y + h + kPadding > pageSize_) break;
            placed.push_back({e, x, y});
            usedWidth = std::max(usedWidth, x + w + kPadding);
            shelf = std::max(shelf, h);
            x += w + 2 * kPadding;
            ++next;
        }
        const int height = y + shelf + kPadding;
        Image page(usedWidth, height);
        for (const Placed& p : placed)
            Blit(page, p.entry->picture, p.x, p.y);
        // The page count is read before the page is added, so the number in the name equals the
        // page's index, and a second Commit with the same page name gets different names.
        const int pageIndex = registry.RegisterPage(
            pageName_ + "-" + std::to_string(registry.pageCount()), std::move(page));
        for (const Placed& p : placed) {
            const Entry& e = *p.entry;
            SpriteFrame f;
            f.id = e.id;
            f.page = pageIndex;
            f.source = {p.x, p.y, e.picture.width, e.picture.height};
            // The whole picture's size, not the trimmed one, so trimming does not change the size
            // in the world.
            f.size = {static_cast<float>(e.fullWidth), static_cast<float>(e.fullHeight)};
            f.trimOffset = e.trimOffset;
            f.pixelsPerUnit = e.options.pixelsPerUnit;
            f.borderLeft = e.options.borderLeft;
            f.borderBottom = e.options.borderBottom;
            f.borderRight = e.options.borderRight;
            f.borderTop = e.options.borderTop;
            f.pivot = e.options.pivot;
            collections[e.collection].push_back(f);
        }
    }
    // Waits until all pages are done because a collection's frames may be spread over several
    // pages, and registering a name again replaces its earlier frames.
    for (const auto& [name, frames] : collections)
        registry.RegisterCollection(name, frames);
    // `order` points into these entries, so they can go only now.
    entries_.clear();
}

}  // namespace engine
