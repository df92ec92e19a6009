#include "play/GameHudLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "play/AutoZoomCamera.h"
#include "play/GameManager.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "results/WonPanel.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

// Pixels of the sliced sprites per world unit (the art's design units).
constexpr float kDesignUnits = 100;

}  // namespace

void GameHudLayout::LateUpdate() {
    const engine::Screen& screen = world()->screen();
    if (screen.width() != width_ || screen.height() != height_) Apply();
}

void GameHudLayout::Apply() {
    const engine::Screen& screen = world()->screen();
    width_ = screen.width();
    height_ = screen.height();
    const float aspect = screen.aspect();
    tall_ = aspect < kTallAspect;

    // The HUD camera sees at least kHudMinWidth across; the game camera always 10 high.
    const float gameHalfH = gameCamera != nullptr ? gameCamera->orthographicSize : 5;
    const float uiHalfH = std::max(gameHalfH, kHudMinWidth / (2 * aspect));
    if (uiCamera != nullptr) uiCamera->orthographicSize = uiHalfH;
    const float halfW = uiHalfH * aspect, halfH = uiHalfH;
    const float toGame = gameHalfH / uiHalfH;
    const bool wide = aspect >= 2;

    if (topAnchor != nullptr) topAnchor->SetLocalPosition({0, halfH - kTopHeight / 2, 0});
    if (topBackground != nullptr)
        topBackground->dimensions = {(2 * halfW + 0.4f) * kDesignUnits, kTopHeight * kDesignUnits};
    const float y = 0;
    if (scoreBlock != nullptr) scoreBlock->SetLocalPosition({-halfW + 0.3f, y, 0});
    if (tilesBlock != nullptr) tilesBlock->SetLocalPosition({-halfW + kTilesBlockX, y, 0});
    PlaceTimeBar(-halfW + kTilesBlockX + kTilesBlockReach, halfW - kClockBlockInset, y);
    if (clockBlock != nullptr) clockBlock->SetLocalPosition({halfW - kClockBlockInset, y, 0});
    if (pauseButton != nullptr) pauseButton->SetLocalPosition({halfW - 0.75f, y, 0});

    // The side panel's anchor is where the panel rests when shown, wherever the scene start
    // moved its visible place (wide screens).
    auto* side = sideAnchor != nullptr && sideAnchor->childCount() > 0
                     ? sideAnchor->GetChild(0)->GetComponent<SimpleAnimationPositionSprite>()
                     : nullptr;
    const engine::Vector3 shownAt = side != nullptr ? side->visiblePosition : engine::Vector3{};
    engine::Vector2 box;
    engine::Vector2 roomMin, roomMax;
    // How far the tool row stands above its place at the bottom edge (tall windows).
    float rowLift = 0;
    // How high above the bottom edge the tool row and the last-move box reach (tall windows).
    float barTop = 0;
    if (!tall_) {
        const float x = halfW - kSideWidth / 2;
        const float top = halfH - kTopHeight - 0.05f;
        if (sideAnchor != nullptr) sideAnchor->SetLocalPosition({x - shownAt.x, 0, 0});
        if (side != nullptr) {
            side->hiddenPosition = {shownAt.x + 2.5f, 0, 0};
            if (!side->visible) side->transform()->SetLocalPosition(side->hiddenPosition);
        }
        for (int i = 0; i < 6; ++i) {
            const float y = top - 0.62f - kButtonStep * static_cast<float>(i);
            PlaceToolButton(i, {0, y});
            // Left of the column, kept on screen.
            const float tipY = std::clamp(y, -halfH + kTipHalf.y, halfH - kTopHeight - kTipHalf.y);
            PlaceTip(i, {x - kSideWidth / 2 - kTipHalf.x - 0.1f, tipY});
        }
        const float panelTop = top, panelBottom = top - 0.05f - kButtonStep * 6;
        if (sideBackground != nullptr) {
            sideBackground->dimensions = {kSideWidth * kDesignUnits,
                                          (panelTop - panelBottom) * kDesignUnits};
            sideBackground->transform()->SetLocalPosition({0, (panelTop + panelBottom) / 2, 0.5f});
        }
        box = {x, (panelBottom - halfH) / 2};
        roomMin = {-halfW, -halfH};
        // On wide screens the scene start brings the panel 2 units in from the edge.
        roomMax = {halfW - kSideWidth - 0.05f - (wide ? 2.0f : 0.0f), halfH - kTopHeight};
    } else {
        // The row and the last-move box beside it, side by side in the middle of the bottom.
        const engine::Vector2 boxHalf = LastMoveBoxHalf() * (1 / toGame);
        const float boxHalfW = boxHalf.x;
        const float rowWidth = kButtonStep * 5 + 1.2f;
        const float left = -(rowWidth + kBoxGap + 2 * boxHalfW) / 2;
        const float right = left + rowWidth;
        const float first = left + 0.6f;
        // The box's middle rests 0.8 above the game view's bottom; the row stands level with it.
        const float rowAtBottom = -halfH + kBottomHeight / 2 + 0.1f;
        const float yRow = std::max(rowAtBottom, (-gameHalfH + 0.8f) / toGame);
        rowLift = yRow - rowAtBottom;
        if (sideAnchor != nullptr) sideAnchor->SetLocalPosition({-shownAt.x, yRow, 0});
        if (side != nullptr) {
            side->hiddenPosition = {shownAt.x, -2.5f, 0};
            if (!side->visible) side->transform()->SetLocalPosition(side->hiddenPosition);
        }
        for (int i = 0; i < 6; ++i) {
            const float x = first + kButtonStep * static_cast<float>(i);
            PlaceToolButton(i, {x, 0});
            // Above the row, kept on screen.
            const float tipX = std::clamp(x, -halfW + kTipHalf.x, halfW - kTipHalf.x);
            PlaceTip(i, {tipX, yRow + kBottomHeight / 2 + kTipHalf.y + 0.1f});
        }
        if (sideBackground != nullptr) {
            sideBackground->dimensions = {(right - left) * kDesignUnits,
                                          kBottomHeight * kDesignUnits};
            sideBackground->transform()->SetLocalPosition({(left + right) / 2, 0, 0.5f});
        }
        box = {right + kBoxGap + boxHalfW, yRow};
        // The board's room starts above both, and is at most kTallRoomShape times as high as
        // wide, in the middle of what is left: a very tall window would leave most of a
        // higher room empty, as the board is limited by the width.
        barTop = std::max(yRow + kBottomHeight / 2, yRow + boxHalf.y) + halfH;
        roomMin = {-halfW, barTop - halfH + 0.15f};
        roomMax = {halfW, halfH - kTopHeight};
        const float spare = (roomMax.y - roomMin.y) - (roomMax.x - roomMin.x) * kTallRoomShape;
        if (spare > 0) {
            roomMin.y += spare / 2;
            roomMax.y -= spare / 2;
        }
    }

    // Game-camera pieces: the last-move box and the board's room, in game units. On wide
    // screens the scene start moves the box right by 0.8, so it starts that much to the left.
    if (lastMoveArea != nullptr) {
        const float shift = wide && !applied_ ? -0.8f : 0;
        // Within the game camera's view, whatever the HUD's scale.
        const float gameHalfW = gameHalfH * aspect;
        const float bx = std::min(box.x * toGame + shift, gameHalfW - 0.7f);
        const float by = std::max(box.y * toGame, -gameHalfH + 0.8f);
        lastMoveArea->SetPosition({bx, by, 0});
        if (manager != nullptr && applied_) {
            const engine::Vector3 p = lastMoveArea->position();
            manager->lastMoveAreaPosition = {p.x, p.y, 0};
        }
    }
    const engine::Vector2 centre = (roomMin + roomMax) * (0.5f * toGame);
    const engine::Vector2 room = (roomMax - roomMin) * toGame;
    // The board is laid out 0.2 below its view's origin; the view makes up for it, so the board
    // sits in the middle of its room, with a margin for the blocks' depth and shadows.
    if (boardView != nullptr) boardView->SetLocalPosition({centre.x, centre.y + 0.2f, 0});
    if (manager != nullptr) manager->boardRoom = room * 0.93f;
    if (manager != nullptr && manager->autoCamera != nullptr) {
        // The zoom grows the board to these half sizes. The constants fit a 16:9 room; narrower
        // rooms (4:3, tall windows) would let the board grow past the screen's sides or under
        // the tools.
        AutoZoomCamera& zoom = *manager->autoCamera;
        zoom.fixedHalfWidth = std::min(AutoZoomCamera::kFixedHalfWidth, room.x / 2);
        zoom.fixedHalfHeight = std::min(AutoZoomCamera::kFixedHalfHeight, room.y / 2);
    }
    if (gameArea != nullptr) {
        gameArea->transform()->SetLocalPosition({centre.x, centre.y, 9});
        gameArea->dimensions = {room.x * kDesignUnits, room.y * kDesignUnits};
    }
    for (engine::Transform* t : centred) {
        if (t != nullptr) t->SetLocalPosition({0, 0, t->localPosition().z});
    }
    // Landscape windows keep the pause panel where the scene drew it; tall ones centre the
    // panel and its goal part together, as they stand once shown, and grow them, as the
    // no-moves panel, to fill the view's width for a finger's sake.
    const engine::Vector2 view{2 * halfW, 2 * halfH - kTopHeight};
    if (manager != nullptr && manager->pause != nullptr) PlacePausePanel(*manager->pause, view);
    if (manager != nullptr && manager->noMoves != nullptr && manager->noMoves->panel != nullptr) {
        const float grow = tall_ ? Growth(view, PartSpan(*manager->noMoves->panel)) : 1;
        manager->noMoves->panel->SetLocalScale({grow, grow, 1});
    }
    if (manager != nullptr && manager->gameWon != nullptr)
        manager->gameWon->Arrange(view.x, view.y, -kTopHeight / 2);
    for (engine::Transform* t : bottomEdge) {
        if (t != nullptr) t->SetLocalPosition({0, -halfH, t->localPosition().z});
    }
    // Tall windows grow the lesson's text to the view's width, its bottom edge kept in place
    // and its top below the board's room.
    float lessonLift = tall_ ? kLessonLiftTall + rowLift : 0;
    if (lessonPanel != nullptr) {
        float grow = 1;
        const PanelSpan span = PartSpan(*lessonPanel->transform());
        if (tall_ && span.any) {
            const float shownY =
                lessonShownAt_ ? lessonShownAt_->y : lessonPanel->visiblePosition.y;
            const float roomBottom = roomMin.y + halfH - (shownY + lessonLift);
            const float below = (roomBottom - span.bottom) / (span.top - span.bottom);
            grow = std::clamp(std::min(below, Growth(view, span)), 1.0f, kLessonGrowMax);
        }
        lessonPanel->transform()->SetLocalScale({grow, grow, 1});
        lessonLift += (grow - 1) * -span.bottom;
    }
    LiftPanel(lessonPanel, lessonShownAt_, lessonLift);
    // A question at the bottom edge stands over the tool row and the box, not on them.
    LiftPanel(messagePanel, messageShownAt_, barTop);
    ParkPanels(tall_ ? std::max(kParkY, halfH + kParkY - 5) : kParkY, halfH);
    applied_ = true;
}

void GameHudLayout::PanelSpan::Take(float centreX, const engine::SlicedSprite* s) {
    if (s == nullptr) return;
    const float halfW = s->dimensions.x / (2 * kDesignUnits);
    const float halfH = s->dimensions.y / (2 * kDesignUnits);
    const float y = s->transform()->localPosition().y;
    Take({centreX - halfW, centreX + halfW, y - halfH, y + halfH, true});
}

void GameHudLayout::PanelSpan::Take(const PanelSpan& o) {
    if (!o.any) return;
    if (!any) *this = o;
    left = std::min(left, o.left);
    right = std::max(right, o.right);
    bottom = std::min(bottom, o.bottom);
    top = std::max(top, o.top);
}

GameHudLayout::PanelSpan GameHudLayout::PartSpan(const engine::Transform& part) {
    PanelSpan span;
    for (int i = 0; i < part.childCount(); ++i) {
        const engine::Transform* child = part.GetChild(i);
        span.Take(child->localPosition().x, child->GetComponent<engine::SlicedSprite>());
    }
    return span;
}

GameHudLayout::PanelSpan GameHudLayout::PausePanelSpan(const PausePanel& pause, bool withGoal) {
    PanelSpan span;
    if (pause.wholePanel == nullptr) return span;
    for (int i = 0; i < pause.wholePanel->childCount(); ++i) {
        engine::Transform* part = pause.wholePanel->GetChild(i);
        if (part == pause.leftPanel) {
            if (!withGoal) continue;
            // The goal part, at the place it slides out to.
            for (int k = 0; k < part->childCount(); ++k) {
                engine::Transform* inner = part->GetChild(k);
                const auto* s = inner->GetComponent<engine::SlicedSprite>();
                if (s == nullptr) continue;
                const engine::Vector3 at = pause.goalShownAt + inner->localPosition();
                const engine::Vector2 half = s->dimensions * (0.5f / kDesignUnits);
                span.Take({at.x - half.x, at.x + half.x, at.y - half.y, at.y + half.y, true});
            }
        } else {
            span.Take(part->localPosition().x, part->GetComponent<engine::SlicedSprite>());
        }
    }
    return span;
}

void GameHudLayout::PlacePausePanel(PausePanel& pause, engine::Vector2 view) const {
    pause.goalShownAt = {PausePanel::kLeftShownX, 0, 0};
    if (pause.wholePanel == nullptr) return;
    pause.wholePanel->SetLocalScale({1, 1, 1});
    if (!tall_) return;
    // The goal part stands over the main part, in the middle of it across.
    const PanelSpan main = PausePanelSpan(pause, false);
    const PanelSpan goal = pause.leftPanel != nullptr ? PartSpan(*pause.leftPanel) : PanelSpan{};
    if (main.any && goal.any) {
        pause.goalShownAt = {(main.left + main.right - goal.left - goal.right) / 2,
                             main.top + kStackGap - goal.bottom, 0};
    }
    // Both grow together and stand in the middle of the view.
    const PanelSpan span = PausePanelSpan(pause, true);
    const float grow = Growth(view, span);
    pause.wholePanel->SetLocalScale({grow, grow, 1});
    engine::Transform& root = *pause.transform();
    root.SetLocalPosition({-grow * (span.left + span.right) / 2,
                           -grow * (span.bottom + span.top) / 2, root.localPosition().z});
}

float GameHudLayout::Growth(engine::Vector2 view, const PanelSpan& span) {
    if (!span.any || span.right <= span.left || span.top <= span.bottom) return 1;
    const float across = view.x * kPanelFill / (span.right - span.left);
    // Kept clear of the top panel, in the middle of the screen where the panel stands.
    const float down = (view.y - kTopHeight) * kPanelFill / (span.top - span.bottom);
    return std::max(1.0f, std::min(across, down));
}

void GameHudLayout::LiftPanel(SimpleAnimationPositionSprite* panel,
                              std::optional<engine::Vector3>& shownAt, float lift) {
    if (panel == nullptr) return;
    if (!shownAt) shownAt = panel->visiblePosition;
    engine::Vector3 at = *shownAt;
    at.y += lift;
    panel->visiblePosition = at;
    if (panel->visible) panel->transform()->SetLocalPosition(at);
}

engine::Vector2 GameHudLayout::LastMoveBoxHalf() const {
    const auto* frame = manager != nullptr
                            ? dynamic_cast<const engine::SlicedSprite*>(manager->sprLastMove)
                            : nullptr;
    const engine::Vector2 size = frame != nullptr ? frame->dimensions : engine::Vector2{120, 140};
    return size * (0.5f / kDesignUnits);
}

// The panels that drop in rest this far above the middle (and leave as far below it); a parked
// panel moves along at once, one under way keeps its course.
// A panel grown for a tall window parks farther, so that none of it shows.
void GameHudLayout::ParkPanels(float y, float halfH) {
    if (manager == nullptr) return;
    if (PausePanel* pause = manager->pause; pause != nullptr) {
        const bool parked = !pause->onScreen();
        float hidden = y;
        if (pause->wholePanel != nullptr) {
            const PanelSpan span = PausePanelSpan(*pause, true);
            const float grow = pause->wholePanel->localScale().y;
            hidden = std::max(
                y, halfH + kParkClear - pause->transform()->localPosition().y - grow * span.bottom);
        }
        pause->hiddenY = hidden;
        if (parked && pause->wholePanel != nullptr) SetLocalY(*pause->wholePanel, hidden);
    }
    if (NoMovesPanel* noMoves = manager->noMoves; noMoves != nullptr) {
        const bool parked = !noMoves->onScreen();
        float hidden = y, leave = y;
        if (noMoves->panel != nullptr) {
            const PanelSpan span = PartSpan(*noMoves->panel);
            const float grow = noMoves->panel->localScale().y;
            hidden = std::max(y, halfH + kParkClear - grow * span.bottom);
            leave = std::max(y, halfH + kParkClear + grow * span.top);
        }
        noMoves->hiddenY = hidden;
        noMoves->leaveY = -leave;
        if (parked && noMoves->panel != nullptr) SetLocalY(*noMoves->panel, hidden);
    }
    if (WonPanel* won = manager->gameWon; won != nullptr) {
        for (engine::GameObject* part : {won->wholePanel, won->rateUsPanel}) {
            if (part == nullptr) continue;
            engine::Transform& t = *part->transform();
            if (std::abs(t.localPosition().y) >= won->parkDistance - 0.001f)
                SetLocalY(t, t.localPosition().y > 0 ? y : -y);
        }
        won->parkDistance = y;
    }
}

void GameHudLayout::SetLocalY(engine::Transform& t, float y) {
    const engine::Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x, y, p.z});
}

// A button keeps its depth: it is lifted over the no-moves panel while that points at it.
void GameHudLayout::PlaceTimeBar(float left, float clockX, float y) {
    if (timeBar == nullptr) return;
    // Kept clear of the tile count and of the clock's icon.
    const float roomLeft = left + kTopGap;
    const float roomRight = clockX - kClockIconHalf - kTopGap;
    float x = kTimeBarX, scale = kTimeBarScale;
    const float half = kTimeBarHalf * kTimeBarScale;
    if (x - half < roomLeft || x + half > roomRight) {
        x = (roomLeft + roomRight) / 2;
        scale = std::min(kTimeBarScale, (roomRight - roomLeft) / (2 * kTimeBarHalf));
    }
    timeBar->SetLocalPosition({x, y - 0.05f, 0});
    timeBar->SetLocalScale({scale, scale, 1});
}

void GameHudLayout::PlaceToolButton(int i, engine::Vector2 at) {
    const auto k = static_cast<std::size_t>(i);
    if (toolButtons[k] != nullptr)
        toolButtons[k]->SetLocalPosition({at.x, at.y, toolButtons[k]->localPosition().z});
    // The arrow swings along its pivot's x: from the left of a column, from above a row.
    if (arrowPivots[k] != nullptr)
        arrowPivots[k]->SetLocalRotation(engine::Quaternion::Euler(0, 0, tall_ ? -90.0f : 0.0f));
}

void GameHudLayout::PlaceTip(int i, engine::Vector2 at) {
    const auto k = static_cast<std::size_t>(i);
    if (toolTips[k] != nullptr) toolTips[k]->SetLocalPosition({at.x, at.y, 0});
}

void GameHudLayout::RemapLinks(const engine::CloneMap& map) {
    map.Remap(gameCamera);
    map.Remap(uiCamera);
    map.Remap(manager);
    map.Remap(topAnchor);
    map.Remap(topBackground);
    map.Remap(scoreBlock);
    map.Remap(tilesBlock);
    map.Remap(timeBar);
    map.Remap(clockBlock);
    map.Remap(pauseButton);
    map.Remap(sideAnchor);
    map.Remap(sideBackground);
    for (engine::Transform*& t : arrowPivots)
        map.Remap(t);
    for (engine::Transform*& t : toolTips)
        map.Remap(t);
    for (engine::Transform*& t : toolButtons)
        map.Remap(t);
    map.Remap(lastMoveArea);
    map.Remap(boardView);
    map.Remap(gameArea);
    map.Remap(centred);
    map.Remap(bottomEdge);
    map.Remap(lessonPanel);
    map.Remap(messagePanel);
}
