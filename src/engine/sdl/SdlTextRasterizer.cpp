#include "engine/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/PlatformLog.h"
#include "engine/TextLayout.h"

namespace engine {

namespace {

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

// One font file (and face) opened once. SDL_ttf sets one size per open font, and a size change
// drops the glyphs it has cached, so a few instances stay open at the sizes used last: fitting a
// label measures at one size and draws at another, and each keeps its glyphs.
class FontFile {
  public:
    static constexpr std::size_t kInstances = 3;

    FontFile(const FontFace& face, TTF_Font* first, int size) : face_(face) {
        instances_.push_back({first, size, ++clock_});
    }
    ~FontFile() {
        for (const Instance& i : instances_)
            TTF_CloseFont(i.font);
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // Any instance: which characters a face has does not depend on the size.
    TTF_Font* AnySize() const { return instances_.front().font; }

    // The font at `size`; valid until the next call.
    TTF_Font* At(int size) {
        Instance* oldest = &instances_.front();
        for (Instance& i : instances_) {
            if (i.size == size) {
                i.used = ++clock_;
                return i.font;
            }
            if (i.used < oldest->used) oldest = &i;
        }
        if (instances_.size() < kInstances) {
            // Opening costs more than a size change, but keeps the other sizes' glyphs.
            if (TTF_Font* font = TTF_OpenFontIndex(face_.path.c_str(), size, face_.faceIndex)) {
                instances_.push_back({font, size, ++clock_});
                return font;
            }
        }
        if (TTF_SetFontSize(oldest->font, size) == 0) oldest->size = size;
        oldest->used = ++clock_;
        return oldest->font;
    }

    struct Metrics {
        int ascent = 0;
        int lineSkip = 0;
    };
    // Remembered per size, so that a face no character of a text uses is not set to its size
    // only for its line height.
    Metrics MetricsAt(int size) {
        if (const auto it = metrics_.find(size); it != metrics_.end()) return it->second;
        TTF_Font* font = At(size);
        const Metrics m{TTF_FontAscent(font), TTF_FontLineSkip(font)};
        return metrics_.emplace(size, m).first->second;
    }

  private:
    struct Instance {
        TTF_Font* font = nullptr;
        int size = 0;
        std::uint64_t used = 0;
    };
    FontFace face_;
    std::vector<Instance> instances_;
    std::map<int, Metrics> metrics_;
    std::uint64_t clock_ = 0;
};

// A style's faces that could be opened, set at its size as each is used.
class OpenStyle final : public TextMeasure {
  public:
    std::vector<FontFile*> files;
    int size = 0;

    int FaceCount() const override { return static_cast<int>(files.size()); }
    bool HasGlyph(int face, char32_t c) const override {
        return TTF_GlyphIsProvided32(files[static_cast<std::size_t>(face)]->AnySize(), c) != 0;
    }
    int Width(int face, std::string_view utf8) const override {
        int w = 0, h = 0;
        const std::string text(utf8);
        if (TTF_SizeUTF8(Font(face), text.c_str(), &w, &h) != 0) return 0;
        return w;
    }
    TTF_Font* Font(int face) const { return files[static_cast<std::size_t>(face)]->At(size); }
    int Ascent(int face) const {
        return files[static_cast<std::size_t>(face)]->MetricsAt(size).ascent;
    }

    int LineHeight(float spacing) const {
        int skip = 0;
        for (FontFile* f : files)
            skip = std::max(skip, f->MetricsAt(size).lineSkip);
        return std::max(1, static_cast<int>(std::lround(skip * spacing)));
    }
    int Ascent() const {
        int a = 0;
        for (FontFile* f : files)
            a = std::max(a, f->MetricsAt(size).ascent);
        return a;
    }
};

}  // namespace

struct SdlTextRasterizer::Impl {
    bool ready = false;
    // nullptr marks a file that failed to open, so it is reported once only.
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>> files;

    FontFile* File(const FontFace& face, int size) {
        const auto key = std::make_pair(face.path, face.faceIndex);
        if (const auto it = files.find(key); it != files.end()) return it->second.get();
        TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), size, face.faceIndex);
        if (font == nullptr) {
            PlatformLog::Write("Font file " + face.path + " (face " +
                               std::to_string(face.faceIndex) +
                               ") cannot be opened: " + TTF_GetError());
            files.emplace(key, nullptr);
            return nullptr;
        }
        return files.emplace(key, std::make_unique<FontFile>(face, font, size)).first->second.get();
    }

    OpenStyle Open(const TextStyle& style) {
        OpenStyle open;
        if (!ready || style.pixelSize <= 0) return open;
        open.size = style.pixelSize;
        for (const FontFace& face : style.faces) {
            if (FontFile* f = File(face, style.pixelSize)) open.files.push_back(f);
        }
        return open;
    }
};

SdlTextRasterizer::SdlTextRasterizer() : impl_(std::make_unique<Impl>()) {
    impl_->ready = TTF_Init() == 0;
    if (!impl_->ready) PlatformLog::Write(std::string("Text unavailable: ") + TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    impl_->files.clear();
    if (impl_->ready) TTF_Quit();
}

TextMetrics SdlTextRasterizer::MeasureText(const TextStyle& style, std::string_view utf8,
                                           int wrapWidth) {
    const OpenStyle open = impl_->Open(style);
    if (open.files.empty()) return {};
    return MetricsOfLines(LayoutText(utf8, wrapWidth, open), open.LineHeight(style.lineSpacing));
}

Image SdlTextRasterizer::Rasterize(const TextStyle& style, std::string_view utf8, int wrapWidth,
                                   TextAlignment alignment) {
    const OpenStyle open = impl_->Open(style);
    if (open.files.empty()) return {};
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
            const std::string text(utf8.substr(run.begin, run.end - run.begin));
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(open.Font(run.face), text.c_str(), white);
            if (glyphs == nullptr) continue;  // only spaces, or nothing drawable
            Composite(canvas, glyphs, x0 + run.x, top + ascent - open.Ascent(run.face));
            SDL_FreeSurface(glyphs);
        }
    }
    return canvas;
}

}  // namespace engine
