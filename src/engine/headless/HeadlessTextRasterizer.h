#pragma once

#include <set>
#include <string>

#include "engine/TextRasterizer.h"

namespace engine {

// Text metrics without fonts, the same on every machine: each character advances 0.6 of the
// pixel size (CJK characters a whole pixel size), lines are 1.25 pixel sizes apart. Lines break
// by the same rules as the real backend. Font files that do not exist are reported once each,
// as the real backend does, so missing content shows up in headless runs too.
class HeadlessTextRasterizer final : public TextRasterizer {
  public:
    TextMetrics MeasureText(const TextStyle& style, std::string_view utf8, int wrapWidth) override;
    // A transparent white picture of the measured size.
    Image Rasterize(const TextStyle& style, std::string_view utf8, int wrapWidth,
                    TextAlignment alignment) override;

    static int Advance(char32_t codePoint, int pixelSize);
    static int LineHeight(const TextStyle& style);

    int RasterizeCount() const { return rasterized_; }
    const std::string& LastText() const { return lastText_; }

  private:
    void CheckFaces(const TextStyle& style);

    std::set<std::string> reported_;
    int rasterized_ = 0;
    std::string lastText_;
};

}  // namespace engine
