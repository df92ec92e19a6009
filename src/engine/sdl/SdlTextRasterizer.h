#pragma once

#include <memory>

#include "engine/TextRasterizer.h"

namespace engine {

// TextRasterizer with SDL2_ttf (shaped by HarfBuzz). Each font file (and face) is opened once and
// set to the size asked for, keeping a few sizes ready; fonts stay open while the rasterizer
// lives. Works without a window.
class SdlTextRasterizer final : public TextRasterizer {
  public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    TextMetrics MeasureText(const TextStyle& style, std::string_view utf8, int wrapWidth) override;
    Image Rasterize(const TextStyle& style, std::string_view utf8, int wrapWidth,
                    TextAlignment alignment) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
