/*
 * Turns catalog groups of vector pictures into packed pixel atlases and hands out single pictures
 * from them. A request looks in atlases_ first, then in the disk cache if there is one, and only
 * then draws with cairo; whatever comes out is kept in atlases_. The layout depends on design
 * sizes and scale alone, so measuring without a screen and real drawing give the same rectangles.
 * Prepare does the same work for many groups on several threads and touches the shared map and
 * counters only after they have joined.
 */
#include "assets/art/ArtBook.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#include <cairo.h>

#include "assets/art/ArtCache.h"
#include "assets/art/ArtSourceHash.h"
#include "assets/art/Canvas.h"
#include "assets/art/GlyphFonts.h"
#include "base/PlatformLog.h"

namespace art {

namespace {

// Pieces with detail above 1 (tiles) are drawn finer, but not past this scale: beyond it the
// atlas grows faster than anything a phone screen shows.
constexpr double kMaxDetailScale = 3.0;
// Used for both the packing and ExtrudeEdges, so the edges are spread only as far as the gap the
// packing was asked to leave.
constexpr int kPadding = 2;
// Bumped when the atlas layout or file format changes in a way the source hash cannot see.
constexpr std::string_view kFormat = "atlas-v1";

// Same rounding as Canvas: the design size times the scale, rounded up.
int PixelsFor(double design, double scale) {
    // The small subtraction absorbs floating-point noise: 100 * 1.1 comes out a hair above 110 and
    // would otherwise round up to 111. A zero size still gets one pixel.
    return std::max(1, static_cast<int>(std::ceil(design * scale - 1e-6)));
}

// Joins path, size and modification time of the four fonts, so that replacing a font file changes
// the cache keys without reading its contents.
std::string FontIdentity() {
    std::string id;
    for (FontRole role : {FontRole::Cjk, FontRole::Sans, FontRole::SansBold, FontRole::SerifBold}) {
        const std::string path = GlyphFonts::FontPath(role);
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        const auto time = std::filesystem::last_write_time(path, ec);
        // A font file that is missing counts as zeros instead of throwing, and the identity
        // changes once the file appears.
        id += path + ":" + std::to_string(ec ? 0 : size) + ":" +
              std::to_string(ec ? 0 : time.time_since_epoch().count()) + ";";
    }
    return id;
}

}  // namespace

// A scale that is zero, negative or not a number becomes 1. The font identity is taken once here,
// so KeyOf needs no disk access and gives the same key for the whole life of the book.
ArtBook::ArtBook(double scale, std::filesystem::path cacheFolder)
    : scale_(scale > 0 ? scale : 1),
      catalog_(BuildCatalog()),
      fonts_(std::make_unique<GlyphFonts>()),
      fontIdentity_(FontIdentity()) {
    // A null cache_ is how the other methods know there is no disk cache.
    if (!cacheFolder.empty()) cache_ = std::make_unique<ArtCache>(std::move(cacheFolder));
}

// Defined here because the header only forward-declares GlyphFonts and ArtCache, and unique_ptr
// needs the full types to delete them.
ArtBook::~ArtBook() = default;

double ArtBook::ScaleForDrawableHeight(int pixelsHigh) {
    const double exact = pixelsHigh / 1000.0;
    // A height of 1080 gives 1.08 * 4 = 4.32, rounded up to 5, so 1.25. The tiny subtraction keeps
    // exact quarter steps where they are: 2000 stays 2.0.
    return std::max(0.5, std::ceil(exact * 4 - 1e-9) / 4);
}

std::vector<std::string> ArtBook::GroupNames() const {
    std::vector<std::string> names;
    for (const ArtGroup& g : catalog_)
        names.push_back(g.name);
    return names;
}

bool ArtBook::HasGroup(std::string_view name) const {
    return FindGroup(name) != nullptr;
}

// The pointer leads into catalog_, which is filled at construction and not changed by the methods
// here, so it can be held and compared by address while the book lives.
const ArtGroup* ArtBook::FindGroup(std::string_view name) const {
    for (const ArtGroup& g : catalog_) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

std::vector<int> ArtBook::Numbers(std::string_view name) const {
    std::vector<int> numbers;
    if (const ArtGroup* g = FindGroup(name)) {
        for (const ArtPiece& p : g->pieces)
            numbers.push_back(p.number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Each hash is the seed of the next, so one changed part changes the result. Changing the order or
// the text of a part makes existing cache files miss.
std::uint64_t ArtBook::KeyOf(std::string_view group) const {
    std::uint64_t h = Fnv1a(MAHJONG_ART_SOURCE_HASH);
    h = Fnv1a(kFormat, h);
    h = Fnv1a(group, h);
    h = Fnv1a(std::to_string(scale_), h);
    return Fnv1a(fontIdentity_, h);
}

namespace {

// Where each piece of a group goes on its atlas and at what scale, known from the design sizes
// alone.
struct Layout {
    // Runs parallel to the group's pieces and to packing.rects: index i means the same piece in
    // all three.
    std::vector<double> scales;
    ShelfPacking packing;
};

Layout LayOut(const ArtGroup& group, double scale) {
    Layout layout;
    std::vector<PictureSize> sizes;
    for (const ArtPiece& piece : group.pieces) {
        double s = scale * piece.detail;
        // At scale 2 a piece with detail 2 asks for 4 and gets 3. At scale 4 the limit rises to 4,
        // so a detailed piece is never coarser than the book's own scale.
        if (piece.detail > 1) s = std::min(s, std::max(scale, kMaxDetailScale));
        layout.scales.push_back(s);
        sizes.push_back({PixelsFor(piece.width, s), PixelsFor(piece.height, s)});
    }
    layout.packing = PackShelves(sizes, kPadding);
    return layout;
}

std::vector<AtlasEntry> EntriesOf(const ArtGroup& group, const Layout& layout) {
    std::vector<AtlasEntry> entries;
    for (std::size_t i = 0; i < group.pieces.size(); ++i) {
        const ArtPiece& piece = group.pieces[i];
        const double s = layout.scales[i];
        // Borders are rounded to the nearest pixel, unlike picture sizes, which round up: a border
        // of 10 at scale 1.25 is 12.5 and becomes 13.
        const auto px = [s](double v) { return static_cast<int>(std::lround(v * s)); };
        // Design width and height stay unscaled, so they are the same at every raster scale.
        entries.push_back({piece.number,
                           layout.packing.rects[i],
                           {px(piece.slice.left), px(piece.slice.top), px(piece.slice.right),
                            px(piece.slice.bottom)},
                           static_cast<float>(piece.width),
                           static_cast<float>(piece.height)});
    }
    return entries;
}

}  // namespace

// Runs the same LayOut and EntriesOf as Draw but creates no surface, which leaves the image of
// each table empty.
std::vector<Atlas> FrameTables(double scale) {
    std::vector<Atlas> tables;
    for (const ArtGroup& group : BuildCatalog()) {
        const Layout layout = LayOut(group, scale > 0 ? scale : 1);
        tables.push_back({group.name, scale, {}, EntriesOf(group, layout)});
    }
    return tables;
}

// Reads only the book's scale and uses the fonts it is given, not fonts_. That lets Prepare call
// it from several threads at once, each with its own fonts.
Atlas ArtBook::Draw(const ArtGroup& group, GlyphFonts& fonts) const {
    // Pack first (every picture's pixel size is known from its design size), then paint each
    // piece straight into its place on one surface, clipped to it.
    const Layout layout = LayOut(group, scale_);
    const ShelfPacking& packing = layout.packing;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packing.width, packing.height);
    cairo_t* cr = cairo_create(surface);
    PaintContext pc{fonts};
    for (std::size_t i = 0; i < group.pieces.size(); ++i) {
        const ArtPiece& piece = group.pieces[i];
        const PixelRect& r = packing.rects[i];
        // Save and restore keep one piece's clip, transform and line settings from reaching the
        // next.
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        // Clip and translation are in atlas pixels and so must come before the scaling. With r.x
        // at 100 and scale 2.5, design x 10 lands on pixel 125.
        cairo_translate(cr, r.x, r.y);
        cairo_scale(cr, layout.scales[i], layout.scales[i]);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_new_path(cr);
        // A piece without a paint function keeps its place and its entry.
        if (piece.paint) piece.paint(cr, pc);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly. The data belongs to the surface,
    // so the conversion has to finish before the surface is destroyed.
    cairo_surface_flush(surface);
    Atlas atlas;
    atlas.group = group.name;
    atlas.scale = scale_;
    atlas.image = ImageFromArgb32(cairo_image_surface_get_data(surface), packing.width,
                                  packing.height, cairo_image_surface_get_stride(surface));
    cairo_surface_destroy(surface);
    // Done before the atlas reaches the cache, so a file read back already holds the extruded
    // edges and they are not made twice.
    ExtrudeEdges(atlas.image, packing.rects, kPadding);
    atlas.entries = EntriesOf(group, layout);
    return atlas;
}

std::filesystem::path ArtBook::CacheFolder() const {
    return cache_ ? cache_->Folder() : std::filesystem::path();
}

// The returned function captures copies and not the book, so it may be called after the book is
// gone. An unknown group gives an empty function.
std::function<engine::Image()> ArtBook::PixelSource(std::string_view group) const {
    if (!cache_ || FindGroup(group) == nullptr) return {};
    return [folder = cache_->Folder(), scale = scale_, key = KeyOf(group),
            name = std::string(group)]() -> engine::Image {
        if (std::optional<Atlas> cached = ArtCache(folder).Read(name, scale, key))
            return std::move(cached->image);
        // The file went (or was damaged, which Read logs): the same code draws the same atlas.
        ArtBook book(scale, folder);
        // The temporary book tries the cache again, draws on a miss and writes the file back, so
        // the next call can read it. Its atlas dies with it, hence the image is returned by value.
        const Atlas* atlas = book.GroupAtlas(name);
        return atlas != nullptr ? atlas->image : engine::Image{};
    };
}

// Any pointer GroupAtlas gave out for this name is invalid after this call.
std::optional<Atlas> ArtBook::TakeAtlas(std::string_view name) {
    if (GroupAtlas(name) == nullptr) return std::nullopt;
    // GroupAtlas has just put the entry in the map, so this find succeeds.
    const auto it = atlases_.find(name);
    Atlas atlas = std::move(it->second);
    atlases_.erase(it);
    return atlas;
}

const Atlas* ArtBook::GroupAtlas(std::string_view name) {
    // Map entries do not move when others are added, so returned pointers hold until TakeAtlas
    // removes that entry or the book ends.
    if (auto it = atlases_.find(name); it != atlases_.end()) return &it->second;
    const ArtGroup* group = FindGroup(name);
    if (group == nullptr) return nullptr;
    const std::uint64_t key = KeyOf(name);
    if (cache_) {
        // This form of Read logs damage itself; a damaged file then counts as a miss and is drawn
        // again.
        if (std::optional<Atlas> cached = cache_->Read(name, scale_, key)) {
            ++cached_;
            return &atlases_.emplace(std::string(name), std::move(*cached)).first->second;
        }
    }
    Atlas atlas = Draw(*group, *fonts_);
    ++drawn_;
    // Must come before the atlas is moved into the map. A failed write is ignored, since the atlas
    // in memory is still complete.
    if (cache_) cache_->Write(atlas, key);
    return &atlases_.emplace(std::string(name), std::move(atlas)).first->second;
}

void ArtBook::Prepare(const std::vector<std::string>& names) {
    std::vector<const ArtGroup*> missing;
    for (const std::string& name : names) {
        const ArtGroup* group = FindGroup(name);
        if (group == nullptr || atlases_.count(name) != 0) continue;
        // A name listed twice would otherwise be drawn twice. Comparing pointers is enough because
        // FindGroup returns the same address for the same name.
        if (std::find(missing.begin(), missing.end(), group) == missing.end())
            missing.push_back(group);
    }
    if (missing.empty()) return;
    // Biggest first, so the long ones start early. Each thread reads its group from the cache or
    // draws it with its own fonts (FreeType faces are not shared between threads); logging and
    // cache writes happen here afterwards.
    std::sort(missing.begin(), missing.end(), [](const ArtGroup* a, const ArtGroup* b) {
        const auto area = [](const ArtGroup* g) {
            double sum = 0;
            // Detail counts squared because it scales both sides: 100 by 140 at detail 2 weighs
            // 56000, not 14000. The detail limit is left out, as this sum only sets the order.
            for (const ArtPiece& p : g->pieces)
                sum += p.width * p.height * p.detail * p.detail;
            return sum;
        };
        return area(a) > area(b);
    });
    struct Result {
        Atlas atlas;
        bool fromCache = false;
        std::string problem;
    };
    // Sized before any thread starts, and each slot is written by the one thread that drew its
    // index, so the slots need no lock.
    std::vector<Result> results(missing.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        std::unique_ptr<GlyphFonts> fonts;
        // The atomic increment gives each index to exactly one thread; a thread stops once the
        // indices run out.
        for (std::size_t i = next++; i < missing.size(); i = next++) {
            const ArtGroup& group = *missing[i];
            if (cache_) {
                if (auto cached =
                        cache_->Read(group.name, scale_, KeyOf(group.name), results[i].problem)) {
                    results[i].atlas = std::move(*cached);
                    results[i].fromCache = true;
                    continue;
                }
            }
            // Made on the first miss and reused, so a thread that finds everything in the cache
            // loads no fonts.
            if (!fonts) fonts = std::make_unique<GlyphFonts>();
            results[i].atlas = Draw(group, *fonts);
        }
    };
    // hardware_concurrency may return 0, which is raised to 1. With 8 cores and 3 groups this
    // gives 3: two new threads and the calling one.
    const unsigned threads =
        std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(),
                                        static_cast<unsigned>(missing.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    // All threads have joined, so the map and the counters can be changed without a lock.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        Result& r = results[i];
        if (!r.problem.empty()) engine::PlatformLog::Write(r.problem);
        if (r.fromCache) {
            ++cached_;
        } else {
            ++drawn_;
            // A damaged file has the same name and is replaced here.
            if (cache_) cache_->Write(r.atlas, KeyOf(missing[i]->name));
        }
        atlases_.emplace(missing[i]->name, std::move(r.atlas));
    }
}

std::vector<ArtImage> ArtBook::Collection(std::string_view name) {
    std::vector<ArtImage> out;
    const Atlas* atlas = GroupAtlas(name);
    if (atlas == nullptr) return out;
    for (const AtlasEntry& e : atlas->entries) {
        out.push_back(
            {e.number, atlas->Extract(e.number), e.borders, e.designWidth, e.designHeight});
    }
    // Entries follow catalog order, which need not be number order.
    std::sort(out.begin(), out.end(),
              [](const ArtImage& a, const ArtImage& b) { return a.number < b.number; });
    return out;
}

engine::Image ArtBook::TilePiece(TileTheme theme, int number) {
    // Zero means no such piece and is answered before an atlas is loaded or drawn.
    if (number == 0) return {};
    const Atlas* atlas = GroupAtlas(TileGroupName(theme));
    return atlas == nullptr ? engine::Image{} : atlas->Extract(number);
}

engine::Image ArtBook::TileFace(TileTheme theme, char suitLetter, int number) {
    return TilePiece(theme, tilepiece::Face(suitLetter, number));
}

engine::Image ArtBook::TileBlock(TileTheme theme, bool selected) {
    return TilePiece(theme, selected ? tilepiece::kBlockSelected : tilepiece::kBlock);
}

engine::Image ArtBook::TileBack(TileTheme theme) {
    return TilePiece(theme, tilepiece::kBack);
}
engine::Image ArtBook::TileShadow(TileTheme theme) {
    return TilePiece(theme, tilepiece::kShadow);
}
engine::Image ArtBook::FindFace(TileTheme theme) {
    return TilePiece(theme, tilepiece::kFind);
}
engine::Image ArtBook::ImmobileBlock(TileTheme theme) {
    return TilePiece(theme, tilepiece::kImmobile);
}

engine::Image ArtBook::Noznice(TileTheme theme, int group, bool right) {
    // The group is added to a base number, so a value outside 0 to 5 would reach past the six
    // numbers of that side.
    if (group < 0 || group > 5) return {};
    return TilePiece(theme, (right ? tilepiece::kNozniceRight : tilepiece::kNozniceLeft) + group);
}

}  // namespace art
