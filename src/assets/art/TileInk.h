#pragma once

#include "assets/art/Paint.h"
#include "assets/art/TileArt.h"

namespace art {

// The colours of one tile theme, shared by its faces and blocks.
struct TileInk {
    Rgb red, green, blue, ink, gold, white;
    Rgb faceTop, faceBottom, faceEdge;  // the face of the block
    Rgb sideLight, sideDark;            // the depth edge, upper layer
    Rgb backLight, backDark;            // the back layer and face-down tiles
    Rgb flowerWash, flowerSeal, seasonWash, seasonSeal;
    Rgb indexInk;       // small corner numbers
    bool flat = false;  // flat modern drawing instead of shaded pips
};

const TileInk& InkOf(TileTheme theme);

}  // namespace art
