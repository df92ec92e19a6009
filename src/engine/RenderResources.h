#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "engine/TextRasterizer.h"

namespace engine {

class SpriteCollections;

// The device textures behind a scene's pictures: one per sprite page (uploaded on first use and
// again when the page changes; the registry then lets go of pages it can make again), one per piece
// of text set at one size, and pictures derived from others (a burned tile face). Text and derived
// pictures that no frame used for a while are released, so labels that count up every frame do not
// pile up textures. Page textures live as long as the scene that draws them: a while after another
// scene comes, the pages it has not drawn are released (the last scene's art), and uploaded again
// from their pages when a scene draws them, so one scene's art does not stay beside the next's.
class RenderResources {
  public:
    struct TextTexture {
        TextureHandle texture;
        int width = 0;
        int height = 0;
    };

    RenderResources(RenderDevice& device, TextRasterizer& text, const SpriteCollections& sprites);
    ~RenderResources();
    RenderResources(const RenderResources&) = delete;
    RenderResources& operator=(const RenderResources&) = delete;

    RenderDevice& device() { return device_; }
    TextRasterizer& rasterizer() { return text_; }

    TextureHandle PageTexture(int page);
    // A page texture's half-size copy, for pictures drawn much smaller than their pixels (a
    // board of many tiles): sampling half as many texels is faster and shimmers less. Texture
    // coordinates of the page times (uScale, vScale) address the same places in it. Made on
    // first use; an empty handle for textures that are not pages.
    struct HalfTexture {
        TextureHandle texture;
        float uScale = 1;
        float vScale = 1;
    };
    HalfTexture PageHalf(TextureHandle pageTexture);
    // The text set in `style`, wrapped at `wrapWidth` pixels (0: only at line breaks).
    TextTexture Text(const TextStyle& style, std::string_view utf8, int wrapWidth,
                     TextAlignment alignment);
    TextMetrics MeasureText(const TextStyle& style, std::string_view utf8, int wrapWidth);
    // A picture made once by `make` and kept under `key` while frames use it. An empty picture
    // gives an empty handle.
    TextureHandle Derived(const std::string& key, const std::function<Image()>& make);

    // Fills the textures again after the device lost their pixels (see
    // RenderDevice::ContentsGeneration): pages on their next use, text and derived pictures
    // made anew. Called before each frame is drawn.
    void FollowDevice();

    // Ends a frame: releases text and derived textures unused for kKeepFrames frames, and the
    // page textures a new scene has not drawn in its first kSceneSettleFrames frames.
    void EndFrame();
    static constexpr int kKeepFrames = 90;
    // Another scene is shown from this frame on. The frames it waits for let the old scene's
    // fade out finish and the new one show all it shows at first; art it shows later (a panel)
    // is uploaded as it was the first time.
    void SceneChanged();
    static constexpr int kSceneSettleFrames = 30;

    std::size_t pageTextureCount() const;
    std::size_t textTextureCount() const { return texts_.size(); }
    std::size_t derivedTextureCount() const { return derived_.size(); }

  private:
    struct PageRecord {
        TextureHandle texture;
        int version = 0;
        HalfTexture half;
        int halfVersion = 0;
        std::uint64_t lastUsed = 0;  // frame
    };
    struct CachedText {
        TextTexture texture;
        std::uint64_t lastUsed = 0;
    };
    struct CachedDerived {
        TextureHandle texture;
        std::uint64_t lastUsed = 0;
    };

    RenderDevice& device_;
    TextRasterizer& text_;
    const SpriteCollections& sprites_;
    std::vector<PageRecord> pages_;
    std::unordered_map<std::uint32_t, int> pageOfTexture_;
    std::unordered_map<std::string, CachedText> texts_;
    std::unordered_map<std::string, CachedDerived> derived_;
    std::vector<int> uploaded_;  // pages uploaded this frame
    void ReleasePagesUnusedSince(std::uint64_t frame);

    std::uint64_t frame_ = 1;
    std::uint64_t sceneStart_ = 0;  // frame the shown scene came in
    std::uint64_t releaseDue_ = 0;  // frame its unused pages go; 0: none pending
    int deviceGeneration_ = 0;
};

}  // namespace engine
