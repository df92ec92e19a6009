#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/Tween.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };
enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// A text label, in world space (sprite scenes) or on a canvas. The text is set in its box: the
// object's RectTransform rectangle when it has one, else `size` around `pivot`. Sizes are in
// font units: canvas units on a canvas, a tenth of a world unit in the world (a label of size
// 10 has a one-unit em). With autoSize the text is set at the largest size from fontSizeMin to
// fontSizeMax at which it fits its box (wrapped when wordWrap), and at fontSizeMin when none
// fits; a label without a box is set at fontSize. "\n" always breaks a line.
class Label final : public Cloneable<Label, Renderer> {
  public:
    static constexpr float kWorldUnitsPerFontUnit = 0.1f;

    std::string text;
    FontStyle fontStyle = FontStyle::Normal;
    float fontSize = 36;
    bool autoSize = false;
    float fontSizeMin = 10;
    float fontSizeMax = 72;
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wordWrap = true;
    Color color = Color::white();
    float lineSpacing = 1;
    // The box without a RectTransform, in local units (0: no box).
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
    // Faces in order of preference; empty: the system's Latin face, then its CJK face.
    std::vector<FontFace> fonts;

    void SetText(std::string value) { text = std::move(value); }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Local units per font unit: 1 on a canvas, kWorldUnitsPerFontUnit in the world.
    float unitsPerFontUnit() const;
    // The box in local units; zero size when there is none.
    Rect box() const;
    // The size the text is set at (see above), measured through `measure`. `onCanvas` tells
    // which units apply (see unitsPerFontUnit), for callers that know it already.
    float ResolvedFontSize(TextRasterizer& measure) const;
    float ResolvedFontSize(TextRasterizer& measure, bool onCanvas) const;
    // The text style at `pixelSize` pixels with the label's faces and style.
    TextStyle StyleAt(int pixelSize) const;

    void Draw(RenderContext& context) const override;

  private:
    struct Resolved {
        float size = 0;
        // Auto-sized and fitting its box at that size, as measured at the layout resolution.
        bool fits = false;
    };
    Resolved Resolve(TextRasterizer& measure, bool onCanvas) const;

    // What the last auto-size result was measured for, and by which rasterizer: another one
    // (a headless one beside the real one) measures other widths.
    struct Fit {
        const TextRasterizer* measure = nullptr;
        std::string text;
        std::vector<FontFace> fonts;
        float boxW = -1, boxH = -1, min = 0, max = 0, lineSpacing = 0;
        bool wordWrap = false;
        FontStyle style = FontStyle::Normal;
        float result = 0;
        bool fits = false;
    };
    mutable Fit fit_;
};

// Label tweens; they die with the label and have it as target.
Tween DOColor(Label& label, Color to, float duration);
Tween DOFade(Label& label, float alpha, float duration);

}  // namespace engine
