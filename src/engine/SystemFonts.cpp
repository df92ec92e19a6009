/*
 * Picks font files by probing fixed paths in order, where the first regular file found wins;
 * nothing is cached, so every call checks the disk again.
 */
#include "engine/SystemFonts.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace engine {

namespace {

FontFace FirstExisting(std::initializer_list<const char*> candidates, int faceIndex) {
    for (const char* path : candidates) {
        // With an error code, a path that cannot be examined counts as absent instead of throwing,
        // and the search goes on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return {path, faceIndex};
    }
    // Reads the first candidate unchecked, so the list must never be empty.
    return {*candidates.begin(), faceIndex};
}

}  // namespace

FontFace SystemFonts::Latin() {
    return FirstExisting(
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
         "/usr/share/fonts/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf"},
        0);
}

FontFace SystemFonts::LatinBold() {
    return FirstExisting(
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
         "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
         "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf"},
        0);
}

FontFace SystemFonts::Cjk() {
    return FirstExisting(
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
         "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc", "/usr/share/fonts/TTF/wqy-microhei.ttc"},
        0);
}

FontFace SystemFonts::TileSymbols() {
    return FirstExisting({"/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
                          "/usr/share/fonts/noto/NotoSansSymbols2-Regular.ttf"},
                         0);
}

TextStyle SystemFonts::Default(int pixelSize) {
    TextStyle style;
    // Costs up to seven file checks per call, four for Latin and three for Cjk.
    style.faces = {Latin(), Cjk()};
    style.pixelSize = pixelSize;
    return style;
}

}  // namespace engine
