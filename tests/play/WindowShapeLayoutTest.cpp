// The game scene's HUD in windows of every shape: parked panels stay off screen, shown ones fit,
// and the last-move box keeps clear of the tool buttons. The screen stands for a desktop window,
// which the game cannot turn to landscape.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/Paths.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "play/AutoZoomCamera.h"
#include "play/GameHudLayout.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "play/PlayTestSupport.h"
#include "results/WonPanel.h"
#include "scenes/HeadlessScript.h"
#include "support/SceneTest.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

struct Window {
    int width, height;
};

// A box in the camera's viewport: 0..1 across the screen.
struct Box {
    float minX, minY, maxX, maxY;
    bool Meets(const Box& o) const {
        return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
    }
    bool Inside(float slack) const {
        return minX > -slack && minY > -slack && maxX < 1 + slack && maxY < 1 + slack;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.minX << ", " << b.minY << " .. " << b.maxX << ", " << b.maxY << "]";
}

// A sliced sprite's box as the camera shows it (the pictures here are not turned).
Box ViewBox(const engine::Camera& camera, const engine::SlicedSprite& sprite) {
    const engine::Transform& t = *sprite.transform();
    const engine::Vector3 at = t.position(), scale = t.lossyScale();
    const float hx = sprite.dimensions.x / 200 * scale.x, hy = sprite.dimensions.y / 200 * scale.y;
    const engine::Vector3 a = camera.WorldToViewportPoint({at.x - hx, at.y - hy, at.z});
    const engine::Vector3 b = camera.WorldToViewportPoint({at.x + hx, at.y + hy, at.z});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::vector<engine::SlicedSprite*> Pictures(engine::Transform* part) {
    if (part == nullptr) return {};
    return part->gameObject()->GetComponentsInChildren<engine::SlicedSprite>(true);
}

class WindowShapeLayoutTest : public playtest::GameSceneFixture,
                              public ::testing::WithParamInterface<Window> {
  protected:
    WindowShapeLayoutTest()
        : GameSceneFixture(scenetest::WindowOf(GetParam().width, GetParam().height)) {}

    Box LastMoveBox(const GameManager& gm) {
        auto* frame = dynamic_cast<engine::SlicedSprite*>(gm.sprLastMove);
        EXPECT_NE(frame, nullptr);
        return frame != nullptr ? ViewBox(*gm.gameCamera, *frame) : Box{};
    }
    // The panel behind the tool buttons.
    Box ToolPanel(const GameManager& gm) {
        auto* tools = harness.Find("HUD/Side/RightPanel/Background");
        EXPECT_NE(tools, nullptr);
        return tools != nullptr
                   ? ViewBox(*gm.uiCamera, *tools->GetComponent<engine::SlicedSprite>())
                   : Box{};
    }

    // Every picture of the part lies wholly outside the HUD camera's view.
    void ExpectOffScreen(const GameManager& gm, engine::Transform* part, const char* what) {
        ASSERT_NE(part, nullptr) << what;
        for (const engine::SlicedSprite* s : Pictures(part)) {
            const Box box = ViewBox(*gm.uiCamera, *s);
            EXPECT_FALSE(box.Meets({0, 0, 1, 1}))
                << what << ": " << s->gameObject()->name() << " at " << box;
        }
    }
    void ExpectOnScreen(const GameManager& gm, engine::Transform* part, const char* what) {
        ASSERT_NE(part, nullptr) << what;
        for (const engine::SlicedSprite* s : Pictures(part)) {
            const Box box = ViewBox(*gm.uiCamera, *s);
            EXPECT_TRUE(box.Inside(0.005f))
                << what << ": " << s->gameObject()->name() << " at " << box;
        }
    }
};

TEST_P(WindowShapeLayoutTest, ParkedPanelsStayOffScreenAndShownOnesFit) {
    GameManager& gm = Open(4);
    ASSERT_EQ(harness.world().screen().width(), GetParam().width) << "the window kept its size";
    ExpectOffScreen(gm, gm.pause->wholePanel, "pause panel");
    ExpectOffScreen(gm, gm.noMoves->panel, "no-moves panel");
    ExpectOffScreen(gm, gm.gameWon->wholePanel->transform(), "won panel");
    ExpectOffScreen(gm, gm.gameWon->rateUsPanel->transform(), "rate-us panel");
    ExpectOffScreen(gm, gm.bottomPanel->transform(), "message panel");
    ExpectOffScreen(gm, gm.tutorialPanel->transform(), "lesson panel");

    gm.pause->SetStuff(60, 3, false);
    gm.pause->Show();
    harness.StepSeconds(1.2f);
    ExpectOnScreen(gm, gm.pause->wholePanel, "shown pause panel");
    gm.pause->Hide({});
    harness.StepSeconds(1);
    ExpectOffScreen(gm, gm.pause->wholePanel, "hidden pause panel");

    gm.noMoves->Show();
    harness.StepSeconds(1);
    ExpectOnScreen(gm, gm.noMoves->panel, "shown no-moves panel");
    gm.noMoves->Hide();
    harness.StepSeconds(1);
    ExpectOffScreen(gm, gm.noMoves->panel, "hidden no-moves panel");

    gm.bottomPanel->Show(0);
    gm.tutorialPanel->Show(0);
    harness.StepSeconds(1);
    ExpectOnScreen(gm, gm.bottomPanel->transform(), "shown message panel");
    ExpectOnScreen(gm, gm.tutorialPanel->transform(), "shown lesson panel");
    // A question leaves the tools and the box in sight.
    auto* message = harness.Find("HUD/BottomEdge/BottomPanel/Background");
    ASSERT_NE(message, nullptr);
    const Box question = ViewBox(*gm.uiCamera, *message->GetComponent<engine::SlicedSprite>());
    EXPECT_FALSE(question.Meets(ToolPanel(gm))) << "message panel " << question;
    EXPECT_FALSE(question.Meets(LastMoveBox(gm))) << "message panel " << question;
}

// The box the last pair flies to is on screen and clear of every tool button and of the panel
// behind them; the zoom may not grow the board past the screen's sides.
TEST_P(WindowShapeLayoutTest, LastMoveBoxKeepsClearOfTheToolButtons) {
    GameManager& gm = Open(4);
    const Box box = LastMoveBox(gm);
    EXPECT_TRUE(box.Inside(0.001f)) << "last-move box at " << box;
    const Box row = ToolPanel(gm);
    EXPECT_TRUE(row.Inside(0.001f)) << "tool panel at " << row;
    EXPECT_FALSE(box.Meets(row)) << "last-move box " << box << " meets the tool panel " << row;

    // The room the zoom may fill, in game units: left of a tool column, above a tool row.
    const float gameHalfW = gm.gameCamera->orthographicSize * harness.world().screen().aspect();
    EXPECT_LE(gm.autoCamera->fixedHalfWidth, gameHalfW);
    EXPECT_LE(gm.autoCamera->fixedHalfWidth * 2, gm.boardRoom.x / 0.93f + 0.001f);
    EXPECT_LE(gm.autoCamera->fixedHalfHeight * 2, gm.boardRoom.y / 0.93f + 0.001f);
}

// A label's box as the camera shows it.
Box ViewBox(const engine::Camera& camera, const engine::Label& label) {
    const engine::Transform& t = *label.transform();
    const engine::Vector3 at = t.position(), scale = t.lossyScale();
    const engine::Rect r = label.box();
    const engine::Vector3 a =
        camera.WorldToViewportPoint({at.x + r.x * scale.x, at.y + r.y * scale.y, at.z});
    const engine::Vector3 b = camera.WorldToViewportPoint(
        {at.x + (r.x + r.width) * scale.x, at.y + (r.y + r.height) * scale.y, at.z});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Across the top panel, left to right: the score (six digits set at full size), the tile
// count's picture, the count, the time bar and the clock, none running into the next.
TEST_P(WindowShapeLayoutTest, TopPanelPartsKeepApartAtASixDigitScore) {
    GameManager& gm = Open(4);
    gm.txtScore->SetText("999999");
    gm.txtRemainingTiles->SetText("144");
    harness.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(gm.txtScore->ResolvedFontSize(harness.platform().Text()),
                    gm.txtScore->fontSizeMax);

    const engine::Camera& ui = *gm.uiCamera;
    const Box title = ViewBox(ui, *gm.txtScoreTitle);
    const Box score = ViewBox(ui, *gm.txtScore);
    const float pictogram =
        ui.WorldToViewportPoint(gm.sprPanelPictogram->transform()->position()).x;
    const Box count = ViewBox(ui, *gm.txtRemainingTiles);
    auto* frame = harness.Find("HUD/Top/TopPanel/TimeBar/Frame");
    ASSERT_NE(frame, nullptr);
    const Box bar = ViewBox(ui, *frame->GetComponent<engine::SlicedSprite>());
    const Box clock = ViewBox(ui, *gm.txtTime);
    const float clockIcon =
        ui.WorldToViewportPoint(gm.txtTime->transform()->parent()->position()).x;

    EXPECT_LE(title.maxX, score.minX);
    EXPECT_LT(score.maxX, pictogram) << "score " << score;
    EXPECT_LT(pictogram, count.minX) << "count " << count;
    EXPECT_LT(count.maxX, bar.minX) << "count " << count << ", time bar " << bar;
    EXPECT_LT(bar.maxX, clockIcon) << "time bar " << bar;
    EXPECT_LT(clock.maxX, 1.0f) << "clock " << clock;
    EXPECT_GT(title.minX, 0.0f) << "title " << title;
}

// The question panel's captions are set as big as the pause panel's play caption, inside the
// panel and clear of each other.
TEST_P(WindowShapeLayoutTest, QuestionCaptionsMatchTheOtherButtonCaptions) {
    GameManager& gm = Open(4);
    gm.bottomPanel->Show(0);
    harness.StepSeconds(1);
    engine::TextRasterizer& text = harness.platform().Text();
    auto shownSize = [&text](const engine::Label& label) {
        return label.ResolvedFontSize(text) * label.transform()->lossyScale().y;
    };
    // The play caption's holder pops up to full size; while the pause panel is away it is
    // scaled to nothing, so its own size stands for it.
    const float play = gm.pause->txtPlay->ResolvedFontSize(text);
    ASSERT_GT(play, 3.0f);
    auto* back = harness.Find("HUD/BottomEdge/BottomPanel/Background");
    ASSERT_NE(back, nullptr);
    const Box panel = ViewBox(*gm.uiCamera, *back->GetComponent<engine::SlicedSprite>());
    for (const engine::Label* caption : {gm.txtYes, gm.txtNo, gm.txtCancel}) {
        ASSERT_NE(caption, nullptr);
        const std::string& name = caption->gameObject()->name();
        EXPECT_GE(shownSize(*caption), play * 0.95f) << name << " \"" << caption->text << "\"";
        const Box box = ViewBox(*gm.uiCamera, *caption);
        EXPECT_TRUE(box.minX >= panel.minX && box.maxX <= panel.maxX && box.minY >= panel.minY &&
                    box.maxY <= panel.maxY)
            << name << " at " << box << ", panel " << panel;
    }
    EXPECT_FALSE(ViewBox(*gm.uiCamera, *gm.txtYes).Meets(ViewBox(*gm.uiCamera, *gm.txtNo)));
}

// Shown, the pause panel and its goal part stand together in the middle of a tall window; a
// landscape window keeps them where the scene put them, a little left of the middle.
TEST_P(WindowShapeLayoutTest, ShownPausePanelIsCentredInTallWindows) {
    GameManager& gm = Open(4);
    gm.pause->SetStuff(60, 3, false);
    gm.pause->Show();
    harness.StepSeconds(1.2f);
    const engine::Transform* goal = gm.pause->leftPanel;
    ASSERT_NE(goal, nullptr);
    Box all{1, 1, 0, 0};
    for (const engine::SlicedSprite* s : Pictures(gm.pause->wholePanel)) {
        const Box b = ViewBox(*gm.uiCamera, *s);
        all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
               std::max(all.maxY, b.maxY)};
    }
    const float middle = (all.minX + all.maxX) / 2;
    const bool tall = harness.world().screen().aspect() < GameHudLayout::kTallAspect;
    if (tall) {
        EXPECT_NEAR(middle, 0.5f, 0.002f) << "pause panel at " << all;
    } else {
        EXPECT_FLOAT_EQ(gm.pause->transform()->localPosition().x, 0) << "pause panel at " << all;
        EXPECT_LT(middle, 0.5f) << "pause panel at " << all;
    }
    EXPECT_TRUE(all.Inside(0.005f)) << "pause panel at " << all;
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapeLayoutTest,
                         ::testing::Values(Window{720, 1280}, Window{720, 1560}, Window{768, 1024},
                                           Window{1280, 720}, Window{1024, 768}, Window{1680, 720}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A script drawn in a tall window is played on a tall screen, as the game in that window is: the
// game's turn to landscape must not resize the world behind the window's back.
TEST(WindowedScriptTest, AScriptDrawnInATallWindowKeepsTheWindowsShape) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("mahjong-windowed-script-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Paths::SetApplicationDataFolder(folder);
    const std::filesystem::path script = folder / "tall.txt";
    std::ofstream(script) << "set lessons done\nlevel 4\nwait-ready\nwait 1\nscreenshot a.png\n";
    std::vector<std::pair<int, int>> drawn;
    std::ostringstream out, err;
    const int status =
        RunHeadlessScript(script.string(), 720, 1280, out, err,
                          [&drawn](engine::World& world, const std::string&, std::string&) {
                              drawn.emplace_back(world.screen().width(), world.screen().height());
                              return true;
                          });
    engine::Paths::SetApplicationDataFolder({});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(status, 0) << err.str();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], std::make_pair(720, 1280));
}

}  // namespace

namespace {

class QuestionTintTest : public playtest::GameSceneFixture {};

// A restart or menu question dims everything behind it, but never the bottom panel that asks it:
// every picture and text of that panel stands nearer than the tint.
TEST_F(QuestionTintTest, TheTintStandsBehindTheQuestionItDims) {
    GameManager& gm = Open(4);
    ASSERT_NE(gm.fullOverlay, nullptr);
    gm.ShowRestartPopup();
    harness.StepSeconds(1);
    const float tint = gm.fullOverlay->transform()->position().z;
    auto* bottom = harness.Find("HUD/BottomEdge/BottomPanel");
    ASSERT_NE(bottom, nullptr);
    for (const engine::Renderer* part : bottom->GetComponentsInChildren<engine::Renderer>(true)) {
        EXPECT_LT(part->transform()->position().z, tint) << part->gameObject()->name();
    }
}

}  // namespace
