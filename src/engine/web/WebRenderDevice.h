#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/RenderDevice.h"

namespace engine {

// RenderDevice on WebGL2 in a page's canvas. One shader draws every command (texture times
// vertex colour; untextured geometry samples a white pixel) with the three blend modes, clips
// as scissor rectangles. Frames with a blur are drawn into a framebuffer the size of the
// drawable and copied to the canvas; the blur halves that picture through a chain of smaller
// framebuffers with linear filtering and doubles it back. A base layer that stays the same is
// kept in a framebuffer of its own and redrawn there only where it changed, as PlanBaseLayer
// decides.
class WebRenderDevice final : public RenderDevice {
  public:
    // Nothing, with the reason in `error`, when the canvas gives no WebGL2 context.
    static std::unique_ptr<WebRenderDevice> Create(const std::string& canvasSelector,
                                                   std::string& error);
    ~WebRenderDevice() override;
    WebRenderDevice(const WebRenderDevice&) = delete;
    WebRenderDevice& operator=(const WebRenderDevice&) = delete;

    TextureHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                TextureFilter filter) override;
    bool UpdateTexture(TextureHandle texture, std::span<const std::uint8_t> rgba) override;
    void DestroyTexture(TextureHandle texture) override;
    PixelSize TextureSize(TextureHandle texture) const override;
    void Submit(const RenderList& list) override;
    // Draws the last frame again into the frame buffer and reads it back, opaque.
    Image ReadPixels() override;
    PixelSize DrawableSize() const override;
    float PixelDensity() const override { return density_; }

    // The platform sizes the canvas; the device draws at whatever size it has.
    void SetPixelDensity(float density) { density_ = density; }
    // The browser dropped the context's contents (a lost context): nothing kept may be shown.
    void TargetsLost() { baseReady_ = false; }
    // The browser gave the context back: makes the drawing objects again and the textures
    // empty at their sizes (their owners fill them again, see ContentsGeneration). False, with
    // the reason, when the drawing program cannot be made.
    bool Restore(std::string& error);
    int ContentsGeneration() const override { return generation_; }
    // "WebGL2: <renderer>", for the log.
    const std::string& Description() const { return description_; }

  private:
    struct Texture {
        unsigned id = 0;
        int width = 0;
        int height = 0;
        TextureFilter filter = TextureFilter::Linear;
    };
    // A framebuffer with its colour texture.
    struct Target {
        unsigned framebuffer = 0;
        unsigned texture = 0;
        int width = 0;
        int height = 0;
    };

    explicit WebRenderDevice(std::string canvasSelector);
    bool Init(std::string& error);
    // The program, the vertex arrays and buffers and the white texture of the current context.
    bool CreateObjects(std::string& error);
    bool EnsureTarget(Target& target, int width, int height, bool linear);
    static void Release(Target& target);
    // Binds a target (nullptr: the canvas) and sets the viewport and projection for it.
    void Bind(const Target* target, PixelSize size);
    void ApplyClip(const std::optional<PixelRect>& clip);
    void ApplyBlend(BlendMode blend);
    void UploadGeometry(const RenderList& list);
    void DrawCommands(const RenderList& list, std::size_t first, std::size_t end, bool toFrame);
    void DrawTriangles(const RenderList& list, const DrawCommand& cmd);
    // A target's picture onto the bound one, from its pixels `from` to `to` (the same rectangle
    // unless scaled), blending off.
    void Copy(const Target& source, const PixelRect& from, const PixelRect& to);
    void Blur(int strength, const std::optional<PixelRect>& region);
    void PrepareBaseLayer(const RenderList& list, PixelSize size);
    void DrawBaseLayer(const RenderList& list, PixelSize size, const std::vector<PixelRect>* parts);
    // The whole list into `target` (nullptr: the canvas), over the kept base where it is ready.
    void Render(const RenderList& list, const Target* target, PixelSize size);

    std::string canvasSelector_;
    std::string description_;
    int context_ = 0;
    float density_ = 1;
    int maxTextureSize_ = 0;
    unsigned program_ = 0;
    int scaleUniform_ = -1;
    unsigned geometryArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned partIndexBuffer_ = 0;
    unsigned quadArray_ = 0;
    unsigned quadBuffer_ = 0;
    unsigned white_ = 0;
    std::unordered_map<std::uint32_t, Texture> textures_;
    std::uint32_t nextId_ = 1;

    PixelSize bound_;  // the size of the bound target
    std::optional<PixelRect> clip_;
    std::optional<BlendMode> blend_;  // nothing: blending off
    std::optional<PixelRect> limit_;  // the part of the base being drawn again
    std::vector<std::uint32_t> partIndices_;

    Target frame_;
    Target base_;
    bool baseReady_ = false;
    std::vector<Target> blurLevels_;  // [0] is half the frame, each next half the one before
    RenderList last_;
    bool shown_ = false;
    int generation_ = 0;
};

}  // namespace engine
