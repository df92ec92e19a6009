#pragma once

#include "assets/art/TileArt.h"

typedef struct _cairo cairo_t;

namespace art {

// The keyboard focus around a face (centred on it, kFocusRingMargin design units outside it):
// a cool ring with a dark rim and bright corner ticks, unlike the warm selection and the green
// hint.
inline constexpr double kFocusRingMargin = 12;
inline constexpr double kFocusRingWidth = kTileGeometry.faceWidth + 2 * kFocusRingMargin;
inline constexpr double kFocusRingHeight = kTileGeometry.faceHeight + 2 * kFocusRingMargin;
void PaintFocusRing(cairo_t* cr, TileTheme theme);

// The focus on a panel's button: rounded brackets either side of a circle kButtonRingMargin
// design units inside the picture's edge (a round button's own circle, 110 across), open above
// and below so that a caption under the button stays clear. Sliced just short of its middle, the
// same picture stands either side of a wider box (a text switch) with the brackets' curve kept.
inline constexpr double kButtonRingMargin = 18;
inline constexpr double kButtonRingSize = 110 + 2 * kButtonRingMargin;
inline constexpr double kButtonRingSlice = kButtonRingSize / 2 - 3;
void PaintButtonFocusRing(cairo_t* cr, TileTheme theme);

// The same focus, round, for a button of `diameter` design units (the level map's).
void PaintRoundFocusRing(cairo_t* cr, double diameter);

}  // namespace art
