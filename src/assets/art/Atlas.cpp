/*
 * Packs pictures into one image and gets them back out by number. PackShelves decides only the
 * places, from sizes alone; ComposeAtlas then copies the pixels there and has ExtrudeEdges fill
 * the padding around them. The three must be given the same padding, since extruding further than
 * was reserved would overwrite neighbours. Rects stay in input order throughout, so index i means
 * the same picture in the sizes, the rects and the images.
 */
#include "assets/art/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace art {

// Linear search; the first entry wins if a number occurs twice. The pointer aims into `entries`,
// so changing that vector can invalidate it.
const AtlasEntry* Atlas::Find(int number) const {
    for (const AtlasEntry& e : entries) {
        if (e.number == number) return &e;
    }
    return nullptr;
}

engine::Image Atlas::Extract(int number) const {
    const AtlasEntry* e = Find(number);
    if (e == nullptr) return {};
    engine::Image out(e->rect.width, e->rect.height);
    // Rows are copied one by one because the atlas row is longer than the picture's. The rect must
    // lie inside the image, as no bounds are checked here.
    for (int y = 0; y < e->rect.height; ++y) {
        const std::uint8_t* src =
            image.rgba.data() +
            (static_cast<std::size_t>(e->rect.y + y) * image.width + e->rect.x) * 4;
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4, src,
                    static_cast<std::size_t>(e->rect.width) * 4);
    }
    return out;
}

ShelfPacking PackShelves(const std::vector<engine::Image>& pictures, int padding, int maxWidth) {
    std::vector<PictureSize> sizes;
    sizes.reserve(pictures.size());
    for (const engine::Image& p : pictures)
        sizes.push_back({p.width, p.height});
    return PackShelves(sizes, padding, maxWidth);
}

namespace {

// Shelves of the given width, tallest pictures first.
ShelfPacking ShelvesOfWidth(const std::vector<PictureSize>& sizes,
                            const std::vector<std::size_t>& order, int padding, int width) {
    ShelfPacking out;
    out.rects.resize(sizes.size());
    int x = 0, y = 0, shelf = 0, used = 0;
    for (std::size_t i : order) {
        const int w = std::max(0, sizes[i].width) + 2 * padding;
        const int h = std::max(0, sizes[i].height) + 2 * padding;
        // A picture that does not fit starts a new shelf below the tallest one of the current
        // shelf. Callers pass a width no smaller than the widest padded picture, so a picture fits
        // at the start of a shelf.
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        // The rect leaves out the padding. With padding 2 and widths 10 and 6, the pictures start
        // at x = 2 and x = 16; of the four columns between them, 12 and 13 belong to the first and
        // 14 and 15 to the second.
        out.rects[i] = {x + padding, y + padding, std::max(0, sizes[i].width),
                        std::max(0, sizes[i].height)};
        x += w;
        used = std::max(used, x);
        shelf = std::max(shelf, h);
    }
    // Reports the width really filled, which may be less than the width asked for. Empty pictures
    // still yield an image of at least 1 by 1.
    out.width = std::max(1, used);
    out.height = std::max(1, y + shelf);
    return out;
}

}  // namespace

ShelfPacking PackShelves(const std::vector<PictureSize>& sizes, int padding, int maxWidth) {
    if (sizes.empty()) return {};
    padding = std::max(0, padding);
    double area = 0;
    int widest = 0;
    for (const PictureSize& s : sizes) {
        const int w = std::max(0, s.width) + 2 * padding, h = std::max(0, s.height) + 2 * padding;
        area += static_cast<double>(w) * h;
        widest = std::max(widest, w);
    }
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not sizes, so rects can be written back in input order. The stable sort keeps
    // equal heights in input order, which makes the packing repeatable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].height > sizes[b].height;
    });

    // Shelves waste some room, so aim a little wider than the square root of the area; then
    // try other widths up to twice that, as a few large pictures can leave a whole column
    // empty beside them at one width and none at another. The texture is that area of memory,
    // so the smallest wins, the squarer of equals; no side beyond maxWidth where avoidable.
    const int target = static_cast<int>(std::ceil(std::sqrt(area) * 1.08));
    // Nothing narrower can hold the widest picture, so this bound beats maxWidth when the two
    // conflict.
    const int low = widest;
    // For example, an area of 1,000,000 gives a target of 1080, so widths up to 2160 are tried
    // when maxWidth is 4096 and no picture is wider.
    const int high = std::max(low, std::min(maxWidth, 2 * target));
    ShelfPacking best =
        ShelvesOfWidth(sizes, order, padding, std::max(low, std::min(maxWidth, target)));
    const auto better = [maxWidth](const ShelfPacking& a, const ShelfPacking& b) {
        // Only heights are compared with maxWidth, since the range of widths already respects it.
        const bool aFits = a.height <= maxWidth, bFits = b.height <= maxWidth;
        if (aFits != bFits) return aFits;
        const double areaA = static_cast<double>(a.width) * a.height;
        const double areaB = static_cast<double>(b.width) * b.height;
        if (areaA != areaB) return areaA < areaB;
        return std::abs(a.width - a.height) < std::abs(b.width - b.height);
    };
    constexpr int kWidthsTried = 256;
    // The division rounds down, so somewhat more than 256 widths may be tried: a range of 1860
    // gives step 7 and 266 widths.
    const int step = std::max(1, (high - low) / kWidthsTried);
    for (int width = low; width <= high; width += step) {
        ShelfPacking candidate = ShelvesOfWidth(sizes, order, padding, width);
        if (better(candidate, best)) best = std::move(candidate);
    }
    return best;
}

void ExtrudeEdges(engine::Image& atlas, const std::vector<PixelRect>& rects, int padding) {
    const auto px = [&](int x, int y) {
        return atlas.rgba.data() + (static_cast<std::size_t>(y) * atlas.width + x) * 4;
    };
    // Clips the target to the atlas but not the source, so the rects themselves must lie inside
    // it.
    const auto copy = [&](int x, int y, int sx, int sy) {
        if (x >= 0 && y >= 0 && x < atlas.width && y < atlas.height)
            std::memcpy(px(x, y), px(sx, sy), 4);
    };
    for (const PixelRect& r : rects) {
        if (r.width <= 0 || r.height <= 0) continue;
        const int right = r.x + r.width - 1, bottom = r.y + r.height - 1;
        // Left and right of every row first, then whole rows above and below (corners included).
        for (int y = r.y; y <= bottom; ++y) {
            for (int k = 1; k <= padding; ++k) {
                copy(r.x - k, y, r.x, y);
                copy(right + k, y, right, y);
            }
        }
        // These rows read the side pixels written just above, which is how the corners get the
        // picture's corner pixel; the two passes cannot be swapped.
        for (int k = 1; k <= padding; ++k) {
            for (int x = r.x - padding; x <= right + padding; ++x) {
                if (x < 0 || x >= atlas.width) continue;
                copy(x, r.y - k, x, r.y);
                copy(x, bottom + k, x, bottom);
            }
        }
    }
}

engine::Image ComposeAtlas(const ShelfPacking& packing, const std::vector<engine::Image>& pictures,
                           int padding) {
    engine::Image atlas(packing.width, packing.height);
    for (std::size_t i = 0; i < pictures.size() && i < packing.rects.size(); ++i) {
        const engine::Image& p = pictures[i];
        const PixelRect& r = packing.rects[i];
        // Takes the smaller of picture and rect, so a mismatch crops the picture instead of
        // spilling over its neighbours.
        for (int y = 0; y < std::min(p.height, r.height); ++y) {
            std::memcpy(
                atlas.rgba.data() + (static_cast<std::size_t>(r.y + y) * atlas.width + r.x) * 4,
                p.rgba.data() + static_cast<std::size_t>(y) * p.width * 4,
                static_cast<std::size_t>(std::min(p.width, r.width)) * 4);
        }
    }
    // Must follow the copying, because the edge pixels are read from the atlas itself.
    ExtrudeEdges(atlas, packing.rects, padding);
    return atlas;
}

}  // namespace art
