#include "engine/SceneRenderer.h"

#include <algorithm>
#include <numeric>

#include "engine/Animator.h"
#include "engine/BlurEffect.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace engine {

SceneRenderer::SceneRenderer(RenderDevice& device, TextRasterizer& text)
    : resources_(device, text, collections_), context_(resources_, collections_) {}

void SceneRenderer::Collect(GameObject& object, const Canvas* canvas) {
    if (!object.activeInHierarchy() || object.pendingDestroy()) return;
    if (const auto* c = object.GetComponent<Canvas>();
        c != nullptr && c->isActiveAndEnabled() &&
        c->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        canvas = c;
        canvases_.push_back(c);
    }
    for (int i = 0; i < object.componentCount(); ++i) {
        const auto* r = dynamic_cast<const Renderer*>(object.GetComponentAt(i));
        if (r != nullptr && r->enabled() && !r->pendingDestroy())
            entries_.push_back({r, canvas, &object});
    }
    for (int i = 0; i < object.childCount(); ++i)
        Collect(*object.GetChild(i), canvas);
}

void SceneRenderer::Render(World& world, RenderList& list) {
    stats_ = {};
    entries_.clear();
    canvases_.clear();
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        if (canvas->isActiveAndEnabled()) canvas->Refresh();
    }
    for (Scene* scene : {world.activeScene(), &world.persistentScene()}) {
        if (scene == nullptr) continue;
        for (GameObject* root : scene->GetRootGameObjects())
            Collect(*root, nullptr);
    }

    std::vector<Camera*> cameras;
    for (Camera* camera : Camera::AllCameras(world)) {
        if (camera->gameObject()->activeInHierarchy()) cameras.push_back(camera);
    }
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
    for (BlurEffect* blur : world.FindObjectsOfType<BlurEffect>()) {
        if (blur->active() && blur->GetComponent<Camera>() == nullptr) looseBlurs.push_back(blur);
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
        first = false;
        if (const auto* blur = camera->GetComponent<BlurEffect>(); blur && blur->active()) {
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
