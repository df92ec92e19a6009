#include "assets/art/GameArt.h"

#include <algorithm>
#include <map>
#include <utility>

#include "assets/art/ArtBook.h"
#include "assets/art/ArtCache.h"
#include "engine/PlatformLog.h"
#include "engine/RenderDevice.h"
#include "engine/SpriteCollections.h"
#include "engine/TileRenderer.h"

namespace art {
namespace {

// "3-5,9" for sorted numbers.
std::string Ranges(const std::vector<int>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (!out.empty()) out += ",";
        out += std::to_string(numbers[i]);
        if (j > i) out += "-" + std::to_string(numbers[j]);
        i = j + 1;
    }
    return out;
}

// Registers `frames` under `name`, keeping the frames already there that the art lacks.
void Merge(engine::SpriteCollections& registry, const std::string& name,
           std::map<int, engine::SpriteFrame> frames, GameArtReport& report) {
    std::vector<int> kept;
    if (const engine::SpriteCollection* old = registry.Collection(name)) {
        for (const auto& [id, frame] : old->frames())
            if (frames.emplace(id, frame).second) kept.push_back(id);
    }
    if (!kept.empty()) report.missing.push_back(name + " " + Ranges(kept));
    std::vector<engine::SpriteFrame> list;
    list.reserve(frames.size());
    for (auto& entry : frames)
        list.push_back(entry.second);
    registry.RegisterCollection(name, list);
    report.collections.push_back(name);
}

}  // namespace

engine::SpriteFrame FrameOf(const AtlasEntry& e, int page, int id) {
    engine::SpriteFrame f;
    f.id = id;
    f.page = page;
    f.source = {e.rect.x, e.rect.y, e.rect.width, e.rect.height};
    // Picture pixels are design units, hundredths of a world unit, whatever the raster scale:
    // sizes and slice borders that scenes give mean the same at every screen density.
    const bool designed = e.designWidth > 0 && e.designHeight > 0;
    f.size = designed ? engine::Vector2{e.designWidth, e.designHeight}
                      : engine::Vector2{static_cast<float>(e.rect.width),
                                        static_cast<float>(e.rect.height)};
    f.pageScale = designed ? static_cast<float>(e.rect.width) / e.designWidth : 1.0f;
    f.pixelsPerUnit = 100.0f;
    const float k = f.pageScale > 0 ? f.pageScale : 1.0f;
    f.borderLeft = static_cast<float>(e.borders.left) / k;
    f.borderBottom = static_cast<float>(e.borders.bottom) / k;
    f.borderRight = static_cast<float>(e.borders.right) / k;
    f.borderTop = static_cast<float>(e.borders.top) / k;
    return f;
}

GameArtReport RegisterGameArt(engine::SpriteCollections& registry,
                              const engine::RenderDevice& renderDevice, float pixelDensity,
                              std::optional<std::filesystem::path> cacheFolder) {
    GameArtReport report;
    int height = renderDevice.DrawableSize().height;
    // Without a drawable yet (headless), a 1000-point-high window at this density.
    if (height <= 0) height = static_cast<int>(1000 * std::max(pixelDensity, 0.5f));
    ArtBook book(ArtBook::ScaleForDrawableHeight(height),
                 cacheFolder ? *cacheFolder : ArtCache::DefaultFolder());
    report.scale = book.Scale();
    const std::vector<std::string> groups = book.GroupNames();
    book.Prepare(groups);
    report.drawnGroups = book.DrawnGroups();
    report.cachedGroups = book.CachedGroups();

    std::map<TileTheme, std::pair<const Atlas*, int>> tilePages;
    for (const std::string& name : groups) {
        const Atlas* atlas = book.GroupAtlas(name);
        if (atlas == nullptr || atlas->image.Empty()) {
            report.missing.push_back(name + " (not drawn)");
            continue;
        }
        const int page = registry.RegisterPage("art-" + name, atlas->image);
        std::map<int, engine::SpriteFrame> frames;
        for (const AtlasEntry& e : atlas->entries)
            frames[e.number] = FrameOf(e, page, e.number);
        for (TileTheme theme : kTileThemes)
            if (name == TileGroupName(theme)) tilePages[theme] = {atlas, page};
        Merge(registry, name, std::move(frames), report);
    }

    // The block parts under the numbers TileRenderer asks for.
    std::map<int, engine::SpriteFrame> tiles;
    auto part = [&](TileTheme theme, BlockPart p, int id) {
        const auto it = tilePages.find(theme);
        if (it == tilePages.end()) return;
        const AtlasEntry* e = it->second.first->Find(tilepiece::kPartFront + static_cast<int>(p));
        if (e != nullptr) tiles[id] = FrameOf(*e, it->second.second, id);
    };
    namespace T = engine::TileArt;
    part(TileTheme::Classic, BlockPart::Front, T::kFront);
    part(TileTheme::Classic, BlockPart::Back, T::kBack);
    part(TileTheme::Classic, BlockPart::Immobile, T::kImmobile);
    part(TileTheme::Classic, BlockPart::Shadow, T::kShadow);
    part(TileTheme::Classic, BlockPart::Glow, T::kGlow);
    part(TileTheme::Classic, BlockPart::Plinth, T::kPlinth);
    part(TileTheme::Lacquer, BlockPart::Front, T::kSecondFront);
    part(TileTheme::Lacquer, BlockPart::Back, T::kSecondBack);
    Merge(registry, T::kCollection, std::move(tiles), report);

    if (!report.missing.empty()) {
        std::string line = "Art: placeholder frames kept for";
        for (const std::string& m : report.missing)
            line += " " + m + ";";
        line.pop_back();
        engine::PlatformLog::Write(line);
    }
    return report;
}

}  // namespace art
