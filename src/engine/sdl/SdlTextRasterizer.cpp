#include "engine/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/PlatformLog.h"
#include "engine/TextLayout.h"

namespace engine {

namespace {

// A style's faces opened at its size; faces that failed to open are left out.
class OpenStyle final : public TextMeasure {
  public:
    std::vector<TTF_Font*> fonts;

    int FaceCount() const override { return static_cast<int>(fonts.size()); }
    bool HasGlyph(int face, char32_t c) const override {
        return TTF_GlyphIsProvided32(fonts[static_cast<std::size_t>(face)], c) != 0;
    }
    int Width(int face, std::string_view utf8) const override {
        int w = 0, h = 0;
        const std::string text(utf8);
        if (TTF_SizeUTF8(fonts[static_cast<std::size_t>(face)], text.c_str(), &w, &h) != 0)
            return 0;
        return w;
    }

    int LineHeight(float spacing) const {
        int skip = 0;
        for (TTF_Font* f : fonts)
            skip = std::max(skip, TTF_FontLineSkip(f));
        return std::max(1, static_cast<int>(std::lround(skip * spacing)));
    }
    int Ascent() const {
        int a = 0;
        for (TTF_Font* f : fonts)
            a = std::max(a, TTF_FontAscent(f));
        return a;
    }
};

// Lays `glyphs` (ARGB8888 coverage) over the white canvas at (x, y): alpha "over" alpha.
void Composite(Image& canvas, SDL_Surface* glyphs, int x, int y) {
    SDL_Surface* s = glyphs;
    SDL_Surface* converted = nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (converted == nullptr) return;
        s = converted;
    }
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= canvas.height) continue;
        const auto* src = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(row) * s->pitch);
        for (int col = 0; col < s->w; ++col) {
            const int cx = x + col;
            if (cx < 0 || cx >= canvas.width) continue;
            const unsigned a = src[col] >> 24;
            if (a == 0) continue;
            std::uint8_t& dst =
                canvas.rgba[(static_cast<std::size_t>(cy) * static_cast<std::size_t>(canvas.width) +
                             static_cast<std::size_t>(cx)) *
                                4 +
                            3];
            dst = static_cast<std::uint8_t>(a + (dst * (255 - a) + 127) / 255);
        }
    }
    SDL_UnlockSurface(s);
    if (converted != nullptr) SDL_FreeSurface(converted);
}

}  // namespace

// Sizes tried while fitting a label to its box would pile up fonts; past this many open fonts
// the cache starts over.
constexpr std::size_t kMaxOpenFonts = 48;

struct SdlTextRasterizer::Impl {
    bool ready = false;
    // nullptr marks a font that failed to open, so it is reported once only.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;

    TTF_Font* Font(const FontFace& face, int size) {
        const auto key = std::make_tuple(face.path, face.faceIndex, size);
        const auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), size, face.faceIndex);
        if (font == nullptr) {
            const bool reported = std::any_of(fonts.begin(), fonts.end(), [&](const auto& kv) {
                return std::get<0>(kv.first) == face.path &&
                       std::get<1>(kv.first) == face.faceIndex && kv.second == nullptr;
            });
            if (!reported) {
                PlatformLog::Write("Font file " + face.path + " (face " +
                                   std::to_string(face.faceIndex) +
                                   ") cannot be opened: " + TTF_GetError());
            }
        }
        fonts.emplace(key, font);
        return font;
    }

    // Keeps the failures, so they stay reported once.
    void CloseOpenFonts() {
        for (auto it = fonts.begin(); it != fonts.end();) {
            if (it->second != nullptr) {
                TTF_CloseFont(it->second);
                it = fonts.erase(it);
            } else {
                ++it;
            }
        }
    }

    OpenStyle Open(const TextStyle& style) {
        OpenStyle open;
        if (!ready || style.pixelSize <= 0) return open;
        // Only here, before any face of the style is taken: closing fonts later would pull
        // them from under the faces already opened.
        if (fonts.size() + style.faces.size() > kMaxOpenFonts) CloseOpenFonts();
        for (const FontFace& face : style.faces) {
            if (TTF_Font* f = Font(face, style.pixelSize)) open.fonts.push_back(f);
        }
        return open;
    }
};

SdlTextRasterizer::SdlTextRasterizer() : impl_(std::make_unique<Impl>()) {
    impl_->ready = TTF_Init() == 0;
    if (!impl_->ready) PlatformLog::Write(std::string("Text unavailable: ") + TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, font] : impl_->fonts) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    if (impl_->ready) TTF_Quit();
}

TextMetrics SdlTextRasterizer::MeasureText(const TextStyle& style, std::string_view utf8,
                                           int wrapWidth) {
    TextMetrics m;
    const OpenStyle open = impl_->Open(style);
    if (open.fonts.empty()) return m;
    const std::vector<TextLine> lines = LayoutText(utf8, wrapWidth, open);
    m.lineHeight = open.LineHeight(style.lineSpacing);
    m.lineCount = static_cast<int>(lines.size());
    m.height = m.lineCount * m.lineHeight;
    for (const TextLine& line : lines)
        m.width = std::max(m.width, line.width);
    return m;
}

Image SdlTextRasterizer::Rasterize(const TextStyle& style, std::string_view utf8, int wrapWidth,
                                   TextAlignment alignment) {
    const OpenStyle open = impl_->Open(style);
    if (open.fonts.empty()) return {};
    const std::vector<TextLine> lines = LayoutText(utf8, wrapWidth, open);
    int width = 0;
    for (const TextLine& line : lines)
        width = std::max(width, line.width);
    const int lineHeight = open.LineHeight(style.lineSpacing);
    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (width <= 0 || height <= 0) return {};

    // White everywhere, so linear filtering at glyph edges never pulls in a dark fringe.
    Image canvas(width, height, {255, 255, 255, 0});
    const int ascent = open.Ascent();
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        int x0 = 0;
        if (alignment == TextAlignment::Center) x0 = (width - line.width) / 2;
        if (alignment == TextAlignment::Right) x0 = width - line.width;
        const int top = static_cast<int>(i) * lineHeight;
        for (const TextRun& run : line.runs) {
            TTF_Font* font = open.fonts[static_cast<std::size_t>(run.face)];
            const std::string text(utf8.substr(run.begin, run.end - run.begin));
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), white);
            if (glyphs == nullptr) continue;  // only spaces, or nothing drawable
            Composite(canvas, glyphs, x0 + run.x, top + ascent - TTF_FontAscent(font));
            SDL_FreeSurface(glyphs);
        }
    }
    return canvas;
}

}  // namespace engine
