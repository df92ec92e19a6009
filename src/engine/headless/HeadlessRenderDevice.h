#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/RenderDevice.h"

namespace engine {

// A render device without a screen: keeps the textures it is given and the last frame it was
// asked to draw, so tests can look at both.
class HeadlessRenderDevice final : public RenderDevice {
  public:
    struct TextureRecord {
        int width = 0;
        int height = 0;
        TextureFilter filter = TextureFilter::Linear;
        Image pixels;
        int updates = 0;
    };

    explicit HeadlessRenderDevice(PixelSize drawable = {1280, 720}, float density = 1.0f);

    TextureHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                TextureFilter filter) override;
    bool UpdateTexture(TextureHandle texture, std::span<const std::uint8_t> rgba) override;
    void DestroyTexture(TextureHandle texture) override;
    PixelSize TextureSize(TextureHandle texture) const override;
    void Submit(const RenderList& list) override;
    // A picture of the drawable size filled with the last frame's clear colour.
    Image ReadPixels() override;
    PixelSize DrawableSize() const override { return drawable_; }
    float PixelDensity() const override { return density_; }

    void SetDrawableSize(PixelSize size) { drawable_ = size; }
    void SetPixelDensity(float density) { density_ = density; }
    // As a lost and restored context does: every texture keeps its size but not its pixels.
    void LoseContents();
    int ContentsGeneration() const override { return generation_; }

    const RenderList& LastFrame() const { return last_; }
    int FrameCount() const { return frames_; }
    std::size_t LiveTextureCount() const { return textures_.size(); }
    // The record of a live texture; nullptr when unknown or destroyed.
    const TextureRecord* Texture(TextureHandle texture) const;

  private:
    PixelSize drawable_;
    float density_;
    std::unordered_map<std::uint32_t, TextureRecord> textures_;
    std::uint32_t nextId_ = 1;
    RenderList last_;
    int frames_ = 0;
    int generation_ = 0;
};

}  // namespace engine
