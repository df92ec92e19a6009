#include "engine/SceneRenderer.h"

#include <algorithm>
#include <numeric>
#include <typeinfo>

#include "engine/Animator.h"
#include "engine/BlurEffect.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace engine {

SceneRenderer::SceneRenderer(RenderDevice& device, TextRasterizer& text)
    : resources_(device, text, collections_), context_(resources_, collections_) {}

SceneRenderer::Kind SceneRenderer::KindOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, kind] : kinds_) {
        if (known == type) return kind;
    }
    Kind kind = Kind::Other;
    if (dynamic_cast<const Renderer*>(&component)) {
        kind = Kind::Renderer;
    } else if (dynamic_cast<const Canvas*>(&component)) {
        kind = Kind::Canvas;
    } else if (dynamic_cast<const Camera*>(&component)) {
        kind = Kind::Camera;
    } else if (dynamic_cast<const BlurEffect*>(&component)) {
        kind = Kind::Blur;
    } else if (dynamic_cast<const Animator*>(&component)) {
        kind = Kind::Animator;
    }
    kinds_.emplace_back(type, kind);
    return kind;
}

void SceneRenderer::Collect(GameObject& object, Canvas* canvas) {
    if (!object.activeInHierarchy() || object.pendingDestroy()) return;
    const std::size_t firstEntry = entries_.size();
    for (int i = 0; i < object.componentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        if (c == nullptr || !c->enabled() || c->pendingDestroy()) continue;
        switch (KindOf(*c)) {
            case Kind::Renderer: {
                const auto* r = static_cast<const Renderer*>(c);
                entries_.push_back({r, canvas, &object});
                if (!animating_ && r->Animating()) animating_ = true;
                break;
            }
            case Kind::Canvas: {
                auto* own = static_cast<Canvas*>(c);
                if (own->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
                    canvas = own;
                    canvases_.push_back(own);
                    // Renderers of the canvas's own object lie on it too.
                    for (std::size_t e = firstEntry; e < entries_.size(); ++e)
                        entries_[e].canvas = own;
                }
                break;
            }
            case Kind::Camera:
                cameras_.push_back(static_cast<Camera*>(c));
                break;
            case Kind::Blur: {
                const auto* blur = static_cast<const BlurEffect*>(c);
                if (blur->strength > 0) blurs_.push_back(blur);
                break;
            }
            case Kind::Animator: {
                const auto* a = static_cast<const Animator*>(c);
                if (!animating_ && a->speed != 0 && a->IsPlaying()) animating_ = true;
                break;
            }
            case Kind::Other:
                break;
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        Collect(*object.GetChild(i), canvas);
}

void SceneRenderer::Render(World& world, RenderList& list) {
    stats_ = {};
    entries_.clear();
    canvases_.clear();
    cameras_.clear();
    blurs_.clear();
    animating_ = false;
    for (Scene* scene : {world.activeScene(), &world.persistentScene()}) {
        if (scene == nullptr) continue;
        for (GameObject* root : scene->GetRootGameObjects())
            Collect(*root, nullptr);
    }
    // Layout first: it places the canvases' objects and cameras.
    for (Canvas* canvas : canvases_)
        canvas->Refresh();

    std::vector<Camera*>& cameras = cameras_;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The first camera's background fills the frame when it covers all of it; elsewhere the
    // frame starts black and each clearing camera fills its own rectangle.
    const Screen& screen = world.screen();
    bool firstFills = false;
    if (!cameras.empty() && cameras.front()->clearColor) {
        const CameraView v = CameraView::Of(*cameras.front(), screen.width(), screen.height());
        firstFills = v.pixels.x <= 0 && v.pixels.y <= 0 && v.pixels.width >= screen.width() &&
                     v.pixels.height >= screen.height();
    }
    list.Reset(firstFills ? cameras.front()->backgroundColor : Color::black());

    // Blur effects that sit on no camera blur before the first overlay canvas.
    std::vector<const BlurEffect*> looseBlurs;
    for (const BlurEffect* blur : blurs_) {
        if (blur->GetComponent<Camera>() == nullptr) looseBlurs.push_back(blur);
    }
    bool looseDone = looseBlurs.empty();
    auto pushLoose = [&] {
        if (looseDone) return;
        list.SetClip(std::nullopt);
        for (const BlurEffect* blur : looseBlurs) {
            list.PushBlur(blur->strength);
            ++stats_.blurs;
        }
        looseDone = true;
    };

    bool first = true;
    for (const Camera* camera : cameras) {
        const bool overlay =
            std::any_of(canvases_.begin(), canvases_.end(),
                        [camera](const Canvas* c) { return c->overlayCamera() == camera; });
        if (overlay) pushLoose();
        DrawCamera(world, *camera, list, first);
        // A full-frame first camera under others (the board under the HUD) is the base layer,
        // which a device may keep while it does not change.
        if (first && firstFills && cameras.size() > 1) list.EndBaseLayer();
        first = false;
        for (const BlurEffect* blur : blurs_) {
            if (blur->gameObject() != camera->gameObject()) continue;
            list.SetClip(std::nullopt);
            list.PushBlur(blur->strength);
            ++stats_.blurs;
        }
    }
    pushLoose();
    list.SetClip(std::nullopt);
    resources_.EndFrame();
}

void SceneRenderer::DrawCamera(World& world, const Camera& camera, RenderList& list, bool first) {
    const Screen& screen = world.screen();
    const CameraView view = CameraView::Of(camera, screen.width(), screen.height());
    if (view.pixels.width <= 0 || view.pixels.height <= 0) return;
    ++stats_.cameras;
    const bool fullScreen = view.pixels.x <= 0 && view.pixels.y <= 0 &&
                            view.pixels.width >= screen.width() &&
                            view.pixels.height >= screen.height();
    list.SetClip(fullScreen ? std::nullopt : std::optional<PixelRect>(view.pixels));
    if (camera.clearColor && !(first && fullScreen)) {
        list.PushRect(
            {static_cast<float>(view.pixels.x), static_cast<float>(view.pixels.y),
             static_cast<float>(view.pixels.width), static_cast<float>(view.pixels.height)},
            ToColor32(camera.backgroundColor));
    }

    const Canvas* ownCanvas = nullptr;
    for (const Canvas* c : canvases_) {
        if (c->overlayCamera() == &camera) ownCanvas = c;
    }

    context_.Clear();
    context_.SetView(view);
    int sequence = 0;
    for (const Entry& e : entries_) {
        ++sequence;
        if (ownCanvas != nullptr ? e.canvas != ownCanvas : e.canvas != nullptr) continue;
        if (ownCanvas == nullptr && !camera.Draws(*e.object)) continue;
        context_.SetSequence(sequence);
        context_.SetOnCanvas(e.canvas != nullptr);
        e.renderer->Draw(context_);
        ++stats_.renderers;
    }

    const auto& items = context_.items();
    order_.resize(items.size());
    std::iota(order_.begin(), order_.end(), 0u);
    if (ownCanvas != nullptr) {
        // Hierarchy order: the items were made in it.
    } else {
        std::stable_sort(order_.begin(), order_.end(), [&items](std::uint32_t a, std::uint32_t b) {
            const auto& x = items[a];
            const auto& y = items[b];
            if (x.depth != y.depth) return x.depth > y.depth;
            if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
            return x.sequence < y.sequence;
        });
    }
    const auto& quads = context_.quads();
    for (std::uint32_t index : order_) {
        const auto& item = items[index];
        if (item.quadCount == 0) continue;
        ++stats_.items;
        for (std::uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) {
            list.PushQuad(quads[q].texture, quads[q].blend, quads[q].vertices);
            ++stats_.quads;
        }
    }
}

bool SceneRenderer::AnythingAnimating(World& world) {
    for (const Renderer* r : world.FindObjectsOfType<Renderer>()) {
        if (r->enabled() && r->Animating()) return true;
    }
    for (const Animator* a : world.FindObjectsOfType<Animator>()) {
        if (a->enabled() && a->speed != 0 && a->IsPlaying()) return true;
    }
    return false;
}

}  // namespace engine
