#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Label.h"
#include "engine/RenderList.h"
#include "engine/SceneRenderer.h"
#include "engine/World.h"
#include "engine/headless/HeadlessRenderDevice.h"
#include "engine/headless/HeadlessTextRasterizer.h"
#include "engine/sdl/SdlTextRasterizer.h"

namespace {

using engine::FontStyle;
using engine::Label;
using engine::Vector2;

// Labels fitted to their boxes and drawn with the real fonts, on screens of several heights:
// the world's camera shows 10 units across the screen's height, so a screen's height sets the
// pixel size text is drawn at, which is never the size auto-size measured it at.
class LabelFitTest : public ::testing::Test {
  protected:
    LabelFitTest() {
        auto* camera = world.CreateGameObject("Camera")->AddComponent<engine::Camera>();
        camera->transform()->SetLocalPosition({0, 0, -10});
        camera->orthographicSize = 5;
    }

    // The one label's drawn quad across and down, in pixels, on a screen `height` pixels high.
    Vector2 DrawnSize(int height) {
        world.screen().SetSize(height * 16 / 9, height);
        device.SetDrawableSize({height * 16 / 9, height});
        engine::RenderList list;
        renderer.Render(world, list);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const engine::Vertex& v : list.Vertices()) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        return list.Vertices().empty() ? Vector2{} : Vector2{maxX - minX, maxY - minY};
    }

    engine::World world;
    engine::HeadlessRenderDevice device;
    engine::SdlTextRasterizer text;
    engine::SceneRenderer renderer{device, text};
};

TEST_F(LabelFitTest, FittedTextIsDrawnInsideItsBoxAtAnyScreenSize) {
    struct Case {
        const char* text;
        FontStyle style;
        Vector2 box;
        float size;
        bool wrap;
    };
    // Captions and titles of the game's panels in their longest languages, in boxes they fill.
    const Case cases[] = {
        {"Abbrechen", FontStyle::Bold, {1.53f, 0.53f}, 4.27f, false},
        {"Annuler", FontStyle::Bold, {1.53f, 0.53f}, 4.27f, false},
        {"Récompenses", FontStyle::Bold, {3.2f, 0.8f}, 4.8f, false},
        {"Game Paused", FontStyle::Bold, {4.4f, 1.0f}, 6.0f, false},
        {"Médailles : encore 9 pour débloquer", FontStyle::Normal, {3.9f, 0.4f}, 3.0f, false},
        {"Entferne alle Steine in weniger als 01:10 für Gold",
         FontStyle::Normal,
         {2.6f, 1.4f},
         3.4f,
         true},
    };
    const int heights[] = {331, 480, 555, 720, 800, 1080, 1283};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (engine::GameObject* old = world.Find("Label")) world.DestroyImmediate(old);
        auto* label = world.CreateGameObject("Label")->AddComponent<Label>();
        label->text = c.text;
        label->fontStyle = c.style;
        label->size = c.box;
        label->autoSize = true;
        label->fontSizeMax = c.size;
        label->fontSizeMin = c.size * 0.4f;
        label->wordWrap = c.wrap;
        for (const int height : heights) {
            SCOPED_TRACE(height);
            const float pixelsPerUnit = static_cast<float>(height) / 10;
            const Vector2 drawn = DrawnSize(height);
            ASSERT_GT(drawn.x, 0);
            EXPECT_LE(drawn.x, c.box.x * pixelsPerUnit + 0.01f);
            EXPECT_LE(drawn.y, c.box.y * pixelsPerUnit + 0.01f);
            // Not squeezed more than the rounding of a few pixels can explain.
            const float fitted = label->ResolvedFontSize(text) * Label::kWorldUnitsPerFontUnit;
            EXPECT_GE(drawn.y, fitted * pixelsPerUnit * 0.9f);
        }
    }
}

TEST_F(LabelFitTest, AFitMeasuredByAnotherRasterizerIsNotReusedForTheRealFonts) {
    // Scripts that take screenshots step the world through a headless renderer, whose fixed-width
    // stand-in fits "Game Paused" at a size the real bold face is far too wide for.
    auto* label = world.CreateGameObject("Label")->AddComponent<Label>();
    label->text = "Game Paused";
    label->fontStyle = FontStyle::Bold;
    label->size = {4.4f, 1.0f};
    label->autoSize = true;
    label->fontSizeMax = 6;
    label->fontSizeMin = 2.4f;
    engine::HeadlessTextRasterizer headless;
    const float standIn = label->ResolvedFontSize(headless);
    const float real = label->ResolvedFontSize(text);
    EXPECT_LT(real, standIn);
    EXPECT_LE(DrawnSize(720).x, 4.4f * 72 + 0.01f);
    EXPECT_EQ(label->ResolvedFontSize(headless), standIn);
}

}  // namespace
