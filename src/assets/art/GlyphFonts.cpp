/*
 * Turns UTF-8 text into cairo paths and ink boxes by way of FreeType outlines. Open loads a role's
 * font on first use and keeps it for later calls; a font that fails is logged and its text is left
 * out. Measure and AppendPath decode, load and advance in the same way, so a box from one fits the
 * path from the other. AppendCentered relies on that: it measures, shrinks if needed, then places
 * the path by its ink.
 */
#include "assets/art/GlyphFonts.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "engine/SystemFonts.h"

namespace art {

namespace {

// Outlines are read at this many pixels per em, unhinted, then scaled to the design size.
constexpr int kOutlineEm = 1024;

// Reads the sequence length from the lead byte's high bits and joins six bits from each following
// byte: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A stray lead byte, or a sequence cut off by the end of
// the string, yields U+FFFD and moves on one byte, so the loop always ends.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 14 && i + 2 < s.size()) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 30 && i + 3 < s.size()) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                 (s[i + 3] & 0x3F);
            len = 4;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// What the outline callbacks share while one glyph is decomposed: the pen position on the
// baseline, the scale, and the last point reached, which ConicTo needs as its start. Y subtracts
// because font outlines grow upwards and cairo's y grows downwards.
struct PathSink {
    cairo_t* cr;
    double ox, oy, k;
    double lastX = 0, lastY = 0;
    double X(const FT_Vector* v) const { return ox + v->x * k; }
    double Y(const FT_Vector* v) const { return oy - v->y * k; }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<PathSink*>(user);
    // Joins up the contour before this one; at a glyph's first contour there is no current point,
    // and cairo ignores the call.
    cairo_close_path(s->cr);
    s->lastX = s->X(to);
    s->lastY = s->Y(to);
    cairo_move_to(s->cr, s->lastX, s->lastY);
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* s = static_cast<PathSink*>(user);
    s->lastX = s->X(to);
    s->lastY = s->Y(to);
    cairo_line_to(s->cr, s->lastX, s->lastY);
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* s = static_cast<PathSink*>(user);
    const double qx = s->X(control), qy = s->Y(control);
    const double x = s->X(to), y = s->Y(to);
    // Cairo has only cubic curves, so each control point goes two thirds of the way from an end
    // point to the quadratic's control. With ends at 0 and a control at 3, both land on 2.
    cairo_curve_to(s->cr, s->lastX + 2.0 / 3.0 * (qx - s->lastX),
                   s->lastY + 2.0 / 3.0 * (qy - s->lastY), x + 2.0 / 3.0 * (qx - x),
                   y + 2.0 / 3.0 * (qy - y), x, y);
    s->lastX = x;
    s->lastY = y;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* s = static_cast<PathSink*>(user);
    s->lastX = s->X(to);
    s->lastY = s->Y(to);
    cairo_curve_to(s->cr, s->X(c1), s->Y(c1), s->X(c2), s->Y(c2), s->lastX, s->lastY);
    return 0;
}

}  // namespace

// A null handle records that FreeType did not start; Open checks for it before loading a font.
struct GlyphFonts::Library {
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
    }
    ~Library() {
        if (ft != nullptr) FT_Done_FreeType(ft);
    }
};

struct GlyphFonts::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

// The paths must stand in the numeric order of FontRole, since Open uses the role's value as the
// index.
GlyphFonts::GlyphFonts()
    : GlyphFonts({FontPath(FontRole::Cjk), FontPath(FontRole::Sans), FontPath(FontRole::SansBold),
                  FontPath(FontRole::SerifBold)}) {}

GlyphFonts::GlyphFonts(std::array<std::string, 4> paths)
    : paths_(std::move(paths)), library_(std::make_unique<Library>()) {}

// Faces go before the library: FT_Done_FreeType frees any faces still open, and FT_Done_Face would
// then run on dead handles.
GlyphFonts::~GlyphFonts() {
    for (auto& f : faces_)
        f.reset();
    library_.reset();
}

// The bold fonts are looked for beside the Latin one by swapping the file name. If that name is
// not in the path, the path comes back unchanged and the bold roles use the regular font.
std::string GlyphFonts::FontPath(FontRole role) {
    auto sibling = [](const std::string& path, const std::string& from, const std::string& to) {
        std::string p = path;
        const auto at = p.rfind(from);
        if (at != std::string::npos) p.replace(at, from.size(), to);
        return p;
    };
    switch (role) {
        case FontRole::Cjk:
            return engine::SystemFonts::Cjk().path;
        case FontRole::Sans:
            return engine::SystemFonts::Latin().path;
        case FontRole::SansBold:
            return sibling(engine::SystemFonts::Latin().path, "DejaVuSans.ttf",
                           "DejaVuSans-Bold.ttf");
        case FontRole::SerifBold:
            return sibling(engine::SystemFonts::Latin().path, "DejaVuSans.ttf",
                           "DejaVuSerif-Bold.ttf");
    }
    return {};
}

GlyphFonts::Face* GlyphFonts::Open(FontRole role) {
    const auto i = static_cast<std::size_t>(role);
    if (faces_[i]) return faces_[i].get();
    if (tried_[i]) return nullptr;
    // Set before the attempt, so a font that fails is logged once and later calls return null at
    // once.
    tried_[i] = true;
    const std::string& path = paths_[i];
    if (library_->ft == nullptr) {
        engine::PlatformLog::Write("Art fonts unavailable: FreeType could not start; text on " +
                                   path + " is left out");
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    const FT_Error err = FT_New_Face(library_->ft, path.c_str(), 0, &face->face);
    if (err != 0) {
        // Keeps the Face destructor from releasing a face that was never opened.
        face->face = nullptr;
        engine::PlatformLog::Write("Art font missing: " + path +
                                   " could not be opened (FreeType error " + std::to_string(err) +
                                   "); its glyphs are left out");
        return nullptr;
    }
    FT_Set_Pixel_Sizes(face->face, 0, kOutlineEm);
    faces_[i] = std::move(face);
    return faces_[i].get();
}

InkBox GlyphFonts::Measure(FontRole role, std::string_view utf8, double size) {
    InkBox box;
    Face* f = Open(role);
    if (f == nullptr) return box;
    // FreeType measures in 64ths of a pixel at 1024 pixels per em. For size 64, k is 1/1024, so an
    // advance of one em, 65536 units, comes out as 64.
    const double k = size / kOutlineEm / 64.0;
    double pen = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        // A character the font lacks gives index 0, the font's own missing-glyph picture, which is
        // measured and drawn like any other.
        const FT_UInt index = FT_Get_Char_Index(f->face, cp);
        if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        FT_GlyphSlot g = f->face->glyph;
        if (g->format == FT_GLYPH_FORMAT_OUTLINE && g->outline.n_points > 0) {
            FT_BBox bb;
            FT_Outline_Get_BBox(&g->outline, &bb);
            const double x0 = pen + bb.xMin * k, x1 = pen + bb.xMax * k;
            // The flip swaps the ends: the highest outline point becomes the smallest y, so ink
            // above the baseline is negative.
            const double y0 = -bb.yMax * k, y1 = -bb.yMin * k;
            if (box.empty) {
                box.x0 = x0, box.x1 = x1, box.y0 = y0, box.y1 = y1;
                box.empty = false;
            } else {
                box.x0 = std::min(box.x0, x0), box.x1 = std::max(box.x1, x1);
                box.y0 = std::min(box.y0, y0), box.y1 = std::max(box.y1, y1);
            }
        }
        // Blank glyphs such as spaces leave the box alone but still move the pen.
        pen += g->advance.x * k;
    }
    box.advance = pen;
    return box;
}

void GlyphFonts::AppendPath(cairo_t* cr, FontRole role, std::string_view utf8, double x,
                            double baseline, double size) {
    Face* f = Open(role);
    if (f == nullptr) return;
    const double k = size / kOutlineEm / 64.0;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    double pen = x;
    for (char32_t cp : DecodeUtf8(utf8)) {
        const FT_UInt index = FT_Get_Char_Index(f->face, cp);
        if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        FT_GlyphSlot g = f->face->glyph;
        if (g->format == FT_GLYPH_FORMAT_OUTLINE) {
            PathSink sink{cr, pen, baseline, k};
            // Drops the current point but keeps the path so far, so glyphs add up with no line
            // between them.
            cairo_new_sub_path(cr);
            FT_Outline_Decompose(&g->outline, &funcs, &sink);
            cairo_close_path(cr);
        }
        pen += g->advance.x * k;
    }
}

InkBox GlyphFonts::AppendCentered(cairo_t* cr, FontRole role, std::string_view utf8, double cx,
                                  double cy, double size, double maxWidth, double maxHeight) {
    InkBox box = Measure(role, utf8, size);
    // No font or no ink: nothing is appended, and the box comes back empty.
    if (box.empty) return box;
    double s = size;
    // Only ever shrinks: ink 200 wide with a limit of 150 gives 0.75, so size 100 becomes 75. The
    // floor of 1e-6 avoids dividing by zero for ink without width or height.
    const double fit = std::min(
        {1.0, maxWidth / std::max(1e-6, box.Width()), maxHeight / std::max(1e-6, box.Height())});
    if (fit < 1.0) {
        s = size * fit;
        box = Measure(role, utf8, s);
    }
    // Centres the ink, not the advance or the line height. Ink from -70 to 10 has its middle at
    // -30, so the baseline lies 30 below cy.
    const double x = cx - (box.x0 + box.x1) / 2;
    const double baseline = cy - (box.y0 + box.y1) / 2;
    AppendPath(cr, role, utf8, x, baseline, s);
    // Moves the box from pen-relative to drawing coordinates, so the caller gets the place the ink
    // really takes.
    box.x0 += x, box.x1 += x, box.y0 += baseline, box.y1 += baseline;
    return box;
}

}  // namespace art
