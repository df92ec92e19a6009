/*
 * Lists the pictures the game can draw without drawing them: the result is groups of numbered
 * pieces, each holding a painter to be called later with a cairo context. BuildCatalog passes one
 * vector through the Add functions, so their call order sets the order of the groups.
 * AddTileGroups makes one group per theme and numbers the pieces alike in all of them, so a lookup
 * by piece number works whatever the theme.
 */
#include "assets/art/ArtCatalog.h"

#include "assets/art/FocusRingArt.h"

#include <cctype>
#include <string>

namespace art {

std::vector<ArtGroup> BuildCatalog() {
    std::vector<ArtGroup> groups;
    AddTileGroups(groups);
    AddIconCollections(groups);
    AddHudCollections(groups);
    AddPanelCollections(groups);
    AddMenuCollections(groups);
    return groups;
}

void AddTileGroups(std::vector<ArtGroup>& groups) {
    constexpr TileGeometry g = kTileGeometry;
    constexpr double kTileDetail = 2;
    // The painters run after this function has returned, so they capture the theme, letter and
    // numbers by value; a reference to a loop variable would dangle by then.
    for (TileTheme theme : kTileThemes) {
        ArtGroup group{TileGroupName(theme), {}};
        // Pieces added this way have no slice borders and twice the raster detail: in an atlas of
        // scale 1.5 they get 3 pixels per design unit.
        auto add = [&](int number, std::string label, double w, double h, Painter p) {
            group.pieces.push_back({number, std::move(label), w, h, {}, kTileDetail, std::move(p)});
        };
        for (const SuitInfo& s : kSuits) {
            for (int n = 1; n <= s.faces; ++n) {
                const char letter = s.letter;
                add(tilepiece::Face(letter, n), std::string(1, letter) + std::to_string(n),
                    g.faceWidth, g.faceHeight, [theme, letter, n](cairo_t* cr, PaintContext& pc) {
                        PaintTileFace(cr, pc.fonts, theme, letter, n);
                    });
            }
        }
        add(tilepiece::kBlock, "block", g.blockWidth, g.blockHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintTileBlock(cr, theme, false); });
        add(tilepiece::kBlockSelected, "block selected", g.blockWidth, g.blockHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintTileBlock(cr, theme, true); });
        add(tilepiece::kBack, "back", g.blockWidth, g.blockHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintTileBack(cr, theme); });
        add(tilepiece::kShadow, "shadow", g.shadowWidth, g.shadowHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintTileShadow(cr, theme); });
        add(tilepiece::kFind, "find", g.faceWidth, g.faceHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintFindFace(cr, theme); });
        add(tilepiece::kImmobile, "immobile", g.blockWidth, g.blockHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintImmobileBlock(cr, theme); });
        add(tilepiece::kLock, "lock", g.faceWidth, g.faceHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintTileLock(cr, theme, false); });
        // Same size as the lock, so it can be laid over it at the same offset, as the contact
        // sheet does.
        add(tilepiece::kLockShackle, "shackle", g.faceWidth, g.faceHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintTileLock(cr, theme, true); });
        add(tilepiece::kFocusRing, "focus ring", kFocusRingWidth, kFocusRingHeight,
            [theme](cairo_t* cr, PaintContext&) { PaintFocusRing(cr, theme); });
        // Drawn with the HUD, at its scale: no finer detail than the panels'.
        constexpr double kSlice = kButtonRingSlice;
        // Goes through AddPiece instead of `add`, which would give it detail 2 and no borders.
        AddPiece(group, tilepiece::kButtonFocusRing, "button focus ring", kButtonRingSize,
                 kButtonRingSize,
                 [theme](cairo_t* cr, PaintContext&) { PaintButtonFocusRing(cr, theme); },
                 {kSlice, kSlice, kSlice, kSlice});
        // The position here is added to kPartFront, so it fixes the piece numbers: front is 40,
        // back 41, and so on to shadow at 45. The contact sheet names the parts in the same order.
        static constexpr struct {
            BlockPart part;
            const char* label;
        } kParts[] = {{BlockPart::Front, "part front"},       {BlockPart::Back, "part back"},
                      {BlockPart::Immobile, "part immobile"}, {BlockPart::Plinth, "part plinth"},
                      {BlockPart::Glow, "part glow"},         {BlockPart::Shadow, "part shadow"}};
        for (int k = 0; k < 6; ++k) {
            const BlockPart part = kParts[k].part;
            add(tilepiece::kPartFront + k, kParts[k].label, BlockPartWidth(part),
                BlockPartHeight(part),
                [theme, part](cairo_t* cr, PaintContext&) { PaintBlockPart(cr, theme, part); });
        }
        // Left pieces get 10 to 15 and right ones 20 to 25; more than ten groups would run the
        // left numbers into the right ones.
        for (int k = 0; k < 6; ++k) {
            add(tilepiece::kNozniceLeft + k, "noznice L" + std::to_string(k), g.faceWidth,
                g.faceHeight,
                [theme, k](cairo_t* cr, PaintContext&) { PaintNoznice(cr, theme, k, false); });
            add(tilepiece::kNozniceRight + k, "noznice R" + std::to_string(k), g.faceWidth,
                g.faceHeight,
                [theme, k](cairo_t* cr, PaintContext&) { PaintNoznice(cr, theme, k, true); });
        }
        groups.push_back(std::move(group));
    }
}

}  // namespace art
