#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/Image.h"
#include "engine/Math.h"

namespace engine {

// A texture made by a RenderDevice. Zero is "no texture": geometry is drawn in its vertex colours.
struct TextureHandle {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const TextureHandle&) const = default;
};

enum class BlendMode : std::uint8_t {
    Alpha,          // straight alpha: src * a + dst * (1 - a)
    Additive,       // src * a + dst
    Premultiplied,  // src + dst * (1 - a), for pictures whose colours already carry their alpha
};

// Whole pixels, origin at the top-left corner of the drawable.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Position in drawable pixels (top-left origin, y down), colour, texture coordinate (0..1).
// The layout (two floats, four bytes, two floats) matches what the backends upload directly.
struct Vertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

// Converts a float colour (0..1 per channel, clamped) to bytes, rounding to nearest.
Color32 ToColor32(Color c);
// The same colour with its RGB multiplied by its alpha, for BlendMode::Premultiplied.
Color32 Premultiply(Color32 c);

enum class DrawCommandKind : std::uint8_t { Triangles, Blur };

struct DrawCommand {
    DrawCommandKind kind = DrawCommandKind::Triangles;
    // Triangles: the texture, blend mode and clip for indices [firstIndex, firstIndex+indexCount)
    // of RenderList::Indices(), which index RenderList::Vertices().
    TextureHandle texture;
    BlendMode blend = BlendMode::Alpha;
    std::optional<PixelRect> clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Blur: how many halvings of resolution the blur goes through (1 softens slightly, each
    // further pass doubles the radius); region limits the blurred area (none: whole frame).
    int blurStrength = 0;
    std::optional<PixelRect> blurRegion;

    bool operator==(const DrawCommand&) const = default;
};

// Everything one frame draws, in order, already projected to drawable pixels. Consecutive
// triangles with the same texture, blend mode and clip join one command, so a device draws
// each run with one call. Reused frame after frame: Reset keeps the memory.
class RenderList {
  public:
    void Reset(Color clearColor = Color::black());

    Color ClearColor() const { return clearColor_; }

    // Clip for the geometry pushed after this call (none: the whole drawable).
    void SetClip(std::optional<PixelRect> clip) { clip_ = clip; }
    const std::optional<PixelRect>& Clip() const { return clip_; }

    // Triangles; indices are relative to `vertices`. Indices that point past the vertices are
    // dropped with their triangle, and so is a trailing incomplete triangle.
    void PushTriangles(TextureHandle texture, BlendMode blend, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices);

    // A quad from four corners in drawing order around the quad (for example top-left,
    // top-right, bottom-right, bottom-left); any convex quad, the mapping is affine per triangle.
    void PushQuad(TextureHandle texture, BlendMode blend, const std::array<Vector2, 4>& corners,
                  const std::array<Vector2, 4>& uvs, Color32 color);
    void PushQuad(TextureHandle texture, BlendMode blend, const std::array<Vertex, 4>& corners);
    // The whole texture (uv 0..1) on a quad; corners as above, uv (0,0) at corners[0].
    void PushQuad(TextureHandle texture, BlendMode blend, const std::array<Vector2, 4>& corners,
                  Color32 color = {});
    // An untextured axis-aligned rectangle.
    void PushRect(const Rect& rect, Color32 color, BlendMode blend = BlendMode::Alpha);

    // Blurs everything drawn so far (inside `region`, or the whole frame). Strength 0 or less
    // pushes nothing.
    void PushBlur(int strength, std::optional<PixelRect> region = std::nullopt);

    // Everything pushed so far is the frame's base layer: the picture of the first camera over
    // the clear colour, before anything that lies on top of it (a HUD). Later pushes never join
    // its commands. A device may keep the base layer's pixels and show them again while the
    // next frames' base layers are the same, which saves drawing a still board every frame.
    void EndBaseLayer();
    // Commands of the base layer (the first ones); 0 when none was marked.
    std::size_t BaseCommandCount() const { return baseCommands_; }
    // Whether both lists have a base layer that draws the same: the same clear colour, commands
    // and geometry.
    bool SameBaseLayer(const RenderList& other) const;
    // Frame `serial` of its maker; its base layer differs from the one of frame serial - 1 only
    // inside the rectangles `changed` (none: nowhere; nothing: anywhere), so a device that kept
    // that frame's base need only draw these parts again. Serial 0: not known.
    void SetBaseChange(std::uint64_t serial, std::optional<std::vector<PixelRect>> changed) {
        serial_ = serial;
        baseChanged_ = std::move(changed);
    }
    std::uint64_t Serial() const { return serial_; }
    const std::optional<std::vector<PixelRect>>& BaseChanged() const { return baseChanged_; }
    // The same for the whole frame: it differs only inside these rectangles from each frame of
    // serials `since` to Serial() - 1 (frames that all look the same), so a device that kept
    // one of them need only draw and show these parts.
    void SetFrameChange(std::uint64_t since, std::optional<std::vector<PixelRect>> changed) {
        frameChangeSince_ = since;
        frameChanged_ = std::move(changed);
    }
    const std::optional<std::vector<PixelRect>>& FrameChanged() const { return frameChanged_; }
    std::uint64_t FrameChangeSince() const { return frameChangeSince_; }
    // Whether any command of the list draws with the texture.
    bool Uses(TextureHandle texture) const;

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    bool HasBlur() const { return blurCount_ > 0; }

  private:
    DrawCommand& BatchFor(TextureHandle texture, BlendMode blend);

    Color clearColor_ = Color::black();
    std::optional<PixelRect> clip_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand> commands_;
    int blurCount_ = 0;
    std::size_t baseCommands_ = 0;
    std::size_t baseVertices_ = 0;
    std::size_t baseIndices_ = 0;
    std::uint64_t serial_ = 0;
    std::optional<std::vector<PixelRect>> baseChanged_;
    std::optional<std::vector<PixelRect>> frameChanged_;
    std::uint64_t frameChangeSince_ = 0;
};

}  // namespace engine
