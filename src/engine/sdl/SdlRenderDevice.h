#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/RenderDevice.h"
#include "engine/sdl/WindowPartCopy.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// RenderDevice on an SDL_Renderer (OpenGL, else OpenGL ES 2; never the software renderer).
// Frames with a blur are drawn into an offscreen target the size of the drawable (the blur
// reads what was drawn before it) and copied to the window; others go straight to the window.
// A base layer that stays the same from one frame to the next (a still board under a HUD that
// moves) is drawn once into a target of its own and copied from there while it lasts; when a
// few small parts of it change (tiles turning), only those parts are drawn again into the target,
// with only the triangles that reach into it. Likewise, a frame that differs from the last one
// only in small parts (a clock ticking) is drawn in those parts into a kept picture of the whole
// frame, and only those parts are shown where the driver can copy part of the window's buffer;
// elsewhere the kept picture is shown whole.
class SdlRenderDevice final : public RenderDevice {
  public:
    // Nothing, with the reason in `error`, when neither renderer can be created.
    static std::unique_ptr<SdlRenderDevice> Create(SDL_Window* window, bool vsync,
                                                   std::string& error);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    TextureHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                TextureFilter filter) override;
    bool UpdateTexture(TextureHandle texture, std::span<const std::uint8_t> rgba) override;
    void DestroyTexture(TextureHandle texture) override;
    PixelSize TextureSize(TextureHandle texture) const override;
    void Submit(const RenderList& list) override;
    // Opaque, as the window shows it: the kept frame, or else the last frame drawn again into
    // the offscreen target (a presented frame cannot be read back), with the textures as they
    // are now.
    Image ReadPixels() override;
    PixelSize DrawableSize() const override;
    float PixelDensity() const override;

    // The driver dropped the render targets' pixels: nothing kept may be shown again.
    void TargetsLost() {
        baseReady_ = false;
        frameKept_ = false;
        backKept_ = false;
    }
    // The window's pixels were lost (uncovered): the next frame is shown whole.
    void WindowExposed() { windowShown_ = false; }
    // Whether parts of the window can be shown without a swap (see WindowPartCopy).
    bool ShowsParts() const { return partCopy_.Available(); }

    const std::string& DriverName() const { return driver_; }
    bool HasVsync() const { return vsync_; }

  private:
    struct TextureRecord {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    struct BlurLevel {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    SdlRenderDevice(SDL_Window* window, SDL_Renderer* renderer);
    bool EnsureFrameTarget(int width, int height);
    void ReleaseTargets();
    void ReleaseBaseLayer();
    // Keeps baseReady_ true only while `list`'s base layer is the one drawn into base_, as
    // PlanBaseLayer decides.
    void PrepareBaseLayer(const RenderList& list, PixelSize size);
    // The list's base layer into base_: all of it (no parts), or only the parts over what
    // base_ holds.
    void DrawBaseLayer(const RenderList& list, PixelSize size, const std::vector<PixelRect>* parts);
    // The whole list into `target` (nullptr: the window), from the kept base layer when it is
    // ready; blurs only work into frame_.
    void Render(const RenderList& list, SDL_Texture* target);
    void DrawCommands(const RenderList& list, std::size_t first, std::size_t end,
                      SDL_Texture* target);
    void DrawTriangles(const RenderList& list, const DrawCommand& cmd);
    // The list drawn again into `target` (frame_, or the window's back buffer: nullptr) only
    // inside `parts` (the target holds the last list), the
    // base layer from base_ when that is ready.
    void DrawFrameParts(const RenderList& list, const std::vector<PixelRect>& parts,
                        SDL_Texture* target);
    // Shows frame_ in the window, whole (nothing when `parts` is empty and the window shows the
    // last frame already); used where the window's parts cannot be shown alone.
    void ShowKeptFrame(const std::vector<PixelRect>& parts);
    // Shows the back buffer, which holds the frame: only `parts` where the window shows the last
    // frame, all of it where it may not; swapped only if the copy fails.
    void ShowBackBuffer(const std::vector<PixelRect>& parts, PixelSize size);
    void Present();
    // A texture the last frame drew with changed: neither the kept frame nor the window shows
    // what that frame draws now.
    void LastFrameOutdated();
    // Sets the clip, within limit_ while a part is drawn again.
    void ApplyClip(std::optional<PixelRect> clip);
    void Blur(int strength, const std::optional<PixelRect>& region);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::string driver_;
    bool vsync_ = false;
    int maxTextureWidth_ = 0;
    int maxTextureHeight_ = 0;
    int premultipliedBlend_ = 0;  // an SDL_BlendMode made by SDL_ComposeCustomBlendMode
    std::unordered_map<std::uint32_t, TextureRecord> textures_;
    std::uint32_t nextId_ = 1;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool frameDrawn_ = false;
    RenderList last_;  // for ReadPixels and to tell whether the base layer changed
    SDL_Texture* base_ = nullptr;
    int baseWidth_ = 0;
    int baseHeight_ = 0;
    bool baseReady_ = false;  // base_ holds last_'s base layer, with the textures as they are
    std::optional<PixelRect> limit_;          // the part of base_ being drawn again
    std::vector<std::uint32_t> partIndices_;  // the triangles reaching into it
    std::vector<BlurLevel> blurLevels_;  // [0] is half the frame, each next half the one before
    std::optional<PixelRect> currentClip_;
    // frame_ holds last_ as the window shows it, with the textures as they are, and no blur.
    bool frameKept_ = false;
    bool windowShown_ = false;  // the window shows last_ (no expose since)
    // The window's back buffer holds last_ at backSize_ (not swapped since it was drawn).
    bool backKept_ = false;
    PixelSize backSize_;
    WindowPartCopy partCopy_;
};

}  // namespace engine
