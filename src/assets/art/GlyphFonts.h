#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace art {

// The fonts the painters take glyph outlines from.
enum class FontRole {
    Cjk,       // WenQuanYi Micro Hei, face 0: the tile characters
    Sans,      // DejaVu Sans
    SansBold,  // DejaVu Sans Bold: numbers and captions
    SerifBold  // DejaVu Serif Bold: the classic tiles' index numbers
};

// Ink box of a piece of text, in design units, relative to its origin on the baseline
// (y grows downwards, so glyphs above the baseline have negative y).
struct InkBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double advance = 0;
    bool empty = true;
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
};

// Glyph outlines from Debian's font files, read with FreeType and turned into cairo paths, so a
// painter can fill, stroke and shade text like any other shape. A font that cannot be opened is
// reported once in the platform log, naming the file; its text is then left out.
class GlyphFonts {
  public:
    GlyphFonts();
    // Reads the roles' fonts from these files instead (in FontRole order).
    explicit GlyphFonts(std::array<std::string, 4> paths);
    ~GlyphFonts();
    GlyphFonts(const GlyphFonts&) = delete;
    GlyphFonts& operator=(const GlyphFonts&) = delete;

    // The font file a role reads.
    static std::string FontPath(FontRole role);

    InkBox Measure(FontRole role, std::string_view utf8, double size);
    // Appends the outlines of the text to the current path, origin at (x, baseline).
    void AppendPath(cairo_t* cr, FontRole role, std::string_view utf8, double x, double baseline,
                    double size);
    // Appends the text so that its ink box is centred on (cx, cy) and fits maxWidth x maxHeight
    // (the size shrinks to fit, never grows past `size`). Returns the ink box as placed.
    InkBox AppendCentered(cairo_t* cr, FontRole role, std::string_view utf8, double cx, double cy,
                          double size, double maxWidth = 1e9, double maxHeight = 1e9);

  private:
    struct Face;
    Face* Open(FontRole role);

    std::array<std::string, 4> paths_;
    struct Library;
    std::unique_ptr<Library> library_;
    std::array<std::unique_ptr<Face>, 4> faces_;
    std::array<bool, 4> tried_{};
};

}  // namespace art
