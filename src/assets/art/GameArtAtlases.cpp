#include "assets/art/GameArt.h"

#include <algorithm>
#include <map>
#include <utility>

#include "assets/art/ArtCatalog.h"
#include "base/PlatformLog.h"
#include "engine/SpriteCollections.h"
#include "engine/TileRenderer.h"

// The registration of atlases into the sprite registry, whoever drew them: apart from the
// drawing, so that code which only shows drawn atlases (the web build) needs no painter.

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
        for (const auto& [id, frame] : old->frames()) {
            // Art registered earlier (another batch of groups) is not a placeholder.
            const bool art = registry.PageName(frame.page).rfind("art-", 0) == 0;
            if (frames.emplace(id, frame).second && !art) kept.push_back(id);
        }
    }
    if (!kept.empty()) report.missing.push_back(name + " " + Ranges(kept));
    std::vector<engine::SpriteFrame> list;
    list.reserve(frames.size());
    for (auto& entry : frames)
        list.push_back(entry.second);
    registry.RegisterCollection(name, list);
    report.collections.push_back(name);
}

// The page size that holds every entry.
engine::PixelSize Extent(const std::vector<AtlasEntry>& entries) {
    engine::PixelSize size;
    for (const AtlasEntry& e : entries) {
        size.width = std::max(size.width, e.rect.x + e.rect.width);
        size.height = std::max(size.height, e.rect.y + e.rect.height);
    }
    return size;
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

GameArtReport RegisterAtlases(engine::SpriteCollections& registry,
                              const std::vector<std::string>& groups, const AtlasSource& take,
                              GameArtReport report, const AtlasPixels& pixels) {
    // The block parts under the numbers TileRenderer asks for, from the tile groups at hand.
    std::map<int, engine::SpriteFrame> tiles;
    auto part = [&](const Atlas& atlas, int page, BlockPart p, int id) {
        const AtlasEntry* e = atlas.Find(tilepiece::kPartFront + static_cast<int>(p));
        if (e != nullptr) tiles[id] = FrameOf(*e, page, id);
    };
    namespace T = engine::TileArt;
    for (const std::string& name : groups) {
        // The registry keeps the pixels; whoever held them lets go.
        std::optional<Atlas> atlas = take(name);
        const bool measuredOnly = atlas && atlas->image.Empty() && !atlas->entries.empty();
        if (!atlas || (atlas->image.Empty() && !measuredOnly)) {
            report.missing.push_back(name + " (not drawn)");
            continue;
        }
        const std::vector<AtlasEntry> entries = atlas->entries;
        const int page = measuredOnly
                             ? registry.RegisterEmptyPage("art-" + name, Extent(entries))
                             : registry.RegisterPage("art-" + name, std::move(atlas->image),
                                                     pixels ? pixels(name) : nullptr);
        report.pages.push_back(page);
        std::map<int, engine::SpriteFrame> frames;
        for (const AtlasEntry& e : entries)
            frames[e.number] = FrameOf(e, page, e.number);
        Merge(registry, name, std::move(frames), report);
        const Atlas parts{name, atlas->scale, {}, entries};
        if (name == TileGroupName(TileTheme::Classic)) {
            part(parts, page, BlockPart::Front, T::kFront);
            part(parts, page, BlockPart::Back, T::kBack);
            part(parts, page, BlockPart::Immobile, T::kImmobile);
            part(parts, page, BlockPart::Shadow, T::kShadow);
            part(parts, page, BlockPart::Glow, T::kGlow);
            part(parts, page, BlockPart::Plinth, T::kPlinth);
        } else if (name == TileGroupName(TileTheme::Lacquer)) {
            part(parts, page, BlockPart::Front, T::kSecondFront);
            part(parts, page, BlockPart::Back, T::kSecondBack);
        }
    }
    if (!tiles.empty()) Merge(registry, T::kCollection, std::move(tiles), report);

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
