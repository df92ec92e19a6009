#pragma once

#include <vector>

#include "engine/Platform.h"
#include "engine/RenderList.h"

namespace demo {

// What the device demo draws: a board of 2.5D tile blocks (one of them turning about its
// vertical axis), a label in six languages, a blurred panel. Everything goes through the
// device interfaces; the 3D part is an orthographic projection of each face's corners.
class DemoScene {
  public:
    DemoScene(engine::Platform& platform, int tileCount, int blurStrength);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    void Update(double seconds, bool moving);
    void Render(engine::RenderList& list);

    // Quads the last Render pushed for the tiles (faces, symbols, shadows).
    int TileQuads() const { return tileQuads_; }

  private:
    struct Tile {
        engine::Vector3 position;  // board units: x right, y up, z towards the viewer per layer
        int symbol = 0;
        bool turning = false;
    };

    void MakeTextures();
    void DrawTile(engine::RenderList& list, const Tile& tile, float angle);

    engine::Platform& platform_;
    int blurStrength_;
    std::vector<Tile> tiles_;
    engine::TextureHandle faceTexture_;
    std::vector<engine::TextureHandle> symbols_;
    engine::TextureHandle label_;
    engine::TextureHandle panelCaption_;
    double time_ = 0;
    float turnAngle_ = 30;
    // Per frame: where the board sits on screen.
    engine::Vector2 origin_;
    float unit_ = 1;
    int tileQuads_ = 0;
};

}  // namespace demo
