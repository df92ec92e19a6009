#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "engine/SpriteCollection.h"

namespace engine {

// The registry of sprite collections and the texture pages their frames lie on. The asset
// loader fills it (RegisterPage, then RegisterCollection); renderers look frames up by
// collection name and number. Lookups of frames that do not exist answer nullptr and log one
// line per missing frame, so a scene with missing art still runs and says what is missing.
//
// A page registered with a way to make its pixels again (read back from the art cache) lets
// go of them once a texture holds them, so a picture is not kept twice; whoever asks for the
// pixels later (a lost render device, a picture derived from the page) gets them made again.
class SpriteCollections {
  public:
    // Makes a page's pixels again; an empty image when it cannot (the page then draws nothing).
    using PageSource = std::function<Image()>;

    // Adds a page of pixels and returns its number for SpriteFrame::page.
    int RegisterPage(std::string name, Image pixels, PageSource source = {});
    // Adds a page of this size without pixels, for frames that are measured but never drawn
    // (a run with no screen): its pictures draw nothing.
    int RegisterEmptyPage(std::string name, PixelSize size);
    // Replaces the pixels of a page (renderers upload it again); false for an unknown page.
    // The page's source, if any, is kept.
    bool ReplacePage(int page, Image pixels);
    // The pixels, made again from the page's source when they were let go; nullptr for an
    // unknown page.
    const Image* Page(int page) const;
    // The page's size, without making its pixels.
    PixelSize PageSize(int page) const;
    // Lets go of a page's pixels when it has a source to make them again; a page without one
    // keeps them. (The registry's pixels are a cache of the sources, hence const.)
    void ReleasePixels(int page) const;
    // Lets go of the pixels of every page with a source that nobody asked for since the last
    // call; returns how many pages it let go.
    int ReleaseUnusedPixels() const;
    bool HoldsPixels(int page) const;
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
    // The frames asked for through Frame and missing, by collection and number (a collection
    // registered again clears its own), for runs that must not go on with missing art.
    std::vector<std::pair<std::string, int>> MissingFrames() const {
        return {reportedMissing_.begin(), reportedMissing_.end()};
    }

  private:
    struct PageRecord {
        std::string name;
        mutable Image pixels;
        PixelSize size;
        int version = 1;
        PageSource source;
        mutable bool asked = false;  // since the last ReleaseUnusedPixels
    };

    std::vector<PageRecord> pages_;
    std::map<std::string, SpriteCollection, std::less<>> collections_;
    mutable std::set<std::pair<std::string, int>> reportedMissing_;
};

}  // namespace engine
