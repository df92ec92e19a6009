#pragma once

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/RenderContext.h"
#include "engine/RenderList.h"
#include "engine/RenderResources.h"
#include "engine/SpriteCollections.h"

namespace engine {

class BlurEffect;
class Camera;
class Canvas;
class Component;
class GameObject;
class Renderer;
class Screen;
class TextRasterizer;
class World;

// Turns a world into one frame's RenderList: for each enabled camera in depth order, the
// renderers of active objects it draws (its culling mask against the object's layer), world
// renderers back to front (depth along the view, then sortingOrder, then hierarchy order) and
// an overlay canvas's renderers in hierarchy order through the canvas's own camera. A camera
// that clears fills its rectangle with its background colour first; a BlurEffect on a camera
// blurs what was drawn up to it, one elsewhere blurs before the first overlay canvas.
//
// The textures come from the render device it was made with; the sprite collections it owns are
// filled by the asset loader.
class SceneRenderer {
  public:
    struct Stats {
        int cameras = 0;
        int renderers = 0;  // renderer draws, summed over the cameras
        int items = 0;
        int quads = 0;
        int blurs = 0;
    };

    SceneRenderer(RenderDevice& device, TextRasterizer& text);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    SpriteCollections& collections() { return collections_; }
    const SpriteCollections& collections() const { return collections_; }
    RenderResources& resources() { return resources_; }

    // Resets `list` and draws the world into it, at the size of the world's screen.
    void Render(World& world, RenderList& list);
    const Stats& stats() const { return stats_; }

    // Whether any renderer changes on its own (particles alive, clips playing).
    static bool AnythingAnimating(World& world);
    // The same, as found while drawing the last frame (no extra pass over the world).
    bool lastFrameAnimating() const { return animating_; }

  private:
    struct Entry {
        const Renderer* renderer;
        const Canvas* canvas;  // the overlay canvas it lies on, or nullptr
        GameObject* object;
    };
    enum class Kind : std::uint8_t { Other, Renderer, Canvas, Camera, Blur, Animator };

    // One drawn item, as the next frame compares it.
    struct DrawnItem {
        const void* owner = nullptr;
        int part = 0;
        const Camera* camera = nullptr;  // the one it was drawn through
        std::uint64_t hash = 0;  // of its quads (textures, blending, corners, colours, uvs), clip
        Rect bounds;             // in drawable pixels
    };

    // What a component is, found by dynamic_cast once per type and remembered.
    Kind KindOf(const Component& component);
    void Collect(GameObject& object, Canvas* canvas);
    void DrawCamera(World& world, const Camera& camera, RenderList& list, bool first);
    // Where the items drawn now differ from the ones drawn `before`: a few rectangles around
    // the changes (none when nothing changed).
    static std::vector<PixelRect> ChangeRects(const std::vector<DrawnItem>& now,
                                              const std::vector<DrawnItem>& before,
                                              const Screen& screen);
    // At most this many: changes far apart get rectangles of their own rather than one
    // rectangle over the space between them.
    static constexpr std::size_t kMaxChangeRects = 4;
    // Of items found in both frames, as (place now, place before) in the present order, the
    // ones (indices into `common`) outside a longest run that kept its order.
    static std::vector<std::size_t> MovedInOrder(
        const std::vector<std::pair<std::size_t, std::size_t>>& common);
    static DrawnItem Describe(const RenderContext::Item& item,
                              const std::vector<RenderContext::Quad>& quads, const Camera& camera,
                              const std::optional<PixelRect>& clip);

    SpriteCollections collections_;
    RenderResources resources_;
    RenderContext context_;
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;
    std::vector<Canvas*> canvases_;
    std::vector<Camera*> cameras_;
    std::vector<const BlurEffect*> blurs_;
    bool animating_ = false;
    Stats stats_;
    std::uint64_t serial_ = 0;
    int sceneLoads_ = -1;       // the world's, at the last frame (none yet: the first is new)
    bool recordDrawn_ = false;  // while drawing the base layer's camera
    // What the items of a frame were drawn over: the next frame compares with it only when
    // it directly follows and has the same.
    struct DrawnOver {
        std::uint64_t serial = 0;  // 0: nothing to compare with
        Color clear;
        int width = 0;
        int height = 0;
        bool FollowedBy(std::uint64_t next, Color nextClear, const Screen& screen) const;
    };
    std::vector<DrawnItem> drawn_, lastDrawn_;  // the base layer's items
    DrawnOver lastBase_;
    // Every camera's items and clears, for where the whole frame changed. A frame with a blur
    // is compared with nothing: the blur changes pixels that no item accounts for.
    std::vector<DrawnItem> frameDrawn_, lastFrameDrawn_;
    DrawnOver lastFrame_;
    std::uint64_t sameSince_ = 0;  // the first of the frames that look like the last one
};

}  // namespace engine
