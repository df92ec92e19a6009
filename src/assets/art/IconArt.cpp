#include <cairo.h>

#include "assets/art/ArtCatalog.h"
#include "assets/art/UiPaint.h"

// Icon collections whose numbers the scenes name: award and shop tool icons, the sound and music
// switches, the medals and goal medals, and the tool buttons' pictures.

namespace art {

namespace {

using namespace ui;

struct ToolNumbers {
    int tool;
    const char* name;
    int none;   // at rest / owns none: greyed
    int owned;  // counted / owns one or more: in colour
};

// Shop order: hint, undo, lucky charm, smoke bomb, shuffle, dragon breath.
constexpr ToolNumbers kToolIcons[] = {{kHint, "hint", 29, 23},       {kUndo, "undo", 26, 20},
                                      {kLuck, "luck", 31, 25},       {kSmoke, "smoke", 56, 55},
                                      {kShuffle, "shuffle", 27, 21}, {kDragon, "dragon", 30, 54}};

void AddToolIcons(ArtGroup& g) {
    for (const ToolNumbers& t : kToolIcons) {
        for (bool owned : {false, true}) {
            const int tool = t.tool;
            AddPiece(g, owned ? t.owned : t.none, std::string(t.name) + (owned ? "" : " grey"), 110,
                     110, [tool, owned](cairo_t* cr, PaintContext&) {
                         ToolPicture(cr, tool, owned, 55, 55, 100);
                     });
        }
    }
}

void AddSwitches(ArtGroup& g) {
    struct S {
        int number;
        Glyph glyph;
        bool on;
        const char* label;
    };
    for (const S& s :
         {S{21, Glyph::SoundOn, true, "sound on"}, S{22, Glyph::SoundOff, false, "sound off"},
          S{16, Glyph::MusicOn, true, "music on"}, S{17, Glyph::MusicOff, false, "music off"}}) {
        AddPiece(g, s.number, s.label, 110, 110, [s](cairo_t* cr, PaintContext&) {
            RoundButton(cr, 55, 53, 50, s.on ? kJade : kGrey);
            GlyphIcon(cr, s.glyph, 55, 53, 54, Hex(0xFFFFFF));
        });
    }
}

}  // namespace

void AddIconCollections(std::vector<ArtGroup>& groups) {
    {
        // Level-complete award icons: at rest greyed, counted in colour.
        ArtGroup g{"game.awards", {}};
        AddPiece(g, 47, "coins grey", 110, 110,
                 [](cairo_t* cr, PaintContext&) { CoinPile(cr, 55, 55, 100, false); });
        AddPiece(g, 46, "coins", 110, 110,
                 [](cairo_t* cr, PaintContext&) { CoinPile(cr, 55, 55, 100, true); });
        AddToolIcons(g);
        groups.push_back(std::move(g));
    }
    {
        // Shop icons of the level prompt: greyed while the player owns none.
        ArtGroup g{"menu.tools", {}};
        AddToolIcons(g);
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"game.switches", {}};
        AddSwitches(g);
        groups.push_back(std::move(g));
    }
    {
        ArtGroup g{"menu.switches", {}};
        AddSwitches(g);
        groups.push_back(std::move(g));
    }
    {
        // Level button medals: 47 - medal.
        ArtGroup g{"menu.medals", {}};
        for (int medal = 0; medal <= 3; ++medal) {
            static constexpr const char* kNames[] = {"no medal", "bronze", "silver", "gold"};
            AddPiece(g, 47 - medal, kNames[medal], 90, 90,
                     [medal](cairo_t* cr, PaintContext&) { Medal(cr, 45, 45, 40, medal, false); });
        }
        groups.push_back(std::move(g));
    }
    {
        // The prompt's goal medal: the medal to win next, or gold with a crown for the best time.
        ArtGroup g{"menu.goal", {}};
        struct G {
            int number, medal;
            const char* label;
        };
        for (const G& m : {G{6, 1, "bronze goal"}, G{13, 2, "silver goal"}, G{14, 3, "gold goal"},
                           G{15, 3, "best time"}}) {
            const bool best = m.number == 15;
            AddPiece(g, m.number, m.label, 150, 170, [m, best](cairo_t* cr, PaintContext&) {
                if (best) {
                    // A laurel of stars and a crown mark the best time.
                    paint::Glow(cr, 75, 80, 74, Hex(0xFFE58A, 0.8));
                    cairo_move_to(cr, 47, 36);
                    cairo_line_to(cr, 55, 12);
                    cairo_line_to(cr, 66, 28);
                    cairo_line_to(cr, 75, 6);
                    cairo_line_to(cr, 84, 28);
                    cairo_line_to(cr, 95, 12);
                    cairo_line_to(cr, 103, 36);
                    cairo_close_path(cr);
                    paint::FillStroke(cr, kGold, kGoldDark, 2.5);
                }
                Medal(cr, 75, best ? 84 : 72, 52, m.medal, true);
                if (!best) {
                    // A target mark: this is the medal to aim for.
                    paint::Circle(cr, 122, 26, 20);
                    paint::FillStroke(cr, kPaper, kInk, 2.5);
                    GlyphIcon(cr, Glyph::Target, 122, 26, 34, kInk);
                }
            });
        }
        groups.push_back(std::move(g));
    }
    {
        // Tool button pictures by tool id: id + 1 usable, id + 11 greyed.
        ArtGroup g{"game.tools", {}};
        static constexpr const char* kNames[] = {"undo",   "shuffle", "hint",
                                                 "dragon", "smoke",   "luck"};
        for (int id = 0; id < 6; ++id) {
            for (bool usable : {true, false}) {
                AddPiece(g, id + (usable ? 1 : 11),
                         std::string(kNames[id]) + (usable ? "" : " grey"), 120, 120,
                         [id, usable](cairo_t* cr, PaintContext&) {
                             ToolPicture(cr, id, usable, 60, 60, 104);
                         });
            }
        }
        groups.push_back(std::move(g));
    }
}

}  // namespace art
