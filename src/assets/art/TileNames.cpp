#include <cctype>
#include <initializer_list>
#include <string>

#include "assets/art/ArtBook.h"
#include "assets/art/ArtCatalog.h"
#include "assets/art/Paint.h"
#include "assets/art/TileArt.h"
#include "assets/art/TileInk.h"
#include "base/SceneIndex.h"

// What the game asks of the art besides pictures: theme and group names, the groups each scene
// shows, the faces' numbering and colours. Apart from the painters, so that code which only shows
// drawn atlases (the web build) needs no cairo.

namespace art {

Rgb Rgb::Lighter(double amount) const {
    if (amount >= 0) return Mix({1, 1, 1, a}, amount);
    return Mix({0, 0, 0, a}, -amount);
}

Rgb Rgb::Mix(const Rgb& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

std::string_view ThemeName(TileTheme theme) {
    return theme == TileTheme::Classic ? "classic" : "lacquer";
}

int SuitFaceCount(char letter) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const SuitInfo& s : kSuits) {
        if (s.letter == up) return s.faces;
    }
    return 0;
}

int tilepiece::Face(char suit, int number) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(suit)));
    int block = 1;
    for (const SuitInfo& s : kSuits) {
        if (s.letter == up) return (number >= 1 && number <= s.faces) ? block * 100 + number : 0;
        ++block;
    }
    return 0;
}

std::string TileGroupName(TileTheme theme) {
    return "tiles." + std::string(ThemeName(theme));
}

SideColours TileSideColours(TileTheme theme) {
    // The same layers Body paints: ivory over jade, navy with its gold-brown edge over lacquer.
    const TileInk& ink = InkOf(theme);
    const Rgb face = theme == TileTheme::Classic
                         ? ink.sideLight.Mix(ink.sideDark, 0.5)
                         : ink.faceEdge.Mix(ink.faceEdge.Lighter(-0.4), 0.5);
    const Rgb back = theme == TileTheme::Classic ? ink.backLight.Mix(ink.backDark, 0.5)
                                                 : ink.sideLight.Mix(ink.sideDark, 0.5);
    return {{face.r, face.g, face.b}, {back.r, back.g, back.b}};
}

std::vector<std::string> ArtBook::GroupsForScene(int scene, TileTheme theme) {
    std::vector<std::string> groups = {"ui.overlay"};
    const auto add = [&](std::initializer_list<const char*> names) {
        groups.insert(groups.end(), names.begin(), names.end());
    };
    switch (scene) {
        case kLoadingSceneIndex:
            // The scene-change overlay's particles live from the loading scene on.
            add({"ui.loading", "ui.particles"});
            break;
        case kMenuSceneIndex:
            add({"ui.panels", "ui.buttons", "ui.particles", "ui.lesson", "menu.home", "menu.map",
                 "menu.level", "menu.prompt", "menu.tools", "menu.switches", "menu.medals",
                 "menu.goal"});
            break;
        case kGameSceneIndex:
            groups.push_back(TileGroupName(theme));
            add({"ui.panels", "ui.buttons", "ui.particles", "ui.lesson", "game.board", "game.hud",
                 "game.tools", "game.timebar", "game.awards", "game.switches"});
            break;
        default:
            break;
    }
    return groups;
}

}  // namespace art
