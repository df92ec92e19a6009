#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/RenderContext.h"
#include "engine/RenderResources.h"
#include "engine/SystemFonts.h"
#include "engine/Tweens.h"

namespace engine {

namespace {

// Auto-size measures at a fixed resolution, so its result does not depend on the screen or the
// camera: this many pixels per local unit (canvas unit or world unit).
constexpr float kLayoutPixelsPerCanvasUnit = 2;
constexpr float kLayoutPixelsPerWorldUnit = 200;
// Largest pixel size text is set at; larger text is stretched from it.
constexpr int kMaxPixelSize = 512;

TextAlignment RasterAlignment(HorizontalAlignment a) {
    switch (a) {
        case HorizontalAlignment::Left:
            return TextAlignment::Left;
        case HorizontalAlignment::Right:
            return TextAlignment::Right;
        case HorizontalAlignment::Center:
            break;
    }
    return TextAlignment::Center;
}

}  // namespace

float Label::unitsPerFontUnit() const {
    const Canvas* canvas = GetComponentInParent<Canvas>();
    return canvas != nullptr && canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay
               ? 1.0f
               : kWorldUnitsPerFontUnit;
}

Rect Label::box() const {
    if (const auto* r = GetComponent<RectTransform>()) return r->rect();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

TextStyle Label::StyleAt(int pixelSize) const {
    // Looked up once: finding the files asks the file system.
    static const std::vector<FontFace> kRegular = {SystemFonts::Latin(), SystemFonts::Cjk()};
    static const std::vector<FontFace> kBold = {SystemFonts::LatinBold(), SystemFonts::Cjk()};
    TextStyle style;
    if (!fonts.empty()) {
        style.faces = fonts;
    } else if (fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic) {
        style.faces = kBold;
    } else {
        style.faces = kRegular;
    }
    style.pixelSize = std::max(1, pixelSize);
    style.lineSpacing = lineSpacing;
    return style;
}

float Label::ResolvedFontSize(TextRasterizer& measure) const {
    return ResolvedFontSize(measure, unitsPerFontUnit() >= 1);
}

float Label::ResolvedFontSize(TextRasterizer& measure, bool onCanvas) const {
    return Resolve(measure, onCanvas).size;
}

Label::Resolved Label::Resolve(TextRasterizer& measure, bool onCanvas) const {
    const Rect b = box();
    if (!autoSize || text.empty() || b.width <= 0 || b.height <= 0) return {fontSize, false};
    const float upf = onCanvas ? 1.0f : kWorldUnitsPerFontUnit;
    const float perLocal = onCanvas ? kLayoutPixelsPerCanvasUnit : kLayoutPixelsPerWorldUnit;
    const float perFont = perLocal * upf;
    const float boxW = b.width * perLocal;
    const float boxH = b.height * perLocal;
    if (fit_.measure == &measure && fit_.boxW == boxW && fit_.boxH == boxH &&
        fit_.min == fontSizeMin && fit_.max == fontSizeMax && fit_.lineSpacing == lineSpacing &&
        fit_.wordWrap == wordWrap && fit_.style == fontStyle && fit_.text == text &&
        fit_.fonts == fonts) {
        return {fit_.result, fit_.fits};
    }

    const int wrap = wordWrap ? static_cast<int>(boxW) : 0;
    auto fits = [&](float size) {
        const int px = static_cast<int>(std::lround(size * perFont));
        const TextMetrics m = measure.MeasureText(StyleAt(px), text, wrap);
        // A word cut in two reads as two words: a smaller size that keeps it whole fits better.
        return !m.wordCut && static_cast<float>(m.width) <= boxW &&
               static_cast<float>(m.height) <= boxH;
    };
    const float lo0 = std::max(0.5f, std::min(fontSizeMin, fontSizeMax));
    const float hi0 = std::max(lo0, fontSizeMax);
    float result = lo0;
    bool fitting = true;
    if (fits(hi0)) {
        result = hi0;
    } else if (!fits(lo0)) {
        fitting = false;
    } else {
        // Largest fitting size, to half a layout pixel.
        float lo = lo0, hi = hi0;
        while (hi - lo > 0.5f / perFont) {
            const float mid = (lo + hi) * 0.5f;
            (fits(mid) ? lo : hi) = mid;
        }
        result = lo;
    }
    fit_ = {&measure,    text,        fonts,    boxW,      boxH,   fontSizeMin,
            fontSizeMax, lineSpacing, wordWrap, fontStyle, result, fitting};
    return {result, fitting};
}

void Label::Draw(RenderContext& context) const {
    if (text.empty() || color.a <= 0) return;
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const float unitScale = std::fabs(scale.y);
    if (unitScale <= 1e-6f) return;
    const bool onCanvas = context.onCanvas();
    const Rect b = box();
    if (context.deferTextOutOfView() && b.width > 0 && b.height > 0) {
        // Text may run past its box; the box's own size around it is margin enough.
        const Matrix4x4 toPixels = context.view().worldToPixels * t->localToWorldMatrix();
        const float left = b.x - b.width, right = b.x + 2 * b.width;
        const float bottom = b.y - b.height, top = b.y + 2 * b.height;
        if (!context.Visible({toPixels.MultiplyPoint3x4({left, bottom, 0}),
                              toPixels.MultiplyPoint3x4({right, bottom, 0}),
                              toPixels.MultiplyPoint3x4({right, top, 0}),
                              toPixels.MultiplyPoint3x4({left, top, 0})})) {
            context.NoteDeferred();
            return;
        }
    }
    const float upf = onCanvas ? 1.0f : kWorldUnitsPerFontUnit;
    const Resolved resolved = Resolve(context.resources().rasterizer(), onCanvas);
    const float em = resolved.size * upf;
    const float pixelsPerLocal = context.view().pixelsPerUnit * unitScale;
    const int pixelSize =
        std::min(kMaxPixelSize, static_cast<int>(std::lround(em * pixelsPerLocal)));
    if (pixelSize < 1) return;
    // Local units per pixel of the picture as set.
    const float localPerPixel = em / static_cast<float>(pixelSize);

    const int wrap = wordWrap && b.width > 0 ? static_cast<int>(b.width / localPerPixel) : 0;
    const RenderResources::TextTexture texture =
        context.resources().Text(StyleAt(pixelSize), text, wrap, RasterAlignment(alignment));
    if (texture.width <= 0 || texture.height <= 0) return;

    float w = static_cast<float>(texture.width) * localPerPixel;
    float h = static_cast<float>(texture.height) * localPerPixel;
    if (resolved.fits) {
        // Glyph advances are rounded to whole pixels at the size drawn, which is not the size
        // measured: text that fits its box as measured may come out a few percent wider or
        // taller, and is drawn that much smaller instead of spilling.
        const float shrink = std::min({1.0f, b.width / w, b.height / h});
        w *= shrink;
        h *= shrink;
    }
    float x0 = b.x;
    if (alignment == HorizontalAlignment::Center) x0 = b.x + (b.width - w) * 0.5f;
    if (alignment == HorizontalAlignment::Right) x0 = b.x + b.width - w;
    float top = b.y + b.height;
    if (verticalAlignment == VerticalAlignment::Middle) top = b.y + (b.height + h) * 0.5f;
    if (verticalAlignment == VerticalAlignment::Bottom) top = b.y + h;

    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    // A shear of about 11 degrees: the top edge moves right by a fifth of the height.
    const float slant = italic ? 0.2f * h : 0.0f;
    const Matrix4x4 m = context.view().worldToPixels * t->localToWorldMatrix();
    const std::array<Vector3, 4> p = {
        m.MultiplyPoint3x4({x0 + slant, top, 0}), m.MultiplyPoint3x4({x0 + w + slant, top, 0}),
        m.MultiplyPoint3x4({x0 + w, top - h, 0}), m.MultiplyPoint3x4({x0, top - h, 0})};
    context.BeginItem(context.DepthOf(t->position()), sortingOrder);
    context.PushPixelQuad(texture.texture, BlendMode::Alpha, p,
                          {Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, ToColor32(color));
}

Tween DOColor(Label& label, Color to, float duration) {
    Label* l = &label;
    return Tweens::To(
        Tweens::On(label), [l] { return l->color; }, [l](Color c) { l->color = c; }, to, duration);
}

Tween DOFade(Label& label, float alpha, float duration) {
    Label* l = &label;
    return Tweens::ToAlpha(
        Tweens::On(label), [l] { return l->color; }, [l](Color c) { l->color = c; }, alpha,
        duration);
}

}  // namespace engine
