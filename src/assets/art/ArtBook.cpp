#include "assets/art/ArtBook.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "assets/art/ArtCache.h"
#include "assets/art/ArtSourceHash.h"
#include "assets/art/Canvas.h"
#include "assets/art/GlyphFonts.h"

namespace art {

namespace {

// Pieces with detail above 1 (tiles) are drawn finer, but not past this scale: beyond it the
// atlas grows faster than anything a phone screen shows.
constexpr double kMaxDetailScale = 3.0;
constexpr int kPadding = 2;
// Bumped when the atlas layout or file format changes in a way the source hash cannot see.
constexpr std::string_view kFormat = "atlas-v1";

std::string FontIdentity() {
    std::string id;
    for (FontRole role : {FontRole::Cjk, FontRole::Sans, FontRole::SansBold, FontRole::SerifBold}) {
        const std::string path = GlyphFonts::FontPath(role);
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        const auto time = std::filesystem::last_write_time(path, ec);
        id += path + ":" + std::to_string(ec ? 0 : size) + ":" +
              std::to_string(ec ? 0 : time.time_since_epoch().count()) + ";";
    }
    return id;
}

}  // namespace

ArtBook::ArtBook(double scale, std::filesystem::path cacheFolder)
    : scale_(scale > 0 ? scale : 1),
      catalog_(BuildCatalog()),
      fonts_(std::make_unique<GlyphFonts>()),
      fontIdentity_(FontIdentity()) {
    if (!cacheFolder.empty()) cache_ = std::make_unique<ArtCache>(std::move(cacheFolder));
}

ArtBook::~ArtBook() = default;

double ArtBook::ScaleForDrawableHeight(int pixelsHigh) {
    const double exact = pixelsHigh / 1000.0;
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

std::uint64_t ArtBook::KeyOf(std::string_view group) const {
    std::uint64_t h = Fnv1a(MAHJONG_ART_SOURCE_HASH);
    h = Fnv1a(kFormat, h);
    h = Fnv1a(group, h);
    h = Fnv1a(std::to_string(scale_), h);
    return Fnv1a(fontIdentity_, h);
}

Atlas ArtBook::Draw(const ArtGroup& group) {
    PaintContext pc{*fonts_};
    std::vector<engine::Image> pictures;
    pictures.reserve(group.pieces.size());
    std::vector<double> scales;
    for (const ArtPiece& piece : group.pieces) {
        double s = scale_ * piece.detail;
        if (piece.detail > 1) s = std::min(s, std::max(scale_, kMaxDetailScale));
        scales.push_back(s);
        Canvas canvas(piece.width, piece.height, s);
        if (piece.paint) piece.paint(canvas.Context(), pc);
        pictures.push_back(canvas.ToImage());
    }
    const ShelfPacking packing = PackShelves(pictures, kPadding);
    Atlas atlas;
    atlas.group = group.name;
    atlas.scale = scale_;
    atlas.image = ComposeAtlas(packing, pictures, kPadding);
    for (std::size_t i = 0; i < group.pieces.size(); ++i) {
        const ArtPiece& piece = group.pieces[i];
        const double s = scales[i];
        const auto px = [s](double v) { return static_cast<int>(std::lround(v * s)); };
        atlas.entries.push_back({piece.number,
                                 packing.rects[i],
                                 {px(piece.slice.left), px(piece.slice.top), px(piece.slice.right),
                                  px(piece.slice.bottom)},
                                 static_cast<float>(piece.width),
                                 static_cast<float>(piece.height)});
    }
    return atlas;
}

const Atlas* ArtBook::GroupAtlas(std::string_view name) {
    if (auto it = atlases_.find(name); it != atlases_.end()) return &it->second;
    const ArtGroup* group = FindGroup(name);
    if (group == nullptr) return nullptr;
    const std::uint64_t key = KeyOf(name);
    if (cache_) {
        if (std::optional<Atlas> cached = cache_->Read(name, scale_, key)) {
            ++cached_;
            return &atlases_.emplace(std::string(name), std::move(*cached)).first->second;
        }
    }
    Atlas atlas = Draw(*group);
    ++drawn_;
    if (cache_) cache_->Write(atlas, key);
    return &atlases_.emplace(std::string(name), std::move(atlas)).first->second;
}

std::vector<ArtImage> ArtBook::Collection(std::string_view name) {
    std::vector<ArtImage> out;
    const Atlas* atlas = GroupAtlas(name);
    if (atlas == nullptr) return out;
    for (const AtlasEntry& e : atlas->entries) {
        out.push_back(
            {e.number, atlas->Extract(e.number), e.borders, e.designWidth, e.designHeight});
    }
    std::sort(out.begin(), out.end(),
              [](const ArtImage& a, const ArtImage& b) { return a.number < b.number; });
    return out;
}

engine::Image ArtBook::TilePiece(TileTheme theme, int number) {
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
    if (group < 0 || group > 5) return {};
    return TilePiece(theme, (right ? tilepiece::kNozniceRight : tilepiece::kNozniceLeft) + group);
}

}  // namespace art
