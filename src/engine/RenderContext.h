#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/RenderList.h"
#include "engine/SpriteCollection.h"

namespace engine {

class Camera;
class RenderResources;
class SpriteCollections;

// How one camera maps the world to drawable pixels: world -> camera axes -> orthographic view ->
// pixels with the origin at the top-left corner, y down. The z of a mapped point is its depth:
// the distance along the camera's forward axis.
struct CameraView {
    Matrix4x4 worldToPixels;
    // Drawable pixels per world unit (the same across and up for a square-pixel screen).
    float pixelsPerUnit = 1;
    float nearClip = 0.3f;
    float farClip = 1000;
    PixelRect pixels;  // the camera's part of the drawable
    int screenHeight = 0;

    static CameraView Of(const Camera& camera, int screenWidth, int screenHeight);
    Vector3 Map(Vector3 world) const { return worldToPixels.MultiplyPoint3x4(world); }
};

// What a renderer draws into for one camera: quads grouped into items, each item with the depth
// and sorting order it is sorted by. The SceneRenderer sorts the items and writes their quads to
// the RenderList. Also the way to the textures of sprite frames, text and made pictures.
class RenderContext {
  public:
    struct Quad {
        TextureHandle texture;
        BlendMode blend = BlendMode::Alpha;
        std::array<Vertex, 4> vertices;
    };
    struct Item {
        float depth = 0;
        int sortingOrder = 0;
        int sequence = 0;  // hierarchy order of the renderer
        std::uint32_t firstQuad = 0;
        std::uint32_t quadCount = 0;
        // Which renderer made it, and its how-manieth item: the same on the next frame, so
        // frames can be compared item by item.
        const void* owner = nullptr;
        int part = 0;
    };

    RenderContext(RenderResources& resources, const SpriteCollections& collections);

    // Set by the SceneRenderer for each camera and renderer.
    void SetView(const CameraView& view) { view_ = view; }
    const CameraView& view() const { return view_; }
    void SetSequence(int sequence) { sequence_ = sequence; }
    void SetOwner(const void* owner) {
        owner_ = owner;
        part_ = 0;
    }
    // Whether the renderer being drawn lies on an overlay canvas (canvas units).
    void SetOnCanvas(bool onCanvas) { onCanvas_ = onCanvas; }
    bool onCanvas() const { return onCanvas_; }

    RenderResources& resources() { return resources_; }
    const SpriteCollections& collections() const { return collections_; }

    // Starts a new item; the quads pushed after it belong to it. Items whose depth lies outside
    // the camera's clip range are dropped with their quads.
    void BeginItem(float depth, int sortingOrder);
    float DepthOf(Vector3 world) const { return view_.Map(world).z; }

    // A quad from four world points (in drawing order around it), its texture coordinates and
    // colour. Quads entirely outside the camera's pixels are dropped.
    void PushWorldQuad(TextureHandle texture, BlendMode blend, const std::array<Vector3, 4>& world,
                       const std::array<Vector2, 4>& uv, Color32 color);
    // The same with pixel positions already mapped (x, y; z unused).
    void PushPixelQuad(TextureHandle texture, BlendMode blend, const std::array<Vector3, 4>& pixels,
                       const std::array<Vector2, 4>& uv, Color32 color);
    void PushPixelQuad(TextureHandle texture, BlendMode blend, const std::array<Vertex, 4>& v);

    // The texture of the frame's page and the frame's texture coordinates for the part of the
    // frame's pixels (its source rectangle) from (u0, v0) to (u1, v1), given as fractions from
    // its lower-left corner, in the order top-left, top-right, bottom-right, bottom-left.
    TextureHandle FrameTexture(const SpriteFrame& frame);
    std::array<Vector2, 4> FrameUV(const SpriteFrame& frame, float u0, float v0, float u1,
                                   float v1) const;

    // Draws a part of a frame on a rectangle of a renderer's local plane (z = 0), through the
    // renderer's local-to-world matrix: the common case of sprites, slices and images. `local`
    // shows the part `uvRect` of the whole picture (fractions from its lower-left corner); of a
    // trimmed frame only the part that has pixels is drawn, where it lies in the picture.
    void PushFrameRect(const SpriteFrame& frame, const Matrix4x4& localToWorld, Rect local,
                       Rect uvRect, Color32 color, BlendMode blend = BlendMode::Alpha,
                       bool flipX = false, bool flipY = false);
    // The same with the local-to-pixels matrix (view().worldToPixels * localToWorld) already
    // made, for renderers that draw many pieces on one plane.
    void PushFrameRectMapped(const SpriteFrame& frame, const Matrix4x4& localToPixels, Rect local,
                             Rect uvRect, Color32 color, BlendMode blend = BlendMode::Alpha,
                             bool flipX = false, bool flipY = false);

    const std::vector<Item>& items() const { return items_; }
    const std::vector<Quad>& quads() const { return quads_; }
    void Clear();

    // Whether any of the pixels' rectangle lies in the camera's part of the drawable.
    bool Visible(const std::array<Vector3, 4>& pixels) const;

    // Set for a scene's first frame: text out of view waits for the next frame (and says so
    // through NoteDeferred), so that the first frame shows sooner.
    void SetDeferTextOutOfView(bool defer) {
        deferTextOutOfView_ = defer;
        deferred_ = 0;
    }
    bool deferTextOutOfView() const { return deferTextOutOfView_; }
    void NoteDeferred() { ++deferred_; }
    int deferred() const { return deferred_; }

  private:
    // Points a quad that shows a sprite page much smaller than its pixels at the page's
    // half-size copy.
    void UseHalfTextureWhenShrunk(Quad& quad);

    RenderResources& resources_;
    const SpriteCollections& collections_;
    CameraView view_;
    int sequence_ = 0;
    const void* owner_ = nullptr;
    int part_ = 0;
    bool onCanvas_ = false;
    bool itemOpen_ = false;
    bool itemDropped_ = false;
    bool deferTextOutOfView_ = false;
    int deferred_ = 0;
    std::vector<Item> items_;
    std::vector<Quad> quads_;
};

}  // namespace engine
