/*
 * Paints the parts of a tile other than its face motif, using cairo: the swept block body, the
 * front, back and stone surfaces, shadows, the two halves of a cut emblem and a padlock.
 * Whole-block painters lay the body first and a surface over it; PaintBlockPart reuses the same
 * surface painters, shifted back to the origin, for face-sized pictures. Colours come from the
 * theme's TileInk or are fixed here. The path, source and line width live in the cairo context and
 * carry over between statements, so the order inside a painter matters.
 */
#include <cairo.h>

#include <cmath>

#include "assets/art/Paint.h"
#include "assets/art/TileArt.h"
#include "assets/art/TileInk.h"

// Blocks, backs, shadows, the stone of immobile tiles, the lock-group decorations and the lock.

namespace art {

namespace {

// With these defaults the swept outline ends at 2 + 12 + 96 = 110 across and 2 + 12 + 128 = 142
// down, which leaves 2 units inside the 112 x 144 block picture. A deeper or larger face needs a
// larger block size too.
constexpr TileGeometry G = kTileGeometry;

using paint::Circle;
using paint::Color;

// Appends the outline to the path and leaves the painting to the caller. The corner radius shrinks
// with the inset so that nested outlines stay parallel: inset 3 gives radius 8, inset 9.5 gives
// 1.5. An inset above 11 would make the radius negative.
void FaceRect(cairo_t* cr, double inset = 0) {
    paint::RoundedRect(cr, G.faceX + inset, G.faceY + inset, G.faceWidth - 2 * inset,
                       G.faceHeight - 2 * inset, G.cornerRadius - inset);
}

// The depth of the tile: the face outline swept down and to the right. `split` is the share of
// the depth in the face colour; the rest shows the back layer (the classic two-layer tile).
void Body(cairo_t* cr, const TileInk& ink, double split, const Rgb& upperLight,
          const Rgb& upperDark, const Rgb& lowerLight, const Rgb& lowerDark) {
    // Three copies per design unit: depth 12 gives 36 copies a third of a unit apart, close enough
    // for the side to look smooth.
    const int steps = static_cast<int>(G.depth * 3);
    // Runs from the farthest copy to the nearest, because each copy hides the one before it except
    // for a sliver at the right and bottom. Counting upwards would leave just the farthest copy
    // visible.
    for (int i = steps; i >= 1; --i) {
        const double t = G.depth * i / steps;
        const double u = t / G.depth;
        // The share u is i / steps, so a split of 0.42 gives copies 1 to 15 (15 / 36 = 0.417) the
        // upper colours and copies 16 to 36 the lower ones. Within each band k grows away from the
        // face, from light to dark.
        const bool lower = u > split;
        const double k =
            lower ? (u - split) / std::max(1e-6, 1 - split) : u / std::max(1e-6, split);
        const Rgb c = lower ? lowerLight.Mix(lowerDark, k) : upperLight.Mix(upperDark, k);
        paint::RoundedRect(cr, G.faceX + t, G.faceY + t, G.faceWidth, G.faceHeight, G.cornerRadius);
        Color(cr, c);
        cairo_fill(cr);
    }
    // A dark contour keeps stacked tiles apart.
    paint::RoundedRect(cr, G.faceX + G.depth, G.faceY + G.depth, G.faceWidth, G.faceHeight,
                       G.cornerRadius);
    cairo_set_line_width(cr, 1.0);
    Color(cr, lowerDark.Lighter(-0.4).WithAlpha(0.6));
    cairo_stroke(cr);
    (void)ink;
}

// Builds the surface in layers: gradient fill, bevel, thin outline, then the selection line. That
// line is 3.5 wide at inset 2.5, so it covers insets 0.75 to 4.25 and hides most of the bevel
// beneath it, which is why it has to come last.
void ClassicFace(cairo_t* cr, const TileInk& ink, bool selected) {
    FaceRect(cr);
    const Rgb top = selected ? Hex(0xFFF6C4) : ink.faceTop;
    const Rgb bottom = selected ? Hex(0xF4D77A) : ink.faceBottom;
    paint::Linear(cr, G.faceX, G.faceY, G.faceX + G.faceWidth * 0.6, G.faceY + G.faceHeight,
                  {{0, top}, {1, bottom}});
    cairo_fill(cr);
    // Bevel: light on the upper left, shade on the lower right.
    FaceRect(cr, 1.2);
    paint::Linear(
        cr, G.faceX, G.faceY, G.faceX + G.faceWidth, G.faceY + G.faceHeight,
        {{0, Hex(0xFFFFFF, 0.9)}, {0.5, Hex(0xFFFFFF, 0)}, {1, ink.faceEdge.WithAlpha(0.7)}});
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    FaceRect(cr);
    cairo_set_line_width(cr, 1.0);
    Color(cr, ink.faceEdge);
    cairo_stroke(cr);
    if (selected) {
        FaceRect(cr, 2.5);
        cairo_set_line_width(cr, 3.5);
        Color(cr, Hex(0xE8A317));
        cairo_stroke(cr);
    }
}

// Selection changes the gradient, and the rim's width and colour, in place instead of adding a
// stroke. The gloss is blended on at the end, so it also lightens the part of the rim that it
// overlaps.
void LacquerFace(cairo_t* cr, const TileInk& ink, bool selected) {
    FaceRect(cr);
    const Rgb top = selected ? Hex(0x3E4E6E) : ink.faceTop;
    const Rgb bottom = selected ? Hex(0x26324A) : ink.faceBottom;
    paint::Linear(cr, G.faceX, G.faceY, G.faceX, G.faceY + G.faceHeight, {{0, top}, {1, bottom}});
    cairo_fill(cr);
    FaceRect(cr, 3);
    cairo_set_line_width(cr, selected ? 3.0 : 1.4);
    Color(cr, selected ? Hex(0xFFE38A) : ink.faceEdge);
    cairo_stroke(cr);
    FaceRect(cr);
    cairo_set_line_width(cr, 1.0);
    Color(cr, Hex(0x000000, 0.6));
    cairo_stroke(cr);
    // Gloss on the upper half.
    paint::RoundedRect(cr, G.faceX + 5, G.faceY + 5, G.faceWidth - 10, G.faceHeight * 0.38, 8);
    // The gradient is fully transparent at y 53.2, just above the gloss shape's lower edge at
    // 55.6, so that edge doesn't show as a line.
    paint::Linear(cr, 0, G.faceY, 0, G.faceY + G.faceHeight * 0.4,
                  {{0, Hex(0xFFFFFF, 0.10)}, {1, Hex(0xFFFFFF, 0)}});
    cairo_fill(cr);
}

// Picks the split and the two colour pairs for Body. With 0.18 the lacquer block has 6 of its 36
// copies in the edge colour, a thin rim above a thick side, against 15 for the classic block.
void DrawBody(cairo_t* cr, TileTheme theme) {
    const TileInk& ink = InkOf(theme);
    if (theme == TileTheme::Classic) {
        Body(cr, ink, 0.42, ink.sideLight, ink.sideDark, ink.backLight, ink.backDark);
    } else {
        Body(cr, ink, 0.18, ink.faceEdge, ink.faceEdge.Lighter(-0.4), ink.sideLight, ink.sideDark);
    }
}

void Granite(cairo_t* cr, TileTheme theme, double x, double y, double w, double h) {
    const bool dark = theme == TileTheme::Lacquer;
    paint::Linear(cr, x, y, x + w, y + h,
                  dark ? Stops{{0, Hex(0x4A4A52)}, {1, Hex(0x24242A)}}
                       : Stops{{0, Hex(0xA9A79F)}, {1, Hex(0x77746C)}});
    // Fills the whole clip region rather than the rectangle x, y, w, h, so the caller must have
    // set a clip first, as ImmobileFace does.
    cairo_paint(cr);
    // The seed depends on the theme alone. Each speck draws its numbers in the order x, y, radius,
    // shade; adding or removing a draw in the loop changes the specks that follow.
    paint::Noise noise(theme == TileTheme::Classic ? 7 : 11);
    for (int i = 0; i < 420; ++i) {
        const double px = x + noise.Next() * w, py = y + noise.Next() * h;
        const double r = noise.Range(0.4, 1.6);
        const double v = noise.Next();
        Circle(cr, px, py, r);
        Color(cr, v < 0.5 ? Hex(0x000000, 0.22) : Hex(0xFFFFFF, dark ? 0.10 : 0.28));
        cairo_fill(cr);
    }
    // Cracks.
    paint::Noise walk(theme == TileTheme::Classic ? 3 : 5);
    // The cracks start at 20, 50 and 80 percent of the width and take nine steps down. A step is
    // 0.5 to 1.1 ninths of the height, so a crack may stop about halfway or run past the bottom,
    // where the caller's clip cuts it. They use their own generator, so the number of specks
    // doesn't affect them.
    for (int c = 0; c < 3; ++c) {
        double cx = x + w * (0.2 + 0.3 * c), cy = y + 2;
        cairo_move_to(cr, cx, cy);
        for (int s = 0; s < 9; ++s) {
            cx += walk.Range(-9, 9);
            cy += h / 9 * walk.Range(0.5, 1.1);
            cairo_line_to(cr, cx, cy);
        }
        cairo_set_line_width(cr, 1.4);
        Color(cr, dark ? Hex(0xFF7A2E, 0.85) : Hex(0x3A3833, 0.75));
        cairo_stroke(cr);
    }
}

// The gradient's inner centre sits up and to the left by 0.4 of the radius, which puts the
// highlight on the same side as the light on the tile bevel.
void Rivet(cairo_t* cr, double x, double y, double r) {
    Circle(cr, x, y, r);
    paint::Radial2(cr, x - r * 0.4, y - r * 0.4, 0, x, y, r,
                   {{0, Hex(0xE8E8E8)}, {0.5, Hex(0x8A8A8A)}, {1, Hex(0x3A3A3A)}});
    cairo_fill(cr);
}

struct GroupLook {
    Rgb colour;
    int shape;  // 0 four-lobed flower, 1 diamond, 2 triangle, 3 star, 4 hexagon, 5 heart
};

GroupLook GroupOf(TileTheme theme, int group) {
    const bool flat = theme == TileTheme::Lacquer;
    static const Rgb classic[] = {Hex(0xD0342C), Hex(0x2467C9), Hex(0x2E9E4F),
                                  Hex(0xE0A81E), Hex(0x8A3FB8), Hex(0xE86A1A)};
    static const Rgb lacquer[] = {Hex(0xFF5A4E), Hex(0x4FA8FF), Hex(0x3EDC8A),
                                  Hex(0xFFCC3D), Hex(0xC77DFF), Hex(0xFF9A3D)};
    // Wraps any group number into 0..5, negative ones included: 7 gives 1, and -1 gives -1 + 6 =
    // 5. A plain remainder would keep the sign and index before the array. The result picks both
    // the colour and the shape.
    const int g = ((group % 6) + 6) % 6;
    return {flat ? lacquer[g] : classic[g], g};
}

// Only appends an outline; PaintNoznice calls it twice, for the filled emblem and for a smaller
// inner line. The factors on r differ per shape because a triangle or star covers less area than a
// hexagon of the same radius.
void EmblemPath(cairo_t* cr, int shape, double cx, double cy, double r) {
    switch (shape) {
        case 0: {
            // A four-lobed flower: round enough to read as "red", but never as the find target.
            cairo_new_sub_path(cr);
            for (int i = 0; i <= 360; i += 3) {
                const double a = i * M_PI / 180;
                // The radius swings between 0.66 r and 1.06 r, four times per turn, with the lobes
                // on the axes. For r = 34 that is about 22.4 to 36.
                const double rr = r * (0.86 + 0.2 * std::cos(4 * a));
                const double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
                if (i == 0) {
                    cairo_move_to(cr, x, y);
                } else {
                    cairo_line_to(cr, x, y);
                }
            }
            cairo_close_path(cr);
            break;
        }
        case 1:
            paint::RegularPolygon(cr, cx, cy, r * 1.15, 4);
            break;
        case 2:
            paint::RegularPolygon(cr, cx, cy + r * 0.2, r * 1.2, 3);
            break;
        case 3:
            paint::Star(cr, cx, cy, r * 1.15, r * 0.55, 5);
            break;
        case 4:
            paint::RegularPolygon(cr, cx, cy, r * 1.05, 6, M_PI / 6);
            break;
        default:
            paint::Heart(cr, cx, cy + r * 0.05, r * 2.1);
            break;
    }
}

}  // namespace

// The body's nearest copy lies only a third of a unit from the face and covers nearly all of it,
// so the surface has to be painted after the body.
void PaintTileBlock(cairo_t* cr, TileTheme theme, bool selected) {
    DrawBody(cr, theme);
    if (theme == TileTheme::Classic) {
        ClassicFace(cr, InkOf(theme), selected);
    } else {
        LacquerFace(cr, InkOf(theme), selected);
    }
}

void BackFace(cairo_t* cr, TileTheme theme) {
    const TileInk& ink = InkOf(theme);
    FaceRect(cr);
    paint::Linear(cr, G.faceX, G.faceY, G.faceX + G.faceWidth, G.faceY + G.faceHeight,
                  {{0, ink.backLight}, {1, ink.backDark}});
    cairo_fill(cr);
    const double cx = G.faceX + G.faceWidth / 2, cy = G.faceY + G.faceHeight / 2;
    if (theme == TileTheme::Classic) {
        // A carved inner panel and a lattice knot.
        FaceRect(cr, 8);
        cairo_set_line_width(cr, 2);
        Color(cr, ink.backDark.Lighter(-0.25));
        cairo_stroke(cr);
        FaceRect(cr, 9.5);
        Color(cr, ink.backLight.Lighter(0.25).WithAlpha(0.5));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, M_PI / 4);
        // The six bars go into one path and are filled once. Filled one by one, the
        // half-transparent colour would build up where they cross.
        for (int i = -1; i <= 1; ++i) {
            cairo_rectangle(cr, -20, i * 10 - 2.5, 40, 5);
            cairo_rectangle(cr, i * 10 - 2.5, -20, 5, 40);
        }
        Color(cr, ink.backLight.Lighter(0.2).WithAlpha(0.55));
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        // Lacquer: gold rim and a gold cloud-scroll medallion.
        FaceRect(cr, 4);
        cairo_set_line_width(cr, 1.6);
        Color(cr, ink.gold);
        cairo_stroke(cr);
        Circle(cr, cx, cy, 22);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        // The gold source set for the rim still applies here and to the centre dot. The scrolls
        // are three-quarter arcs of radius 7 set 11 from the centre, so they reach 18 and stay
        // inside the ring of radius 22.
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2 + M_PI / 4;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + std::cos(a) * 11, cy + std::sin(a) * 11, 7, a, a + M_PI * 1.5);
            cairo_stroke(cr);
        }
        Circle(cr, cx, cy, 4);
        cairo_fill(cr);
    }
    FaceRect(cr);
    cairo_set_line_width(cr, 1);
    Color(cr, Hex(0x000000, 0.4));
    cairo_stroke(cr);
}

void PaintTileBack(cairo_t* cr, TileTheme theme) {
    DrawBody(cr, theme);
    BackFace(cr, theme);
}

void PaintTileShadow(cairo_t* cr, TileTheme theme) {
    const double strength = theme == TileTheme::Classic ? 0.38 : 0.5;
    // The shadow's shape is the face shifted by the depth plus 4, so it spans 18 to 114 across and
    // 18 to 146 down. The 128 x 160 shadow picture leaves 14 units beyond that for the soft edge.
    paint::SoftShadow(cr, G.faceX + G.depth + 4, G.faceY + G.depth + 4, G.faceWidth, G.faceHeight,
                      G.cornerRadius, 9, Hex(0x000000, strength));
}

void ImmobileFace(cairo_t* cr, TileTheme theme) {
    cairo_save(cr);
    FaceRect(cr);
    cairo_clip(cr);
    Granite(cr, theme, G.faceX, G.faceY, G.faceWidth, G.faceHeight);
    // An iron band across the middle, riveted.
    const double by = G.faceY + G.faceHeight / 2 - 9;
    cairo_rectangle(cr, G.faceX, by, G.faceWidth, 18);
    paint::Linear(cr, 0, by, 0, by + 18,
                  {{0, Hex(0x9A9A9A)}, {0.4, Hex(0x5A5A5A)}, {1, Hex(0x2E2E2E)}});
    cairo_fill(cr);
    for (double x : {14.0, 50.0, 86.0})
        Rivet(cr, G.faceX + x - 2, by + 9, 4.2);
    // The clip is dropped before the outline is stroked; otherwise the outer half of that line,
    // which lies outside the face, would be cut away.
    cairo_restore(cr);
    for (double x : {10.0, G.faceWidth - 10}) {
        for (double y : {10.0, G.faceHeight - 10})
            Rivet(cr, G.faceX + x, G.faceY + y, 3.6);
    }
    FaceRect(cr);
    cairo_set_line_width(cr, 1.5);
    Color(cr, Hex(0x1E1E1E, 0.8));
    cairo_stroke(cr);
}

void PaintImmobileBlock(cairo_t* cr, TileTheme theme) {
    // The silhouette of a block, all stone: nothing about it looks like a playable tile.
    const int steps = static_cast<int>(G.depth * 3);
    const bool dark = theme == TileTheme::Lacquer;
    // Same far-to-near sweep as in Body, but with a single colour band, so no second layer shows
    // at the side.
    for (int i = steps; i >= 1; --i) {
        const double t = G.depth * i / steps;
        paint::RoundedRect(cr, G.faceX + t, G.faceY + t, G.faceWidth, G.faceHeight, G.cornerRadius);
        Color(cr, (dark ? Hex(0x26262C) : Hex(0x6E6A62))
                      .Mix(dark ? Hex(0x101013) : Hex(0x46433E), static_cast<double>(i) / steps));
        cairo_fill(cr);
    }
    ImmobileFace(cr, theme);
}

// The picture must have exactly the size PaintBlockPart draws into: 96 for the plates, 96 x 1.28 =
// 122.88 for the glow and 120 for the shadow.
double BlockPartWidth(BlockPart part) {
    switch (part) {
        case BlockPart::Glow:
            return G.faceWidth * (1 + 2 * kGlowMargin);
        case BlockPart::Shadow:
            return G.faceWidth + 2 * kShadowMargin;
        default:
            return G.faceWidth;
    }
}

double BlockPartHeight(BlockPart part) {
    switch (part) {
        case BlockPart::Glow:
            // The glow margin is a share of the face width here too, so it is the same 13.44 units
            // on all four sides: 128 + 26.88 = 154.88.
            return G.faceHeight + 2 * kGlowMargin * G.faceWidth;
        case BlockPart::Shadow:
            return G.faceHeight + 2 * kShadowMargin;
        default:
            return G.faceHeight;
    }
}

void PaintBlockPart(cairo_t* cr, TileTheme theme, BlockPart part) {
    const TileInk& ink = InkOf(theme);
    cairo_save(cr);
    switch (part) {
        case BlockPart::Front:
            // The surface painters place the face at (2, 2); this shift moves it to the origin of
            // a face-sized picture. The save and restore around the switch keep it from reaching
            // the caller.
            cairo_translate(cr, -G.faceX, -G.faceY);
            if (theme == TileTheme::Classic) {
                ClassicFace(cr, ink, false);
            } else {
                LacquerFace(cr, ink, false);
            }
            break;
        case BlockPart::Back:
            cairo_translate(cr, -G.faceX, -G.faceY);
            BackFace(cr, theme);
            break;
        case BlockPart::Immobile:
            cairo_translate(cr, -G.faceX, -G.faceY);
            ImmobileFace(cr, theme);
            break;
        case BlockPart::Plinth: {
            // These are the same colour pairs that DrawBody gives the lower band, so a separately
            // built slab matches the painted block.
            const Rgb light = theme == TileTheme::Classic ? ink.backLight : ink.sideLight;
            const Rgb dark = theme == TileTheme::Classic ? ink.backDark : ink.sideDark;
            paint::RoundedRect(cr, 0, 0, G.faceWidth, G.faceHeight, G.cornerRadius);
            paint::Linear(cr, 0, 0, G.faceWidth, G.faceHeight, {{0, light}, {1, dark}});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.2);
            Color(cr, dark.Lighter(-0.4).WithAlpha(0.7));
            cairo_stroke(cr);
            break;
        }
        case BlockPart::Glow: {
            const double m = kGlowMargin * G.faceWidth;
            // Eight outlines shrink from the full margin to an eighth of it, each adding white at
            // 0.09. Coverage therefore rises inwards from 0.09 to 1 - 0.91^8, about 0.53, which
            // makes the soft falloff.
            for (int i = 0; i < 8; ++i) {
                const double grow = m * (1 - i / 8.0);
                paint::RoundedRect(cr, m - grow, m - grow, G.faceWidth + 2 * grow,
                                   G.faceHeight + 2 * grow, G.cornerRadius + grow);
                Color(cr, Hex(0xFFFFFF, 0.09));
                cairo_fill(cr);
            }
            // The line is 4 wide and centred 2 units outside the face, so its inner edge meets the
            // face edge and none of it runs over the face.
            paint::RoundedRect(cr, m - 2, m - 2, G.faceWidth + 4, G.faceHeight + 4,
                               G.cornerRadius + 2);
            cairo_set_line_width(cr, 4);
            Color(cr, Hex(0xFFFFFF));
            cairo_stroke(cr);
            break;
        }
        case BlockPart::Shadow:
            paint::SoftShadow(cr, kShadowMargin, kShadowMargin, G.faceWidth, G.faceHeight,
                              G.cornerRadius, kShadowMargin - 1,
                              Hex(0x000000, theme == TileTheme::Classic ? 0.4 : 0.5));
            break;
    }
    cairo_restore(cr);
}

void PaintNoznice(cairo_t* cr, TileTheme theme, int group, bool right) {
    const GroupLook look = GroupOf(theme, group);
    const double cx = G.faceWidth / 2, cy = G.faceHeight / 2, r = 34;
    cairo_save(cr);
    // The emblem is cut along a zig-zag; each picture keeps its own side, nudged apart.
    cairo_new_path(cr);
    // Left and right use the same seven points for the cut, so the two clip regions share one edge
    // and the halves fit together. The teeth lie between y 30 and 94 and swing 5 units either side
    // of the middle.
    const double ys[] = {0, 30, 46, 62, 78, 94, G.faceHeight};
    const double xs[] = {cx, cx, cx - 5, cx + 5, cx - 5, cx + 5, cx};
    if (right) {
        cairo_move_to(cr, G.faceWidth, 0);
    } else {
        cairo_move_to(cr, 0, 0);
    }
    for (int i = 0; i < 7; ++i)
        cairo_line_to(cr, xs[i], ys[i]);
    if (right) {
        cairo_line_to(cr, G.faceWidth, G.faceHeight);
    } else {
        cairo_line_to(cr, 0, G.faceHeight);
    }
    cairo_close_path(cr);
    cairo_clip(cr);
    // The clip was fixed before this shift, so the cut stays in place and only the emblem moves.
    // Translating first would move the cut as well.
    cairo_translate(cr, right ? 2 : -2, 0);
    EmblemPath(cr, look.shape, cx, cy, r);
    paint::Radial2(
        cr, cx - 12, cy - 14, 2, cx, cy, r * 1.3,
        {{0, look.colour.Lighter(0.45)}, {0.6, look.colour}, {1, look.colour.Lighter(-0.35)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    Color(cr, look.colour.Lighter(-0.55));
    cairo_stroke(cr);
    EmblemPath(cr, look.shape, cx, cy, r * 0.72);
    cairo_set_line_width(cr, 1.5);
    Color(cr, Hex(0xFFFFFF, 0.6));
    cairo_stroke(cr);
    // Keyhole across the cut.
    Circle(cr, cx, cy - 5, 7);
    cairo_move_to(cr, cx - 4.5, cy - 2);
    cairo_line_to(cr, cx + 4.5, cy - 2);
    cairo_line_to(cr, cx + 6.5, cy + 14);
    cairo_line_to(cr, cx - 6.5, cy + 14);
    cairo_close_path(cr);
    Color(cr, Hex(0x1B1B1B, 0.85));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Body and shackle are drawn in the same face-sized coordinates, so the two pictures line up when
// laid over each other.
void PaintTileLock(cairo_t* cr, TileTheme theme, bool shackle) {
    const bool dark = theme == TileTheme::Lacquer;
    const double cx = G.faceWidth / 2, cy = G.faceHeight / 2 + 14;
    const Rgb steel = dark ? Hex(0xE7C25C) : Hex(0x9AA3AD);
    if (shackle) {
        cairo_new_sub_path(cr);
        // In cairo's downward y axis, the sweep from pi to 2 pi is the upper half circle. The legs
        // end at y 72, 4 units below the top of the body at 68, so no gap shows while the lock is
        // closed.
        cairo_arc(cr, cx, cy - 20, 18, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + 18, cy - 6);
        cairo_move_to(cr, cx - 18, cy - 20);
        cairo_line_to(cr, cx - 18, cy - 6);
        cairo_set_line_width(cr, 8);
        Color(cr, steel.Lighter(-0.35));
        // Keeps the path for a second, narrower stroke: 8 wide in dark, then 4.5 in light, which
        // leaves a dark rim of 1.75 on either side.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 4.5);
        Color(cr, steel.Lighter(0.25));
        cairo_stroke(cr);
        return;
    }
    paint::RoundedRect(cr, cx - 28, cy - 10, 56, 44, 8);
    paint::Linear(cr, cx - 28, cy - 10, cx + 28, cy + 34,
                  {{0, steel.Lighter(0.35)}, {0.5, steel}, {1, steel.Lighter(-0.45)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    Color(cr, steel.Lighter(-0.6));
    cairo_stroke(cr);
    Circle(cr, cx, cy + 7, 6);
    cairo_move_to(cr, cx - 3, cy + 9);
    cairo_line_to(cr, cx + 3, cy + 9);
    cairo_line_to(cr, cx + 4.5, cy + 24);
    cairo_line_to(cr, cx - 4.5, cy + 24);
    cairo_close_path(cr);
    Color(cr, Hex(0x1A1A1A, 0.9));
    cairo_fill(cr);
}

}  // namespace art
