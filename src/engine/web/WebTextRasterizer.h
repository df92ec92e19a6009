#pragma once

#include <string>

#include "engine/TextRasterizer.h"

namespace engine {

// Text set by the browser's own fonts, through a 2D canvas. The style's faces become a CSS
// font list in the same order (known font files by their family names, then the browser's
// sans-serif), and the browser takes each character from the first font that has it, as the
// native rasterizer does with its faces. Nothing to download: the page stays light, a phone
// shows its own fonts for every language, and a desktop browser with the same fonts installed
// draws what the native program draws.
class WebTextRasterizer final : public TextRasterizer {
  public:
    TextMetrics MeasureText(const TextStyle& style, std::string_view utf8, int wrapWidth) override;
    Image Rasterize(const TextStyle& style, std::string_view utf8, int wrapWidth,
                    TextAlignment alignment) override;

    // The CSS font of a style, as the canvas is given it.
    static std::string CssFont(const TextStyle& style);
    // The CSS family (and weight) of a font file.
    struct Family {
        std::string name;
        bool bold = false;
    };
    static Family FamilyOf(const FontFace& face);
};

}  // namespace engine
