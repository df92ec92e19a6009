#pragma once

#include <vector>

#include "engine/RenderContext.h"
#include "engine/RenderList.h"
#include "engine/RenderResources.h"
#include "engine/SpriteCollections.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Renderer;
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

  private:
    struct Entry {
        const Renderer* renderer;
        const Canvas* canvas;  // the overlay canvas it lies on, or nullptr
        GameObject* object;
    };

    void Collect(GameObject& object, const Canvas* canvas);
    void DrawCamera(World& world, const Camera& camera, RenderList& list, bool first);

    SpriteCollections collections_;
    RenderResources resources_;
    RenderContext context_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;
    std::vector<const Canvas*> canvases_;
    Stats stats_;
};

}  // namespace engine
