#pragma once

#include "engine/Bounds.h"
#include "engine/Material.h"
#include "engine/Renderer.h"

namespace engine {

// The pictures of the "tiles" collection the block is drawn with (real art replaces the
// placeholders under the same numbers).
namespace TileArt {
inline constexpr const char* kCollection = "tiles";
inline constexpr int kFront = 0;        // the ivory face of the block
inline constexpr int kBack = 1;         // the face-down back
inline constexpr int kImmobile = 2;     // the face of an immobile tile (a "_MainTex" choice)
inline constexpr int kShadow = 3;       // a soft shadow for the tile's shadow sprite
inline constexpr int kGlow = 4;         // the highlight rim, larger than the block by kGlowMargin
inline constexpr int kPlinth = 5;       // the lower layer of the block, seen below and right
inline constexpr int kSecondFront = 6;  // the face of the second theme
inline constexpr int kSecondBack = 7;
// The glow picture's margin around the block, as a fraction of the block's width.
inline constexpr float kGlowMargin = 0.14f;
// The face picture's corner radius, as a fraction of the block's width: the plinth shows
// through the rounded corners.
inline constexpr float kCornerRadius = 0.125f;
}  // namespace TileArt

// A mahjong tile block: a slab of `blockSize` (width, height, thickness; local units) centred on
// its object, its face towards the camera (local -z), drawn in 3D through the camera: turning
// the object about its vertical axis foreshortens the face and shows the sides and the back, a
// shake rotates it. A second, lower layer (the plinth) peeks out below and to the right, which
// gives stacked tiles their thickness on screen. The face picture of the symbol is a separate
// Sprite just in front of the face.
//
// Material properties (all optional):
//   "_MainTex"                 the face picture (default: tiles 0)
//   "_HighlightTexVal"         0..1 selection highlight: a warm tint and a glowing rim
//   "_UnselectableTexVal"      0..1 greys the block
//   "_ColorMix", "_CustomColor"  how much of the colour is multiplied into the block (0..1);
//                              on a dark block its hue is added as light and a grey drains
//                              the block's hue
//   "_ReversedHorizontalAngle" 1 face up, -1 face down: below 1 the back design shows through
//                              the face in proportion, so a turn blends face and back
//   "_LayerColorVal"           layer shading: 0 none, each unit darkens by 35 % (negative lightens)
//   "_Level"                   0..1 burn: the face chars and dissolves from glowing edges, the
//                              rest of the block fades with it
class TileRenderer final : public Cloneable<TileRenderer, Renderer> {
  public:
    TileRenderer();

    Material material;
    Vector3 blockSize{1.0f, 1.3f, 0.3f};
    TextureRef back{TileArt::kCollection, TileArt::kBack};
    TextureRef plinth{TileArt::kCollection, TileArt::kPlinth};
    TextureRef glow{TileArt::kCollection, TileArt::kGlow};
    // Where the plinth lies relative to the face (local units).
    Vector2 plinthOffset{0.09f, -0.09f};
    // Colours of the block's sides: the face layer and the back layer.
    Color sideColor{0.93f, 0.90f, 0.80f, 1};
    Color backSideColor{0.12f, 0.45f, 0.33f, 1};
    Color glowColor{1.0f, 0.82f, 0.25f, 1};
    // A dark block (the lacquer theme): "_CustomColor" lights it rather than only darkening.
    bool darkBlock = false;

    // The world-space box around the block (the face sprite lies inside it).
    Bounds bounds() const;

    void Draw(RenderContext& context) const override;

  protected:
    void OnDestroy() override;
};

}  // namespace engine
