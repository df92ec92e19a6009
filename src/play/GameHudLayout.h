#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class Label;
class SlicedSprite;
class Transform;
}  // namespace engine
class GameManager;
class PausePanel;
class SimpleAnimationPositionSprite;

// Places the game scene's HUD and board room for the window's shape, and again whenever the
// window changes size: the top panel along the top edge; the tool buttons in a column at the
// right edge (landscape) or in a row along the bottom (tall windows), with the last-move box
// below or beside them; the board view in the middle of what is left. The HUD camera widens its
// view on narrow windows so that the top panel always fits.
class GameHudLayout final : public engine::Cloneable<GameHudLayout> {
  public:
    // HUD units the top panel needs across; narrower windows see more of the HUD world.
    static constexpr float kHudMinWidth = 13.6f;
    static constexpr float kTopHeight = 1.3f;
    static constexpr float kSideWidth = 1.8f;
    static constexpr float kBottomHeight = 1.5f;
    static constexpr float kButtonStep = 1.15f;
    // Windows narrower than this (width / height) put the tools along the bottom.
    static constexpr float kTallAspect = 1.2f;

    engine::Camera* gameCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    GameManager* manager = nullptr;
    engine::Transform* topAnchor = nullptr;
    engine::SlicedSprite* topBackground = nullptr;
    engine::Transform* scoreBlock = nullptr;
    engine::Transform* tilesBlock = nullptr;
    engine::Transform* timeBar = nullptr;
    engine::Transform* clockBlock = nullptr;
    engine::Transform* pauseButton = nullptr;
    engine::Transform* sideAnchor = nullptr;
    engine::SlicedSprite* sideBackground = nullptr;
    std::array<engine::Transform*, 6> toolButtons{};
    // The arrow pivot of each button (turned so the arrow points from where it has room) and
    // each button's tip, placed beside its button.
    std::array<engine::Transform*, 6> arrowPivots{};
    std::array<engine::Transform*, 6> toolTips{};
    engine::Transform* lastMoveArea = nullptr;
    engine::Transform* boardView = nullptr;
    engine::SlicedSprite* gameArea = nullptr;
    // The lesson panel over the bottom edge. In tall windows it rests higher, clear of the
    // arrows that point down at the tool row.
    SimpleAnimationPositionSprite* lessonPanel = nullptr;
    // The message panel with its questions over the bottom edge; in tall windows it rests above
    // the tool row and the last-move box.
    SimpleAnimationPositionSprite* messagePanel = nullptr;
    // Panels and blockers kept at the middle of the HUD view, and full-screen pieces.
    std::vector<engine::Transform*> centred;
    std::vector<engine::Transform*> bottomEdge;

    // Lays everything out for the screen as it is now.
    void Apply();
    bool tall() const { return tall_; }

  protected:
    void LateUpdate() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    // Half the size of a tool tip, HUD units.
    static constexpr engine::Vector2 kTipHalf{2.7f, 1.35f};
    // How much higher the lesson panel rests in tall windows: over a tool's arrow, which
    // stands about 1.1 above its button and swings out by 0.15 more.
    static constexpr float kLessonLiftTall = 1.3f;
    // The most the lesson panel grows in tall windows: more would reach up over the board.
    static constexpr float kLessonGrowMax = 1.6f;
    // Where the panels that drop in park above the middle of a landscape HUD; taller HUD views
    // park them as far above their top edge.
    static constexpr float kParkY = 14;
    // Between the tool row and the last-move box in tall windows, HUD units.
    static constexpr float kBoxGap = 0.3f;
    // The board's room in tall windows is at most this many times as high as it is wide.
    static constexpr float kTallRoomShape = 1.3f;
    // The top panel, HUD units from its left edge: the tile count's block (its picture's
    // centre) stands past the score's six digits and reaches kTilesBlockReach further right.
    static constexpr float kTilesBlockX = 4.1f;
    static constexpr float kTilesBlockReach = 1.45f;
    // The clock block's icon centre, from the right edge, and the icon's half width.
    static constexpr float kClockBlockInset = 3.0f;
    static constexpr float kClockIconHalf = 0.35f;
    static constexpr float kTopGap = 0.1f;
    // The time bar's place and size where the panel is wide enough; its half length unscaled.
    static constexpr float kTimeBarX = 0.35f;
    static constexpr float kTimeBarScale = 0.82f;
    static constexpr float kTimeBarHalf = 3.1f;
    // Puts the time bar between the tile count's right end and the clock, shrunk if it must.
    void PlaceTimeBar(float left, float clockX, float y);
    void PlaceToolButton(int i, engine::Vector2 at);
    // Half the last-move box's size, game units.
    engine::Vector2 LastMoveBoxHalf() const;
    // Beyond the screen's edge, the least a parked panel keeps clear of it, HUD units.
    static constexpr float kParkClear = 0.5f;
    void ParkPanels(float y, float halfH);
    // Of the view, the most a panel grown for a tall window fills.
    static constexpr float kPanelFill = 0.94f;
    // The box a panel's pictures cover, in the units of the part that holds them.
    struct PanelSpan {
        float left = 0, right = 0, bottom = 0, top = 0;
        bool any = false;
        void Take(float centreX, const engine::SlicedSprite* s);
        void Take(const PanelSpan& o);
    };
    // Between the pause panel and its goal part stacked, HUD units.
    static constexpr float kStackGap = 0.15f;
    // The pictures right under `part`.
    static PanelSpan PartSpan(const engine::Transform& part);
    // The pause panel's pictures, with or without its goal part slid out.
    static PanelSpan PausePanelSpan(const PausePanel& pause, bool withGoal);
    // Tall windows stack the goal part over the panel, grow both and centre them.
    void PlacePausePanel(PausePanel& pause, engine::Vector2 view) const;
    // How much a panel of `span` grows to fill `view` (never shrinks).
    static float Growth(engine::Vector2 view, const PanelSpan& span);
    // Puts the panel's shown place `lift` above the one the scene gave it (kept in `shownAt`).
    static void LiftPanel(SimpleAnimationPositionSprite* panel,
                          std::optional<engine::Vector3>& shownAt, float lift);
    static void SetLocalY(engine::Transform& t, float y);
    void PlaceTip(int i, engine::Vector2 at);

    int width_ = -1;
    int height_ = -1;
    bool tall_ = false;
    bool applied_ = false;
    // Where the scene put the lesson panel's shown place (the landscape place).
    std::optional<engine::Vector3> lessonShownAt_;
    std::optional<engine::Vector3> messageShownAt_;
};
