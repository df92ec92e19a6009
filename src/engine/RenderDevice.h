#pragma once

#include <cstdint>
#include <span>

#include "engine/Image.h"
#include "engine/RenderList.h"

namespace engine {

enum class TextureFilter : std::uint8_t { Linear, Nearest };

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// Where frames are drawn: textures and the submission of one RenderList per frame.
class RenderDevice {
  public:
    virtual ~RenderDevice() = default;

    // A texture from width*height RGBA8 straight-alpha pixels (rows top to bottom). An empty
    // handle, with a log line, when the size is not positive, the pixels are too few or the
    // device refuses it.
    virtual TextureHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                        TextureFilter filter) = 0;
    // Replaces all pixels of the texture (same size). False for an unknown handle or too few
    // pixels.
    virtual bool UpdateTexture(TextureHandle texture, std::span<const std::uint8_t> rgba) = 0;
    // Unknown or empty handles are ignored. Commands that still name a destroyed texture are
    // skipped.
    virtual void DestroyTexture(TextureHandle texture) = 0;
    // {0, 0} for an unknown handle.
    virtual PixelSize TextureSize(TextureHandle texture) const = 0;

    // Draws the list and shows it.
    virtual void Submit(const RenderList& list) = 0;
    // The pixels of the last submitted frame at drawable size; before the first frame, a blank
    // picture of the current drawable size.
    virtual Image ReadPixels() = 0;

    // The size frames are drawn at, in pixels.
    virtual PixelSize DrawableSize() const = 0;
    // Drawable pixels per window unit: 1 on ordinary screens, 2 on a typical hi-DPI screen.
    virtual float PixelDensity() const = 0;
    // Grows each time the device lost the pixels of its textures (a browser's lost and restored
    // drawing context): the handles stay, at their sizes, but whoever filled them fills them
    // again.
    virtual int ContentsGeneration() const { return 0; }
};

}  // namespace engine
