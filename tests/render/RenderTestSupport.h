#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/RenderList.h"
#include "engine/SceneHarness.h"
#include "engine/SceneRenderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlasBuilder.h"
#include "engine/SpriteCollections.h"
#include "engine/World.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/HeadlessRenderDevice.h"
#include "engine/headless/HeadlessTextRasterizer.h"
#include "support/SceneTest.h"

namespace rendertest {

// One drawn quad, read back from a RenderList: its texture, blend and four vertices in the
// order the renderer gave them.
struct DrawnQuad {
    engine::TextureHandle texture;
    engine::BlendMode blend = engine::BlendMode::Alpha;
    std::array<engine::Vertex, 4> v;

    float minX() const {
        return std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    }
    float maxX() const {
        return std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    }
    float minY() const {
        return std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    }
    float maxY() const {
        return std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    }
};

// Every quad of the list in drawing order (blur commands are skipped).
inline std::vector<DrawnQuad> Quads(const engine::RenderList& list) {
    std::vector<DrawnQuad> out;
    for (const engine::DrawCommand& c : list.Commands()) {
        if (c.kind != engine::DrawCommandKind::Triangles) continue;
        for (std::uint32_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
            const std::uint32_t base = list.Indices()[i];
            DrawnQuad q{c.texture, c.blend, {}};
            for (std::uint32_t k = 0; k < 4; ++k)
                q.v[k] = list.Vertices()[base + k];
            out.push_back(q);
        }
    }
    return out;
}

inline std::vector<DrawnQuad> QuadsWith(const engine::RenderList& list, engine::TextureHandle t) {
    std::vector<DrawnQuad> out;
    for (const DrawnQuad& q : Quads(list)) {
        if (q.texture == t) out.push_back(q);
    }
    return out;
}

// A scene harness with a 1000 x 1000 screen and a camera at (0, 0, -10) looking at 10 x 10 units,
// so one unit is 100 pixels and the world origin is pixel (500, 500); the harness's SceneRenderer
// on headless devices; and pictures made to order, each on its own page so that tests can tell
// them apart by texture.
class RenderFixture : public scenetest::SceneTest {
  protected:
    RenderFixture()
        : SceneTest(Options()),
          device(harness.platform().Renderer()),
          text(harness.platform().Text()),
          renderer(harness.renderer()) {}

    static engine::SceneHarness::Options Options() {
        engine::SceneHarness::Options o;
        o.screenWidth = 1000;
        o.screenHeight = 1000;
        return o;
    }

    engine::World& world() { return harness.world(); }

    engine::Camera* AddCamera(const std::string& name = "Camera", float depth = 0, int mask = -1) {
        auto* c = world().CreateGameObject(name)->AddComponent<engine::Camera>();
        c->transform()->SetLocalPosition({0, 0, -10});
        c->orthographicSize = 5;
        c->depth = depth;
        c->cullingMask = mask;
        return c;
    }

    // A picture of one colour, w x h pixels, as frame `id` of `collection` on a page of its own.
    int AddFrame(const std::string& collection, int id, int w, int h, float ppu = 100,
                 float border = 0, engine::Color32 colour = {255, 255, 255, 255}) {
        const int page = renderer.collections().RegisterPage(collection + std::to_string(id),
                                                             engine::Image(w, h, colour));
        engine::SpriteFrame f;
        f.id = id;
        f.page = page;
        f.source = {0, 0, w, h};
        f.size = {static_cast<float>(w), static_cast<float>(h)};
        f.pixelsPerUnit = ppu;
        f.borderLeft = f.borderRight = f.borderTop = f.borderBottom = border;
        frames[collection].push_back(f);
        renderer.collections().RegisterCollection(collection, frames[collection]);
        return page;
    }

    engine::TextureHandle TextureOf(int page) { return renderer.resources().PageTexture(page); }

    const engine::RenderList& Render() {
        renderer.Render(world(), list);
        return list;
    }

    // The harness's own, which its frames draw with too.
    engine::HeadlessRenderDevice& device;
    engine::HeadlessTextRasterizer& text;
    engine::SceneRenderer& renderer;
    engine::RenderList list;
    std::map<std::string, std::vector<engine::SpriteFrame>> frames;
};

inline ::testing::AssertionResult Near(engine::Vector2 actual, engine::Vector2 expected,
                                       float tolerance = 0.05f) {
    if (std::abs(actual.x - expected.x) <= tolerance &&
        std::abs(actual.y - expected.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                         << expected.x << ", " << expected.y << ")";
}

// Sums the frame times it is given, as a level clock does, and asks to quit in a chosen frame.
class Stopwatch : public engine::Cloneable<Stopwatch> {
  public:
    double seconds = 0;
    int frames = 0;
    int quitInFrame = 0;

  protected:
    void Update() override {
        seconds += world()->time().deltaTime();
        if (++frames == quitInFrame) world()->RequestQuit();
    }
};

// A still scene for the program's loops on the headless platform: a camera at (0, 0, -10) and a
// white 10 x 10 pixel sprite in its view, drawn by a scene renderer on the platform's devices.
struct StillScene {
    explicit StillScene(engine::PixelSize drawable = {640, 360})
        : platform(drawable), renderer(platform.Renderer(), platform.Text()) {
        engine::SpriteAtlasBuilder atlas("test");
        atlas.Add("test", 0, engine::Image(10, 10, {255, 255, 255, 255}));
        atlas.Commit(renderer.collections());
        world.CreateGameObject("Camera")
            ->AddComponent<engine::Camera>()
            ->transform()
            ->SetLocalPosition({0, 0, -10});
        sprite = world.CreateGameObject("Sprite")->AddComponent<engine::Sprite>();
        sprite->collection = "test";
    }

    engine::HeadlessPlatform platform;
    engine::World world;
    engine::SceneRenderer renderer;
    engine::Sprite* sprite = nullptr;
};

}  // namespace rendertest
