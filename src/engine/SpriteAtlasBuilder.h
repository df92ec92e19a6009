#pragma once

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/SpriteCollection.h"

namespace engine {

class SpriteCollections;

// Packs many small pictures onto shared texture pages, so that a scene's sprites draw from one
// texture and join into few draw calls. Pictures are added per collection and number; Commit
// lays them out on pages, registers the pages and the collections, and empties the builder.
class SpriteAtlasBuilder {
  public:
    struct Options {
        float pixelsPerUnit = 100;
        // Nine-slice borders in pixels: left, bottom, right, top.
        float borderLeft = 0;
        float borderBottom = 0;
        float borderRight = 0;
        float borderTop = 0;
        Vector2 pivot{0.5f, 0.5f};
        // Keep only the part that is not fully transparent (saves pixels when drawn); for
        // pictures that are drawn whole, not for nine-slice pictures or pictures mapped onto
        // geometry.
        bool trim = false;
    };

    explicit SpriteAtlasBuilder(std::string pageName, int pageSize = 2048);

    void Add(const std::string& collection, int id, Image picture, const Options& options);
    void Add(const std::string& collection, int id, Image picture) {
        Add(collection, id, std::move(picture), Options{});
    }
    // Registers pages named "<pageName>-<n>" and every collection added; a collection that
    // exists already is replaced by the frames added for it here.
    void Commit(SpriteCollections& registry);

  private:
    struct Entry {
        std::string collection;
        int id = 0;
        Image picture;
        Options options;
        int fullWidth = 0;
        int fullHeight = 0;
        Vector2 trimOffset;
    };

    std::string pageName_;
    int pageSize_;
    std::vector<Entry> entries_;
};

}  // namespace engine
