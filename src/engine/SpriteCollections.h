#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Image.h"
#include "engine/SpriteCollection.h"

namespace engine {

// The registry of sprite collections and the texture pages their frames lie on. The asset
// loader fills it (RegisterPage, then RegisterCollection); renderers look frames up by
// collection name and number. Lookups of frames that do not exist answer nullptr and log one
// line per missing frame, so a scene with missing art still runs and says what is missing.
class SpriteCollections {
  public:
    // Adds a page of pixels and returns its number for SpriteFrame::page.
    int RegisterPage(std::string name, Image pixels);
    // Replaces the pixels of a page (renderers upload it again); false for an unknown page.
    bool ReplacePage(int page, Image pixels);
    const Image* Page(int page) const;
    const std::string& PageName(int page) const;
    // Grows each time the page's pixels change, starting at 1.
    int PageVersion(int page) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // Adds or replaces the collection `name`. Frames that name a page that does not exist, or a
    // source rectangle outside their page, are dropped with a log line naming them.
    void RegisterCollection(const std::string& name, const std::vector<SpriteFrame>& frames);
    bool HasCollection(std::string_view name) const;
    const SpriteCollection* Collection(std::string_view name) const;

    // The frame, or nullptr (logged once per collection and number) when it is missing.
    const SpriteFrame* Frame(std::string_view collection, int id) const;
    // The same without the log line, for code that only asks.
    const SpriteFrame* FindFrame(std::string_view collection, int id) const;

  private:
    struct PageRecord {
        std::string name;
        Image pixels;
        int version = 1;
    };

    std::vector<PageRecord> pages_;
    std::map<std::string, SpriteCollection, std::less<>> collections_;
    mutable std::set<std::pair<std::string, int>> reportedMissing_;
};

}  // namespace engine
