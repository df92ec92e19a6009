#pragma once

#include "engine/Component.h"

namespace engine {

class RenderContext;

// Base of every component that draws: sprites, sliced sprites, tiles, labels, images, particle
// effects. The SceneRenderer visits the renderers of active objects for each camera that draws
// their layer; each adds its quads to the context. Renderers in world space are drawn back to
// front by their depth along the camera's view, then by sortingOrder, then in hierarchy order;
// on an overlay canvas they are drawn in hierarchy order.
class Renderer : public Component {
  public:
    // Breaks ties between renderers at the same depth: higher draws later (on top).
    int sortingOrder = 0;

    // Adds this renderer's quads for the camera of `context`.
    virtual void Draw(RenderContext& context) const = 0;
    // Something changes on screen without a tween or routine driving it (particles alive, a clip
    // playing), so the program must keep drawing frames.
    virtual bool Animating() const { return false; }

  protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
};

}  // namespace engine
