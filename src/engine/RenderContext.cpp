/*
 * Collects the quads one camera shows, already in drawable pixels, and groups them into items that
 * carry their sorting keys. CameraView::Of turns a camera into the mapping; frame and world quads
 * pass through it, lose what is out of view, and end in the PushPixelQuad that takes four
 * vertices, the one place that stores quads. An item records only its first quad and a count, so
 * its quads must lie side by side: finish one item before beginning the next, and set the view
 * before either.
 */
#include "engine/RenderContext.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/RenderResources.h"
#include "engine/SpriteCollections.h"
#include "engine/Transform.h"

namespace engine {

CameraView CameraView::Of(const Camera& camera, int screenWidth, int screenHeight) {
    (void)screenWidth;
    CameraView v;
    const Rect r = camera.pixelRect();
    const float halfWidth = camera.orthographicWidth();
    const float halfHeight = camera.orthographicSize;
    Matrix4x4 toPixels;
    // The view is twice the half-width across, hence the 2. Likewise upwards: 1080 pixels at an
    // orthographicSize of 5 give 108 pixels per unit. A view of zero extent gets scale 0 instead
    // of a division by zero.
    toPixels.m[0][0] = halfWidth != 0 ? r.width / (2 * halfWidth) : 0.0f;
    toPixels.m[0][3] = r.x + r.width * 0.5f;
    // Screen points grow upwards from the bottom; drawable pixels grow downwards from the top.
    toPixels.m[1][1] = halfHeight != 0 ? -r.height / (2 * halfHeight) : 0.0f;
    toPixels.m[1][3] = static_cast<float>(screenHeight) - r.y - r.height * 0.5f;
    v.worldToPixels = toPixels * camera.worldToCameraMatrix();
    v.pixelsPerUnit = halfHeight != 0 ? r.height / (2 * halfHeight) : 1.0f;
    v.nearClip = camera.nearClipPlane;
    v.farClip = camera.farClipPlane;
    // The camera's rectangle is measured from the bottom, this one from the top: on a screen 1080
    // high, y = 100 with height 200 becomes 780. The corner is truncated, the size rounded to the
    // nearest pixel.
    v.pixels = {static_cast<int>(r.x),
                static_cast<int>(static_cast<float>(screenHeight) - r.y - r.height),
                static_cast<int>(r.width + 0.5f), static_cast<int>(r.height + 0.5f)};
    v.screenHeight = screenHeight;
    return v;
}

RenderContext::RenderContext(RenderResources& resources, const SpriteCollections& collections)
    : resources_(resources), collections_(collections) {}

void RenderContext::Clear() {
    // Items index into quads_, so both are emptied together. The view, owner and sequence stay as
    // they were set.
    items_.clear();
    quads_.clear();
    itemOpen_ = false;
    itemDropped_ = false;
}

void RenderContext::BeginItem(float depth, int sortingOrder) {
    itemOpen_ = true;
    // A dropped item stays open, so that the pushes meant for it are swallowed too instead of
    // landing in the item before it.
    itemDropped_ = depth < view_.nearClip || depth > view_.farClip;
    if (itemDropped_) return;
    Item item;
    item.depth = depth;
    item.sortingOrder = sortingOrder;
    item.sequence = sequence_;
    item.owner = owner_;
    item.part = part_++;
    item.firstQuad = static_cast<std::uint32_t>(quads_.size());
    items_.push_back(item);
}

// Tests the bounding box of the four points, so a rotated quad that only comes near a corner of
// the view may still count as visible. Touching the edge counts too.
bool RenderContext::Visible(const std::array<Vector3, 4>& p) const {
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vector3& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    const PixelRect& r = view_.pixels;
    return maxX >= static_cast<float>(r.x) && minX <= static_cast<float>(r.x + r.width) &&
           maxY >= static_cast<float>(r.y) && minY <= static_cast<float>(r.y + r.height);
}

void RenderContext::PushPixelQuad(TextureHandle texture, BlendMode blend,
                                  const std::array<Vertex, 4>& v) {
    // A quad pushed before any BeginItem gets an item of its own at the near plane, with sorting
    // order 0.
    if (!itemOpen_) BeginItem(view_.nearClip, 0);
    // One corner with some alpha is enough to keep the quad, since colour is blended across it.
    const bool transparent =
        v[0].color.a == 0 && v[1].color.a == 0 && v[2].color.a == 0 && v[3].color.a == 0;
    if (itemDropped_ || transparent) return;
    quads_.push_back({texture, blend, v});
    // The return above must come first: for a dropped item no entry was added, so back() would be
    // an earlier item or none at all.
    ++items_.back().quadCount;
    UseHalfTextureWhenShrunk(quads_.back());
}

void RenderContext::UseHalfTextureWhenShrunk(Quad& quad) {
    // Canvas pictures are made for the size they are shown at.
    if (!quad.texture || onCanvas_) return;
    const PixelSize size = resources_.device().TextureSize(quad.texture);
    // The shoelace formula; the absolute value makes the direction round the quad irrelevant.
    auto area = [](auto point) {
        float a = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector2 p = point(i), q = point((i + 1) % 4);
            a += p.x * q.y - q.x * p.y;
        }
        return std::abs(a) * 0.5f;
    };
    const std::array<Vertex, 4>& v = quad.vertices;
    const float drawn = area([&v](std::size_t i) { return v[i].position; });
    const float texels = area([&v](std::size_t i) { return v[i].uv; }) *
                         static_cast<float>(size.width) * static_cast<float>(size.height);
    // Past this much shrinking (per side) linear filtering skips texels and the picture
    // shimmers; half the texels then still cover every drawn pixel.
    constexpr float kShrink = 1.7f;
    // Areas are compared, so the limit is squared to 2.89. A picture of 200 by 200 texels drawn on
    // 100 by 100 pixels has 40000 against 28900 and takes the half-size copy; drawn on 150 by 150
    // it keeps the full page.
    if (drawn <= 0 || texels <= kShrink * kShrink * drawn) return;
    const RenderResources::HalfTexture half = resources_.PageHalf(quad.texture);
    if (!half.texture) return;
    // The texture and its coordinates have to change together, as the copy's coordinates are
    // scaled against the page's.
    quad.texture = half.texture;
    for (Vertex& vertex : quad.vertices)
        vertex.uv = {vertex.uv.x * half.uScale, vertex.uv.y * half.vScale};
}

void RenderContext::PushPixelQuad(TextureHandle texture, BlendMode blend,
                                  const std::array<Vector3, 4>& p, const std::array<Vector2, 4>& uv,
                                  Color32 color) {
    if (color.a == 0 || !Visible(p)) return;
    std::array<Vertex, 4> v;
    for (std::size_t i = 0; i < 4; ++i)
        v[i] = {{p[i].x, p[i].y}, color, uv[i]};
    PushPixelQuad(texture, blend, v);
}

void RenderContext::PushWorldQuad(TextureHandle texture, BlendMode blend,
                                  const std::array<Vector3, 4>& world,
                                  const std::array<Vector2, 4>& uv, Color32 color) {
    std::array<Vector3, 4> p;
    for (std::size_t i = 0; i < 4; ++i)
        p[i] = view_.Map(world[i]);
    PushPixelQuad(texture, blend, p, uv, color);
}

TextureHandle RenderContext::FrameTexture(const SpriteFrame& frame) {
    return resources_.PageTexture(frame.page);
}

std::array<Vector2, 4> RenderContext::FrameUV(const SpriteFrame& frame, float u0, float v0,
                                              float u1, float v1) const {
    // The size only: the pixels may be on the device alone.
    const PixelSize page = collections_.PageSize(frame.page);
    if (page.width <= 0 || page.height <= 0) return {};
    const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
    const PixelRect& s = frame.source;
    // Frame fractions run up from the bottom; page rows run down from the top.
    const float left = (static_cast<float>(s.x) + u0 * static_cast<float>(s.width)) / pw;
    const float right = (static_cast<float>(s.x) + u1 * static_cast<float>(s.width)) / pw;
    // With a page 100 high and a source at y = 20, height 40, the lower half (v0 = 0, v1 = 0.5)
    // gives top 0.4 and bottom 0.6.
    const float top = (static_cast<float>(s.y) + (1 - v1) * static_cast<float>(s.height)) / ph;
    const float bottom = (static_cast<float>(s.y) + (1 - v0) * static_cast<float>(s.height)) / ph;
    return {Vector2{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

void RenderContext::PushFrameRect(const SpriteFrame& frame, const Matrix4x4& localToWorld,
                                  Rect local, Rect uvRect, Color32 color, BlendMode blend,
                                  bool flipX, bool flipY) {
    PushFrameRectMapped(frame, view_.worldToPixels * localToWorld, local, uvRect, color, blend,
                        flipX, flipY);
}

void RenderContext::PushFrameRectMapped(const SpriteFrame& frame, const Matrix4x4& m, Rect local,
                                        Rect uvRect, Color32 color, BlendMode blend, bool flipX,
                                        bool flipY) {
    // A negative width or height of the rectangle is let through, but the picture part must be
    // positive because it is divided by below.
    if (local.width == 0 || local.height == 0 || uvRect.width <= 0 || uvRect.height <= 0 ||
        color.a == 0 || frame.size.x <= 0 || frame.size.y <= 0) {
        return;
    }
    // The part of the whole picture the frame's pixels cover (all of it unless trimmed).
    const Vector2 sourceSize = frame.Trimmed() ? frame.SourceSize() : frame.size;
    // The worked case for the steps below: a picture 100 wide whose pixels start at 20 and are 50
    // wide covers 0.2 to 0.7.
    const float tx0 = frame.trimOffset.x / frame.size.x;
    const float tx1 = (frame.trimOffset.x + sourceSize.x) / frame.size.x;
    const float ty0 = frame.trimOffset.y / frame.size.y;
    const float ty1 = (frame.trimOffset.y + sourceSize.y) / frame.size.y;
    const float u0 = uvRect.x, u1 = uvRect.x + uvRect.width;
    const float v0 = uvRect.y, v1 = uvRect.y + uvRect.height;
    // Showing 0 to 0.5 of that picture leaves 0.2 to 0.5 to draw.
    const float a0 = std::max(u0, tx0), a1 = std::min(u1, tx1);
    const float b0 = std::max(v0, ty0), b1 = std::min(v1, ty1);
    // Passing this also proves that tx1 > tx0 and ty1 > ty0, so the divisions for the texture
    // coordinates cannot be by zero.
    if (a1 <= a0 || b1 <= b0) return;
    // Where those picture fractions lie on the rectangle, mirrored by the flips.
    auto along = [](float f, float lo, float hi, bool flip) {
        const float t = (f - lo) / (hi - lo);
        return flip ? 1 - t : t;
    };
    // In the worked case this gives 0.4 to 1 of the rectangle, or 0 to 0.6 after a flip and the
    // swap that puts the ends back in order.
    float px0 = along(a0, u0, u1, flipX), px1 = along(a1, u0, u1, flipX);
    float py0 = along(b0, v0, v1, flipY), py1 = along(b1, v0, v1, flipY);
    if (px0 > px1) std::swap(px0, px1);
    if (py0 > py1) std::swap(py0, py1);
    const float x0 = local.x + local.width * px0, x1 = local.x + local.width * px1;
    const float y0 = local.y + local.height * py0, y1 = local.y + local.height * py1;

    // The corners follow the order of FrameUV, starting top-left; y1 is the top because local y
    // grows upwards.
    const std::array<Vector3, 4> p = {
        m.MultiplyPoint3x4({x0, y1, 0}), m.MultiplyPoint3x4({x1, y1, 0}),
        m.MultiplyPoint3x4({x1, y0, 0}), m.MultiplyPoint3x4({x0, y0, 0})};
    std::array<Vector2, 4> uv = FrameUV(frame, (a0 - tx0) / (tx1 - tx0), (b0 - ty0) / (ty1 - ty0),
                                        (a1 - tx0) / (tx1 - tx0), (b1 - ty0) / (ty1 - ty0));
    // The flip above only moved the piece to its mirrored place; exchanging the coordinates left
    // to right mirrors the picture inside it.
    if (flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    PushPixelQuad(FrameTexture(frame), blend, p, uv, color);
}

}  // namespace engine
