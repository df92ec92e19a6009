#pragma once

#include "engine/TextRasterizer.h"

namespace engine {

// The fonts text is set in, looked up among the fonts installed with the system (Debian's
// fonts-dejavu-core, fonts-wqy-microhei, fonts-noto-core). When a font is missing, its usual
// path is returned anyway, so the rasterizer's message names the file that is missing.
class SystemFonts {
  public:
    // DejaVu Sans: Latin with the accents of German, French, Spanish, Portuguese, Italian.
    static FontFace Latin();
    // DejaVu Sans Bold, for bold labels.
    static FontFace LatinBold();
    // WenQuanYi Micro Hei, face 0: Chinese characters (and Latin).
    static FontFace Cjk();
    // Noto Sans Symbols 2: the Unicode mahjong tile block U+1F000..U+1F02B.
    static FontFace TileSymbols();
    // Latin first, then CJK for the characters Latin lacks.
    static TextStyle Default(int pixelSize);
};

}  // namespace engine
