/*
 * Turns sprite pages, set text and derived pictures into device textures on demand and hands back
 * the kept handle while it is still good. PageTexture, Text and Derived stamp what they return
 * with the current frame number, and EndFrame reads those stamps to decide what to destroy before
 * it advances the number. A page is filled again when its version moves, while text and derived
 * pictures are found by their string key alone. FollowDevice has to run before a frame's requests,
 * as it drops or marks stale what they would return.
 */
#include "engine/RenderResources.h"

#include "engine/SpriteCollections.h"

namespace engine {

namespace {

// Everything that shapes the picture goes into the key, as a hit is returned without further
// comparison. Line spacing counts in whole thousandths (1.25 becomes 1250). The text comes last,
// so a '|' inside it cannot be taken for a separator.
std::string TextKey(const TextStyle& style, std::string_view utf8, int wrapWidth,
                    TextAlignment alignment) {
    std::string key;
    key.reserve(utf8.size() + 64);
    for (const FontFace& f : style.faces) {
        key += f.path;
        key += '#';
        key += std::to_string(f.faceIndex);
        key += '|';
    }
    key += std::to_string(style.pixelSize);
    key += '|';
    key += std::to_string(static_cast<int>(style.lineSpacing * 1000));
    key += '|';
    key += std::to_string(wrapWidth);
    key += '|';
    key += std::to_string(static_cast<int>(alignment));
    key += '|';
    key += utf8;
    return key;
}

}  // namespace

RenderResources::RenderResources(RenderDevice& device, TextRasterizer& text,
                                 const SpriteCollections& sprites)
    : device_(device), text_(text), sprites_(sprites) {}

// Calls into the device, which must therefore outlive this object.
RenderResources::~RenderResources() {
    for (const PageRecord& p : pages_) {
        device_.DestroyTexture(p.texture);
        device_.DestroyTexture(p.half.texture);
    }
    for (const auto& [key, t] : texts_)
        device_.DestroyTexture(t.texture.texture);
    for (const auto& [key, d] : derived_)
        device_.DestroyTexture(d.texture);
}

TextureHandle RenderResources::PageTexture(int page) {
    if (page < 0 || page >= sprites_.pageCount()) return {};
    if (pages_.size() <= static_cast<std::size_t>(page))
        pages_.resize(static_cast<std::size_t>(page) + 1);
    PageRecord& p = pages_[static_cast<std::size_t>(page)];
    // Stamped before the early return, so a page drawn from its kept texture also counts as used
    // when a scene's leftovers are released.
    p.lastUsed = frame_;
    const int version = sprites_.PageVersion(page);
    if (p.texture && p.version == version) return p.texture;
    const Image* pixels = sprites_.Page(page);
    if (pixels == nullptr || pixels->Empty()) return {};
    if (p.texture) {
        const PixelSize size = device_.TextureSize(p.texture);
        // Refilling in place keeps the handle, so pageOfTexture_ needs no new entry; a page whose
        // size changed gets a new texture instead.
        if (size.width == pixels->width && size.height == pixels->height &&
            device_.UpdateTexture(p.texture, pixels->rgba)) {
            p.version = version;
            uploaded_.push_back(page);
            return p.texture;
        }
        device_.DestroyTexture(p.texture);
    }
    p.texture =
        device_.CreateTexture(pixels->width, pixels->height, pixels->rgba, TextureFilter::Linear);
    p.version = version;
    // After a failed creation the handle is empty, so the next call tries again although the
    // version already matches.
    if (p.texture) {
        pageOfTexture_[p.texture.id] = page;
        uploaded_.push_back(page);
    }
    return p.texture;
}

// Does not stamp the page as used: the half copy lives and goes with its page, which only
// PageTexture keeps alive.
RenderResources::HalfTexture RenderResources::PageHalf(TextureHandle pageTexture) {
    const auto it = pageOfTexture_.find(pageTexture.id);
    if (!pageTexture || it == pageOfTexture_.end()) return {};
    PageRecord& p = pages_[static_cast<std::size_t>(it->second)];
    // The map can still hold the id of a texture that was since replaced; such a handle gets no
    // half copy.
    if (p.texture != pageTexture) return {};
    if (p.half.texture && p.halfVersion == p.version) return p.half;
    device_.DestroyTexture(p.half.texture);
    p.half = {};
    const Image* pixels = sprites_.Page(it->second);
    if (pixels == nullptr || pixels->width < 2 || pixels->height < 2) return {};
    const Image half = HalfSize(*pixels);
    p.half.texture =
        device_.CreateTexture(half.width, half.height, half.rgba, TextureFilter::Linear);
    // Corrects for odd sizes: a page 101 wide with a half 51 wide gives 101 / 102, about 0.99,
    // while 100 and 50 give exactly 1.
    p.half.uScale = static_cast<float>(pixels->width) / static_cast<float>(2 * half.width);
    p.half.vScale = static_cast<float>(pixels->height) / static_cast<float>(2 * half.height);
    // Page may have brought the pixels back just for this copy, and EndFrame lets go only of pages
    // uploaded in its frame.
    sprites_.ReleasePixels(it->second);
    p.halfVersion = p.version;
    return p.half;
}

RenderResources::TextTexture RenderResources::Text(const TextStyle& style, std::string_view utf8,
                                                   int wrapWidth, TextAlignment alignment) {
    if (utf8.empty()) return {};
    std::string key = TextKey(style, utf8, wrapWidth, alignment);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const Image picture = text_.Rasterize(style, utf8, wrapWidth, alignment);
    TextTexture t;
    if (!picture.Empty()) {
        t.texture = device_.CreateTexture(picture.width, picture.height, picture.rgba,
                                          TextureFilter::Linear);
        t.width = picture.width;
        t.height = picture.height;
    }
    // Text that could not be set is remembered too, so a missing font is not retried every frame.
    texts_.emplace(std::move(key), CachedText{t, frame_});
    return t;
}

TextMetrics RenderResources::MeasureText(const TextStyle& style, std::string_view utf8,
                                         int wrapWidth) {
    return text_.MeasureText(style, utf8, wrapWidth);
}

// `make` runs only on a miss, so the key must name everything the picture depends on. An empty
// result is kept too and not made again while it stays in use.
TextureHandle RenderResources::Derived(const std::string& key, const std::function<Image()>& make) {
    auto it = derived_.find(key);
    if (it != derived_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const Image picture = make();
    TextureHandle texture;
    if (!picture.Empty()) {
        texture = device_.CreateTexture(picture.width, picture.height, picture.rgba,
                                        TextureFilter::Linear);
    }
    derived_.emplace(key, CachedDerived{texture, frame_});
    return texture;
}

void RenderResources::FollowDevice() {
    const int generation = device_.ContentsGeneration();
    if (generation == deviceGeneration_) return;
    deviceGeneration_ = generation;
    // The handles still stand: a page is filled again through the same texture on its next use
    // (version 0 is no page's), and its half copy is made again after it.
    for (PageRecord& p : pages_) {
        p.version = 0;
        // Must differ from the 0 set above, or PageHalf would take the lost copy for a current
        // one.
        p.halfVersion = -1;
    }
    for (const auto& [key, t] : texts_)
        device_.DestroyTexture(t.texture.texture);
    texts_.clear();
    for (const auto& [key, d] : derived_)
        device_.DestroyTexture(d.texture);
    derived_.clear();
}

std::size_t RenderResources::pageTextureCount() const {
    std::size_t count = 0;
    for (const PageRecord& p : pages_) {
        if (p.texture) ++count;
    }
    return count;
}

// A change in frame 100 makes the end of frame 130 release the pages last used before frame 100.
// Another change before then moves both numbers on, so the wait starts over.
void RenderResources::SceneChanged() {
    sceneStart_ = frame_;
    releaseDue_ = frame_ + kSceneSettleFrames;
}

void RenderResources::ReleasePagesUnusedSince(std::uint64_t frame) {
    for (PageRecord& p : pages_) {
        if (!p.texture || p.lastUsed >= frame) continue;
        pageOfTexture_.erase(p.texture.id);
        device_.DestroyTexture(p.texture);
        device_.DestroyTexture(p.half.texture);
        // The record is emptied, not erased, because pages_ is indexed by page number.
        p = PageRecord{};
    }
}

void RenderResources::EndFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Something last used in frame 10 survives the end of frame 100 (age 90) and goes at the
        // end of frame 101.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            device_.DestroyTexture(it->second.texture.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = derived_.begin(); it != derived_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            device_.DestroyTexture(it->second.texture);
            it = derived_.erase(it);
        } else {
            ++it;
        }
    }
    // The textures hold these pages' pixels now; kept until the end of the frame that uploaded
    // them, for a half-size copy asked for in the same frame, and made again if needed later.
    for (const int page : uploaded_)
        sprites_.ReleasePixels(page);
    uploaded_.clear();
    // Pages made again for a derived picture stay while it is being made (a burning tile asks
    // every few frames), then go.
    if (frame_ % kKeepFrames == 0) sprites_.ReleaseUnusedPixels();
    if (releaseDue_ != 0 && frame_ >= releaseDue_) {
        ReleasePagesUnusedSince(sceneStart_);
        releaseDue_ = 0;
    }
    ++frame_;
}

}  // namespace engine
