/*
 * Draws a labelled overview picture of the tile themes and sprite collections held by an ArtBook.
 * The work runs in three stages: pictures are gathered into sections of cells, the cells are
 * flowed into rows to find their places and the sheet's height, and then the sheet is drawn. Cells
 * refer to images by plain pointer and placed cells refer to the sections, so both must stay alive
 * and unmoved until the drawing ends. Tile cells are stacked from shadow, block and face layers,
 * while collection pictures stand alone on a checkerboard.
 */
#include "assets/art/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/art/ArtBook.h"
#include "assets/art/Canvas.h"
#include "assets/art/GlyphFonts.h"
#include "assets/art/Paint.h"

namespace art {

namespace {

// All of these are in sheet pixels. The width is fixed and the height grows with the content.
constexpr int kSheetWidth = 2400;
constexpr int kMargin = 16;
// Height kept below a picture for its caption, whose baseline lies 14 pixels down.
constexpr int kLabel = 18;
constexpr int kMaxCellWidth = 560;
constexpr int kMinCellWidth = 110;
constexpr int kMaxCellHeight = 340;

// A cairo surface over a copy of an image (premultiplied for drawing).
class Surface {
  public:
    // The surface is at least 1 by 1, so an empty image gives a blank surface instead of one
    // without pixels.
    explicit Surface(const engine::Image& image) {
        s_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, image.width),
                                        std::max(1, image.height));
        cairo_surface_flush(s_);
        if (!image.Empty()) {
            ImageToArgb32(image, cairo_image_surface_get_data(s_),
                          cairo_image_surface_get_stride(s_));
        }
        // The pixels were written behind cairo's back, so it must be told before it draws from
        // them.
        cairo_surface_mark_dirty(s_);
    }
    ~Surface() { cairo_surface_destroy(s_); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    cairo_surface_t* get() const { return s_; }

  private:
    cairo_surface_t* s_ = nullptr;
};

// One captioned picture, made of layers painted from first to last. `layers` and `offsets` are
// matched by index and must have the same length; offsets are in unscaled picture pixels. The cell
// does not own its images.
struct Cell {
    std::string label;
    int width = 0, height = 0;                 // picture area
    std::vector<const engine::Image*> layers;  // drawn on top of each other at (offsets)
    std::vector<std::pair<double, double>> offsets;
    // Puts a checkerboard behind the picture so that transparent areas can be seen.
    bool checker = false;
};

struct Section {
    std::string title;
    std::vector<Cell> cells;
};

struct Layout {
    int x, y;
};

// Squares of 10 pixels, counted from the picture's corner. The clip cuts off the last row and
// column where the size is not a multiple of 10, and the save and restore keep that clip from
// affecting later drawing.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 10 < h; ++j) {
        for (int i = 0; i * 10 < w; ++i) {
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            paint::Color(cr, (i + j) % 2 ? Hex(0xB8B8B8) : Hex(0x8E8E8E));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace

engine::Image RenderContactSheet(ArtBook& book, std::string_view only) {
    // Matches any part of a group's name; an empty filter takes all groups.
    const auto wanted = [only](std::string_view name) {
        return only.empty() || name.find(only) != std::string_view::npos;
    };
    // Everything the cells show is kept alive here.
    std::vector<std::unique_ptr<engine::Image>> keep;
    // Each image has its own allocation, so the pointers handed out stay valid while `keep` grows.
    auto hold = [&](engine::Image img) {
        keep.push_back(std::make_unique<engine::Image>(std::move(img)));
        return keep.back().get();
    };
    std::vector<Section> sections;
    // Pixels per design unit of the tile pictures, measured from the Classic block even when the
    // filter leaves that theme out. It turns the design position of the face into a pixel offset
    // and is used for all themes.
    const double tileScale = [&] {
        const engine::Image block = book.TileBlock(TileTheme::Classic);
        return block.width / kTileGeometry.blockWidth;
    }();
    const double fx = kTileGeometry.faceX * tileScale, fy = kTileGeometry.faceY * tileScale;

    for (TileTheme theme : kTileThemes) {
        if (!wanted(TileGroupName(theme))) continue;
        Section faces{"Tiles: " + std::string(ThemeName(theme)) + " theme", {}};
        const engine::Image* block = hold(book.TileBlock(theme));
        const engine::Image* shadow = hold(book.TileShadow(theme));
        // Builds a cell the size of the shadow picture, with shadow and block at its corner and
        // `top`, if given, moved to the face's place.
        auto onBlock = [&](std::string label, const engine::Image* top) {
            Cell c{
                std::move(label), shadow->width, shadow->height, {shadow, block}, {{0, 0}, {0, 0}}};
            if (top != nullptr) {
                c.layers.push_back(top);
                c.offsets.push_back({fx, fy});
            }
            faces.cells.push_back(std::move(c));
        };
        for (const SuitInfo& s : kSuits) {
            for (int n = 1; n <= s.faces; ++n) {
                onBlock(std::string(1, s.letter) + std::to_string(n),
                        hold(book.TileFace(theme, s.letter, n)));
            }
        }
        onBlock("find", hold(book.FindFace(theme)));
        // Both sides are laid over one block, so a group is seen as it lies on a tile.
        for (int g = 0; g < 6; ++g) {
            Cell c{"noznice " + std::to_string(g),
                   shadow->width,
                   shadow->height,
                   {shadow, block, hold(book.Noznice(theme, g, false)),
                    hold(book.Noznice(theme, g, true))},
                   {{0, 0}, {0, 0}, {fx, fy}, {fx, fy}}};
            faces.cells.push_back(std::move(c));
        }
        const Atlas* atlas = book.GroupAtlas(TileGroupName(theme));
        onBlock("lock", hold(atlas->Extract(tilepiece::kLock)));
        // Adds to the lock cell pushed just before, so nothing may be pushed between the two.
        faces.cells.back().layers.push_back(hold(atlas->Extract(tilepiece::kLockShackle)));
        faces.cells.back().offsets.push_back({fx, fy});
        faces.cells.push_back(
            {"selected",
             shadow->width,
             shadow->height,
             {shadow, hold(book.TileBlock(theme, true)), hold(book.TileFace(theme, 'D', 1))},
             {{0, 0}, {0, 0}, {fx, fy}}});
        faces.cells.push_back({"back",
                               shadow->width,
                               shadow->height,
                               {shadow, hold(book.TileBack(theme))},
                               {{0, 0}, {0, 0}}});
        faces.cells.push_back({"immobile",
                               shadow->width,
                               shadow->height,
                               {shadow, hold(book.ImmobileBlock(theme))},
                               {{0, 0}, {0, 0}}});
        // The face-sized parts a block renderer builds the slab from.
        for (int k = 0; k < 6; ++k) {
            // Follows the numbering from kPartFront upwards; a different order would put wrong
            // captions under the parts.
            static constexpr const char* kNames[] = {"part front",  "part back", "part immobile",
                                                     "part plinth", "part glow", "part shadow"};
            const engine::Image* part = hold(atlas->Extract(tilepiece::kPartFront + k));
            faces.cells.push_back({kNames[k], part->width, part->height, {part}, {{0, 0}}, true});
        }
        sections.push_back(std::move(faces));
    }
    // Needed for the captions alone; the pictures come from the book.
    const std::vector<ArtGroup> catalog = BuildCatalog();
    for (const std::string& name : book.GroupNames()) {
        // Searching backwards from position 0 tests for a prefix, so the tile groups, shown above,
        // are left out here.
        if (name.rfind("tiles.", 0) == 0 || !wanted(name)) continue;
        Section s{"Collection " + name, {}};
        std::map<int, std::string> captions;
        for (const ArtGroup& g : catalog) {
            if (g.name != name) continue;
            for (const ArtPiece& p : g.pieces)
                captions[p.number] = p.label;
        }
        for (ArtImage& entry : book.Collection(name)) {
            const engine::Image* img = hold(std::move(entry.image));
            // A number without a caption in the catalogue gets an empty one from the map.
            std::string label = "#" + std::to_string(entry.number) + " " + captions[entry.number];
            if (entry.borders.left || entry.borders.top) label += " (sliced)";
            s.cells.push_back({label, img->width, img->height, {img}, {{0, 0}}, true});
        }
        sections.push_back(std::move(s));
    }

    // Flow the cells; pictures larger than a cell are shown scaled down.
    struct Placed {
        const Cell* cell;
        int x, y, w, h;
        double k;
    };
    // The same fonts measure the captions here and draw them later, so the widths reserved match
    // the text.
    GlyphFonts fonts;
    std::vector<Placed> placed;
    std::vector<std::pair<const Section*, int>> titles;
    int y = kMargin;
    for (const Section& s : sections) {
        titles.push_back({&s, y});
        // Room for the section title, whose baseline is 24 pixels below the stored y.
        y += 34;
        int x = kMargin, rowHeight = 0;
        for (const Cell& c : s.cells) {
            // Shrinks to fit both limits but does not enlarge. A picture of 1120 by 400 gets the
            // smaller of 0.5 and 0.85, so it is shown at 560 by 200.
            const double k =
                std::min({1.0, static_cast<double>(kMaxCellWidth) / std::max(1, c.width),
                          static_cast<double>(kMaxCellHeight) / std::max(1, c.height)});
            const int labelWidth =
                static_cast<int>(fonts.Measure(FontRole::Sans, c.label, 13).advance) + 8;
            // A long caption widens its cell, so it does not run into the next one.
            const int w = std::max({kMinCellWidth, labelWidth, static_cast<int>(c.width * k)});
            const int h = static_cast<int>(c.height * k) + kLabel;
            // Cells must end by x = 2384. The second test keeps a cell wider than the row from
            // starting a new row when it is already first.
            if (x + w > kSheetWidth - kMargin && x > kMargin) {
                // Rows far enough apart that a caption reads as its own picture's, not the
                // next row's.
                x = kMargin;
                y += rowHeight + 28;
                rowHeight = 0;
            }
            placed.push_back({&c, x, y, w, h, k});
            x += w + 10;
            rowHeight = std::max(rowHeight, h);
        }
        y += rowHeight + 24;
    }
    // Known only once all cells are placed, which is why the canvas is made after the layout.
    const int height = y + kMargin;

    // At scale 1 a design unit is one pixel, so the layout numbers can be used directly.
    Canvas sheet(kSheetWidth, height, 1.0);
    cairo_t* cr = sheet.Context();
    paint::Color(cr, Hex(0x3B4A3F));
    cairo_paint(cr);
    for (const auto& [section, ty] : titles) {
        fonts.AppendPath(cr, FontRole::SansBold, section->title, kMargin, ty + 24, 22);
        paint::Color(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
    }
    for (const Placed& p : placed) {
        // Rounded down in the same way as in the layout, so the caption falls into the space
        // reserved for it.
        const int pw = static_cast<int>(p.cell->width * p.k),
                  ph = static_cast<int>(p.cell->height * p.k);
        if (p.cell->checker) Checker(cr, p.x, p.y, pw, ph);
        for (std::size_t i = 0; i < p.cell->layers.size(); ++i) {
            const engine::Image* img = p.cell->layers[i];
            if (img->Empty()) continue;
            Surface surface(*img);
            cairo_save(cr);
            // The move comes before the scaling, so the place is in sheet pixels and the layer's
            // offset has to be shrunk by hand. Example: an offset of 12 at k = 0.5 moves the layer
            // by 6.
            cairo_translate(cr, p.x + p.cell->offsets[i].first * p.k,
                            p.y + p.cell->offsets[i].second * p.k);
            cairo_scale(cr, p.k, p.k);
            cairo_set_source_surface(cr, surface.get(), 0, 0);
            // The filter belongs to the current source pattern, so it has to be set after the
            // source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        fonts.AppendPath(cr, FontRole::Sans, p.cell->label, p.x, p.y + ph + 14, 13);
        paint::Color(cr, Hex(0xF0F0E0));
        cairo_fill(cr);
    }
    return sheet.ToImage();
}

}  // namespace art
