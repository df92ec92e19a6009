/*
 * Builds one frame's draw list from a world and works out which pixels differ from the frame
 * before. Render gathers renderers, canvases, cameras and blurs through Collect, lets the canvases
 * lay themselves out, sorts the cameras by depth and runs DrawCamera for them in that order.
 * DrawCamera has the renderers fill the shared context with items, pushes their quads and records
 * a hash and bounds for each item drawn. ChangeRects compares these records with the last frame's,
 * which is done only when both frames are consecutive and share clear colour and size.
 */
#include "engine/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

#include "engine/Animator.h"
#include "engine/BlurEffect.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace engine {

SceneRenderer::SceneRenderer(RenderDevice& device, TextRasterizer& text)
    : resources_(device, text, collections_), context_(resources_, collections_) {}

// Looks the type up by the address of its type_info and tries the casts only for one not listed
// yet. A type that fits no cast is remembered as Other, so it is not cast again either.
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

// Walks the tree depth first, parents before children, so entries_ ends up in hierarchy order,
// which DrawCamera numbers. An inactive or dying object drops its whole subtree. The canvas is
// passed by value: one found here holds for the children below but not for the object's siblings.
void SceneRenderer::Collect(GameObject& object, Canvas* canvas) {
    if (!object.activeInHierarchy() || object.pendingDestroy()) return;
    // Marks where this object's own entries begin. With a renderer as component 0 and an overlay
    // canvas as component 1, the entry is stored with the inherited canvas first and corrected
    // when the canvas is met.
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
                // Effects of strength zero or less are left out here, so they do not count in
                // stats_.blurs, which would stop the frame comparison.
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
    resources_.FollowDevice();
    // A new scene's first frame: the last scene's art may go, and text out of view waits.
    const bool newScene = world.sceneLoads() != sceneLoads_;
    sceneLoads_ = world.sceneLoads();
    if (newScene) resources_.SceneChanged();
    stats_ = {};
    context_.SetDeferTextOutOfView(newScene);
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
    // Takes effect at most once a frame: called before each overlay camera, and again after the
    // loop for a frame without one. The clip is lifted first, or the blur would be recorded under
    // the last camera's rectangle.
    auto pushLoose = [&] {
        if (looseDone) return;
        list.SetClip(std::nullopt);
        for (const BlurEffect* blur : looseBlurs) {
            list.PushBlur(blur->strength);
            ++stats_.blurs;
        }
        looseDone = true;
    };

    // Counted up before use, so the first frame is 1 and 0 stays free to mean that there is
    // nothing to compare with.
    ++serial_;
    frameDrawn_.clear();
    bool first = true;
    bool based = false;
    for (const Camera* camera : cameras) {
        const bool overlay =
            std::any_of(canvases_.begin(), canvases_.end(),
                        [camera](const Canvas* c) { return c->overlayCamera() == camera; });
        if (overlay) pushLoose();
        // A full-frame first camera under others (the board under the HUD) is the base layer,
        // which a device may keep while it does not change, or draw again only where it did.
        const bool base = first && firstFills && cameras.size() > 1;
        recordDrawn_ = base;
        drawn_.clear();
        DrawCamera(world, *camera, list, first);
        recordDrawn_ = false;
        if (base) {
            list.EndBaseLayer();
            // With the last base layer at serial 7, frame 8 can be compared and frame 9 cannot, as
            // the rectangles tell the change over one step.
            const bool follows = lastBase_.FollowedBy(serial_, list.ClearColor(), screen);
            list.SetBaseChange(serial_, follows
                                            ? std::optional(ChangeRects(drawn_, lastDrawn_, screen))
                                            : std::nullopt);
            std::swap(drawn_, lastDrawn_);
            lastBase_ = {serial_, list.ClearColor(), screen.width(), screen.height()};
            based = true;
        }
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
    if (!based) {
        // A frame without a base layer breaks the chain, so the next base layer reports an unknown
        // change.
        lastBase_.serial = 0;
        list.SetBaseChange(serial_, std::nullopt);
    }
    const bool frameFollows =
        stats_.blurs == 0 && lastFrame_.FollowedBy(serial_, list.ClearColor(), screen);
    if (frameFollows) {
        std::vector<PixelRect> changed = ChangeRects(frameDrawn_, lastFrameDrawn_, screen);
        // Frames that a loop at rest made but did not show look like the one before them, so
        // the change holds from the first of a run of such frames on.
        const bool same = changed.empty();
        // If frame 10 differs from 9 and frames 11 and 12 match it, sameSince_ stays 10 through
        // both, and a change in frame 13 is reported against 10. It moves to 13 after that report,
        // not before.
        list.SetFrameChange(sameSince_, std::move(changed));
        if (!same) sameSince_ = serial_;
    } else {
        list.SetFrameChange(serial_, std::nullopt);
        sameSince_ = serial_;
    }
    std::swap(frameDrawn_, lastFrameDrawn_);
    // A blurred frame is stored with serial 0, so the frame after it has nothing to compare with
    // either.
    lastFrame_ = {stats_.blurs == 0 ? serial_ : 0, list.ClearColor(), screen.width(),
                  screen.height()};
    resources_.EndFrame();
    // The text left out comes with the next frame, even on a still screen.
    if (context_.deferred() > 0) world.WakeWithin(0);
}

bool SceneRenderer::DrawnOver::FollowedBy(std::uint64_t next, Color nextClear,
                                          const Screen& screen) const {
    return serial != 0 && serial + 1 == next && nextClear == clear && screen.width() == width &&
           screen.height() == height;
}

namespace {

// The result depends on the order of the words. The multiplication spreads a bit upwards and the
// shift brings the high bits back down.
struct Hash {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    void Mix(std::uint64_t v) {
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    void Mix(const std::optional<PixelRect>& clip) {
        // The flag goes in first, so no clip and a clip of four zeros differ.
        Mix(clip.has_value());
        if (!clip) return;
        for (int v : {clip->x, clip->y, clip->width, clip->height})
            Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)));
    }
};

}  // namespace

// Reduces an item to what the next frame needs to tell whether it changed. The clip is hashed with
// the quads, as the same quads under another clip cover other pixels.
SceneRenderer::DrawnItem SceneRenderer::Describe(const RenderContext::Item& item,
                                                 const std::vector<RenderContext::Quad>& quads,
                                                 const Camera& camera,
                                                 const std::optional<PixelRect>& clip) {
    DrawnItem d;
    d.owner = item.owner;
    d.part = item.part;
    d.camera = &camera;
    Hash hash;
    hash.Mix(clip);
    auto mix = [&hash](std::uint64_t v) { hash.Mix(v); };
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (std::uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) {
        const RenderContext::Quad& quad = quads[q];
        mix(quad.texture.id);
        mix(static_cast<std::uint64_t>(quad.blend));
        for (const Vertex& v : quad.vertices) {
            // The words start at zero, so the bytes beyond a vertex shorter than 24 bytes hash the
            // same every time, and the assertion stops the build if a vertex outgrows them.
            std::uint64_t words[3] = {};
            static_assert(sizeof(Vertex) <= sizeof(words));
            std::memcpy(words, &v, sizeof(Vertex));
            for (std::uint64_t w : words)
                mix(w);
            // The first corner sets the box; starting from the zeros would stretch it to the
            // origin.
            if (!any) {
                minX = maxX = v.position.x;
                minY = maxY = v.position.y;
                any = true;
            }
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
    }
    d.hash = hash.h;
    d.bounds = {minX, minY, maxX - minX, maxY - minY};
    return d;
}

// Finds the fewest items to take out so that the rest stand in the same order in both frames. With
// last places 1, 2, 0 the run 1, 2 stays and index 2, the item from place 0, is returned.
std::vector<std::size_t> SceneRenderer::MovedInOrder(
    const std::vector<std::pair<std::size_t, std::size_t>>& common) {
    // Longest increasing run of last-frame places (patience sorting); the rest moved.
    const std::size_t n = common.size();
    std::vector<std::size_t> tails;  // index into common of the smallest tail of each length
    std::vector<std::size_t> parent(n, n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t place = common[k].second;
        // Finds the first run length whose tail is not below this place. For places 1, 2, 0 the
        // tails go from [0] to [0, 1] and then, since 0 is below both, to [2, 1]; the parent links
        // still lead from index 1 back to 0.
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), place,
            [&common](std::size_t t, std::size_t value) { return common[t].second < value; });
        if (at != tails.begin()) parent[k] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(k);
        } else {
            *at = k;
        }
    }
    std::vector<bool> stays(n, false);
    for (std::size_t k = tails.empty() ? n : tails.back(); k < n; k = parent[k])
        stays[k] = true;
    std::vector<std::size_t> moved;
    for (std::size_t k = 0; k < n; ++k)
        if (!stays[k]) moved.push_back(k);
    return moved;
}

// Matches items by owner, part and camera; new, gone, redrawn and reordered ones pass their bounds
// to add, which merges them.
std::vector<PixelRect> SceneRenderer::ChangeRects(const std::vector<DrawnItem>& drawn,
                                                  const std::vector<DrawnItem>& lastDrawn,
                                                  const Screen& screen) {
    using Key = std::tuple<const void*, int, const Camera*>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return (std::hash<const void*>()(std::get<0>(k)) * 31u +
                    static_cast<std::size_t>(std::get<1>(k))) *
                       31u +
                   std::hash<const void*>()(std::get<2>(k));
        }
    };
    auto keyOf = [](const DrawnItem& d) { return Key{d.owner, d.part, d.camera}; };
    std::unordered_map<Key, std::size_t, KeyHash> before;
    before.reserve(lastDrawn.size());
    // emplace keeps the first of two items with the same key; the later one is then not marked
    // kept, and its old bounds are added as if it were gone.
    for (std::size_t i = 0; i < lastDrawn.size(); ++i)
        before.emplace(keyOf(lastDrawn[i]), i);

    // Whole pixels around each change, one more for the edges' smoothing, within the screen;
    // a rectangle joins one it overlaps or that it barely enlarges.
    std::vector<PixelRect> rects;
    // Wider than int, so that the product of two large sides does not overflow.
    auto area = [](const PixelRect& r) {
        return static_cast<long long>(r.width) * static_cast<long long>(r.height);
    };
    auto join = [](const PixelRect& a, const PixelRect& b) {
        const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        const int x1 = std::max(a.x + a.width, b.x + b.width);
        const int y1 = std::max(a.y + a.height, b.y + b.height);
        return PixelRect{x0, y0, x1 - x0, y1 - y0};
    };
    auto add = [&](const Rect& r) {
        // A span from x 10.4 to 15.6 becomes 9 to 17: floor 10 less one, ceil 16 plus one. What
        // lies well off the screen ends with right at or below left and adds nothing.
        const int left = std::max(0, static_cast<int>(std::floor(r.x)) - 1);
        const int top = std::max(0, static_cast<int>(std::floor(r.y)) - 1);
        const int right = std::min(screen.width(), static_cast<int>(std::ceil(r.x + r.width)) + 1);
        const int bottom =
            std::min(screen.height(), static_cast<int>(std::ceil(r.y + r.height)) + 1);
        if (right <= left || bottom <= top) return;
        PixelRect next{left, top, right - left, bottom - top};
        for (std::size_t i = 0; i < rects.size();) {
            const PixelRect both = join(rects[i], next);
            // Two 10 by 10 squares side by side join, as 200 is not more than 100 + 100; with a
            // gap of 10 between them the joined area would be 300, and they stay apart.
            if (area(both) <= area(rects[i]) + area(next)) {
                next = both;  // and look again: the larger one may now meet others
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        }
        rects.push_back(next);
    };

    // Items of both frames, in this frame's order, with their place in the last one.
    std::vector<std::pair<std::size_t, std::size_t>> common;  // (this frame, last frame)
    std::vector<bool> kept(lastDrawn.size(), false);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const DrawnItem& item = drawn[i];
        const auto it = before.find(keyOf(item));
        if (it == before.end()) {
            add(item.bounds);
            continue;
        }
        kept[it->second] = true;
        common.emplace_back(i, it->second);
        const DrawnItem& old = lastDrawn[it->second];
        if (old.hash != item.hash) {
            add(old.bounds);
            add(item.bounds);
        }
    }
    for (std::size_t j = 0; j < lastDrawn.size(); ++j)
        if (!kept[j]) add(lastDrawn[j].bounds);
    // What covers what changes only around items that moved in the drawing order (a turning
    // tile passing another in depth): the longest run of items that kept their order stays,
    // the others are drawn again where they were and where they are.
    for (std::size_t k : MovedInOrder(common)) {
        add(lastDrawn[common[k].second].bounds);
        add(drawn[common[k].first].bounds);
    }
    // Too many: join the two that grow least by it.
    while (rects.size() > kMaxChangeRects) {
        std::size_t bestA = 0, bestB = 1;
        long long bestGrowth = -1;
        for (std::size_t a = 0; a < rects.size(); ++a) {
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                const long long growth =
                    area(join(rects[a], rects[b])) - area(rects[a]) - area(rects[b]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        rects[bestA] = join(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    return rects;
}

// Draws one camera's share of the entries: the renderers fill the cleared context, order_ sorts
// indices to its items, and the quads are pushed and recorded in that order.
void SceneRenderer::DrawCamera(World& world, const Camera& camera, RenderList& list, bool first) {
    const Screen& screen = world.screen();
    const CameraView view = CameraView::Of(camera, screen.width(), screen.height());
    if (view.pixels.width <= 0 || view.pixels.height <= 0) return;
    ++stats_.cameras;
    const bool fullScreen = view.pixels.x <= 0 && view.pixels.y <= 0 &&
                            view.pixels.width >= screen.width() &&
                            view.pixels.height >= screen.height();
    const std::optional<PixelRect> clip =
        fullScreen ? std::nullopt : std::optional<PixelRect>(view.pixels);
    list.SetClip(clip);
    // A first camera that covers the frame was already cleared by list.Reset in Render; filling
    // again would paint the same pixels twice.
    if (camera.clearColor && !(first && fullScreen)) {
        const Rect area{static_cast<float>(view.pixels.x), static_cast<float>(view.pixels.y),
                        static_cast<float>(view.pixels.width),
                        static_cast<float>(view.pixels.height)};
        const Color32 colour = ToColor32(camera.backgroundColor);
        list.PushRect(area, colour);
        Hash hash;
        hash.Mix(clip);
        hash.Mix(std::uint64_t{colour.r} | std::uint64_t{colour.g} << 8 |
                 std::uint64_t{colour.b} << 16 | std::uint64_t{colour.a} << 24);
        // The fill is recorded like an item, so that a new background colour shows up as a change.
        // It goes to frameDrawn_ alone: a base layer's camera covers the frame and does not get
        // here.
        frameDrawn_.push_back({&camera, -1, &camera, hash.h, area});
    }

    const Canvas* ownCanvas = nullptr;
    for (const Canvas* c : canvases_) {
        if (c->overlayCamera() == &camera) ownCanvas = c;
    }

    context_.Clear();
    context_.SetView(view);
    int sequence = 0;
    for (const Entry& e : entries_) {
        // Counted before the skips, so an entry has the same number for every camera.
        ++sequence;
        // A canvas's camera takes that canvas's entries and no others; any other camera takes the
        // entries on no canvas. Draws is asked only for the latter.
        if (ownCanvas != nullptr ? e.canvas != ownCanvas : e.canvas != nullptr) continue;
        if (ownCanvas == nullptr && !camera.Draws(*e.object)) continue;
        context_.SetSequence(sequence);
        context_.SetOwner(e.renderer);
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
            // Larger depth first: depths 5 and 2 draw as 5, 2, so the nearer one lands on top.
            // Among equals the lower sortingOrder, then the lower sequence, goes first and lies
            // underneath.
            if (x.depth != y.depth) return x.depth > y.depth;
            if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
            return x.sequence < y.sequence;
        });
    }
    const auto& quads = context_.quads();
    for (std::uint32_t index : order_) {
        const auto& item = items[index];
        // An item without quads would be described with a box of zero size at the origin, which
        // ChangeRects would widen into a changed pixel there.
        if (item.quadCount == 0) continue;
        ++stats_.items;
        for (std::uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) {
            list.PushQuad(quads[q].texture, quads[q].blend, quads[q].vertices);
            ++stats_.quads;
        }
        const DrawnItem drawn = Describe(item, quads, camera, clip);
        if (recordDrawn_) drawn_.push_back(drawn);
        frameDrawn_.push_back(drawn);
    }
}

// Searches the world on each call and uses no frame state, so it can be asked before anything has
// been rendered.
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
