#pragma once

#include <string>
#include <vector>

#include "engine/Image.h"

namespace art {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
    bool Overlaps(const PixelRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// Nine-slice borders in pixels of the rasterised picture.
struct PixelBorders {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelBorders&) const = default;
};

// One picture of an atlas: where it lies, its slice borders, and its size in design units
// (100 design units = one world unit, whatever the raster scale).
struct AtlasEntry {
    int number = 0;
    PixelRect rect;
    PixelBorders borders;
    float designWidth = 0, designHeight = 0;
    bool operator==(const AtlasEntry&) const = default;
};

// One texture's worth of pictures of a group (a tile theme or a sprite collection).
struct Atlas {
    std::string group;
    double scale = 1;  // raster pixels per design unit of a piece with detail 1
    engine::Image image;
    std::vector<AtlasEntry> entries;

    const AtlasEntry* Find(int number) const;
    // A copy of one picture; empty for a number the atlas does not hold.
    engine::Image Extract(int number) const;
};

// The shelf packer's result: one rect per input size, in input order.
struct ShelfPacking {
    int width = 0, height = 0;
    std::vector<PixelRect> rects;
};

// Packs pictures onto shelves, tallest first, `padding` pixels around each (the space the atlas
// fills by repeating edge pixels, so linear filtering never bleeds a neighbour in). The atlas is
// about square, no wider than maxWidth unless a single picture is wider.
ShelfPacking PackShelves(const std::vector<engine::Image>& pictures, int padding = 2,
                         int maxWidth = 4096);
struct PictureSize {
    int width = 0, height = 0;
};
ShelfPacking PackShelves(const std::vector<PictureSize>& sizes, int padding = 2,
                         int maxWidth = 4096);

// Repeats each rect's edge pixels into the `padding` pixels around it.
void ExtrudeEdges(engine::Image& atlas, const std::vector<PixelRect>& rects, int padding);

// Copies the pictures into one image at the packed places, extruding their edges into the
// padding.
engine::Image ComposeAtlas(const ShelfPacking& packing, const std::vector<engine::Image>& pictures,
                           int padding = 2);

}  // namespace art
