#include "assets/art/GameArt.h"

#include <algorithm>

#include "assets/art/ArtBook.h"
#include "assets/art/ArtCache.h"
#include "engine/RenderDevice.h"
#include "engine/SpriteCollections.h"

namespace art {

namespace {

engine::SpriteFrame FrameOf(const AtlasEntry& e, int page, int id) {
    engine::SpriteFrame f;
    f.id = id;
    f.page = page;
    f.source = {e.rect.x, e.rect.y, e.rect.width, e.rect.height};
    f.size = {static_cast<float>(e.rect.width), static_cast<float>(e.rect.height)};
    f.pixelsPerUnit = e.designWidth > 0 ? e.rect.width * 100.0f / e.designWidth : 100.0f;
    f.borderLeft = static_cast<float>(e.borders.left);
    f.borderBottom = static_cast<float>(e.borders.bottom);
    f.borderRight = static_cast<float>(e.borders.right);
    f.borderTop = static_cast<float>(e.borders.top);
    return f;
}

}  // namespace

void RegisterArtGroups(engine::SpriteCollections& registry, ArtBook& book,
                       const std::vector<std::string>& groups) {
    book.Prepare(groups);
    std::vector<engine::SpriteFrame> tiles;
    for (const std::string& name : groups) {
        const Atlas* atlas = book.GroupAtlas(name);
        if (atlas == nullptr) continue;
        const int page = registry.RegisterPage("art:" + name, atlas->image);
        std::vector<engine::SpriteFrame> frames;
        frames.reserve(atlas->entries.size());
        for (const AtlasEntry& e : atlas->entries)
            frames.push_back(FrameOf(e, page, e.number));
        registry.RegisterCollection(name, frames);
        for (TileTheme theme : kTileThemes) {
            if (name != TileGroupName(theme)) continue;
            const bool classic = theme == TileTheme::Classic;
            const struct {
                int part, frame;
            } kMap[] = {
                {tilepiece::kPartFront + 0,
                 classic ? tilesframe::kFront : tilesframe::kSecondFront},
                {tilepiece::kPartFront + 1, classic ? tilesframe::kBack : tilesframe::kSecondBack},
                {tilepiece::kPartFront + 2,
                 classic ? tilesframe::kImmobile : tilesframe::kSecondImmobile},
                {tilepiece::kPartFront + 3,
                 classic ? tilesframe::kPlinth : tilesframe::kSecondPlinth},
                {tilepiece::kPartFront + 4, classic ? tilesframe::kGlow : tilesframe::kSecondGlow},
                {tilepiece::kPartFront + 5,
                 classic ? tilesframe::kShadow : tilesframe::kSecondShadow},
            };
            for (const auto& m : kMap) {
                if (const AtlasEntry* e = atlas->Find(m.part))
                    tiles.push_back(FrameOf(*e, page, m.frame));
            }
        }
    }
    if (!tiles.empty()) {
        // Keep frames of a theme registered earlier when only the other one is added now.
        if (const engine::SpriteCollection* old = registry.Collection(tilesframe::kCollection)) {
            for (const auto& [id, frame] : old->frames()) {
                const bool replaced = std::any_of(tiles.begin(), tiles.end(),
                                                  [id = id](const auto& f) { return f.id == id; });
                if (!replaced) tiles.push_back(frame);
            }
        }
        registry.RegisterCollection(tilesframe::kCollection, tiles);
    }
}

std::unique_ptr<ArtBook> RegisterGameArt(engine::SpriteCollections& registry,
                                         engine::RenderDevice& renderDevice, float pixelDensity) {
    const int drawable = renderDevice.DrawableSize().height;
    const double scale = std::max(
        ArtBook::ScaleForDrawableHeight(drawable),
        ArtBook::ScaleForDrawableHeight(static_cast<int>(720 * std::max(0.0f, pixelDensity))));
    auto book = std::make_unique<ArtBook>(scale, ArtCache::DefaultFolder());
    RegisterArtGroups(registry, *book, book->GroupNames());
    return book;
}

}  // namespace art
