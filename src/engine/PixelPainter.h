#pragma once

#include <string_view>

#include "engine/Image.h"
#include "engine/Math.h"

namespace engine {

// Small drawing operations on an Image for procedurally made art (placeholder sprites, tile
// blocks, particles): anti-aliased rounded rectangles and discs, gradients, and a blocky 5x7
// font for numbers and a few capital letters, so pictures can be labelled without any font
// file. Colours blend over what is there (straight alpha).
class PixelPainter {
  public:
    explicit PixelPainter(Image& image) : image_(image) {}

    // Blends `c` with extra coverage `coverage` (0..1) over the pixel.
    void Blend(int x, int y, Color c, float coverage = 1);

    // A rectangle with rounded corners; coverage is anti-aliased over one pixel at the edge.
    // `inset` shrinks it on every side. The colour may vary through `shade` (0..1 from top to
    // bottom multiplies the colour between topShade and bottomShade).
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c,
                         float topShade = 1, float bottomShade = 1);
    // Only the outline band of the given width.
    void StrokeRoundedRect(float x, float y, float w, float h, float radius, float width, Color c);
    void FillDisc(float cx, float cy, float radius, Color c);
    // A disc whose alpha falls off smoothly from the centre to the radius.
    void SoftDisc(float cx, float cy, float radius, Color c);

    // Text in the blocky font: digits, space, '-', and the letters A-Z. `scale` pixels per font
    // dot; (x, y) is the top-left corner. Unknown characters leave a gap.
    void DrawBlockText(std::string_view text, int x, int y, int scale, Color c);
    // Width in pixels of DrawBlockText's output.
    static int BlockTextWidth(std::string_view text, int scale);
    static int BlockTextHeight(int scale) { return 7 * scale; }
    // Centred in the image.
    void DrawBlockTextCentred(std::string_view text, float cx, float cy, int scale, Color c);

    // Signed distance from (px, py) to a rounded rectangle (negative inside).
    static float RoundedRectDistance(float px, float py, float x, float y, float w, float h,
                                     float radius);

  private:
    Image& image_;
};

}  // namespace engine
