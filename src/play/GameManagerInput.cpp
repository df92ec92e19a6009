// GameManager: the frame loop, the clock, taps, gestures and the removal of tiles.

#include <cmath>
#include <string>

#include "base/Log.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "gametools/ProgressBarSprite.h"
#include "play/AutoZoomCamera.h"
#include "play/GameManager.h"
#include "play/PlaySound.h"
#include "play/PuzzleTileView.h"
#include "play/TileMatch.h"

using engine::Ease;
using engine::Vector2;
using engine::Vector3;

namespace {

using A = PuzzleTileAnimation;

}  // namespace

// --- frame loop --------------------------------------------------------------------------------

void GameManager::Update() {
    const engine::Input& input = world()->input();
    DeadEndStep();
    KeepLevelState();
    // True means an open panel has used this frame's keys. KeyAnswers is then skipped, and
    // KeyboardPlay gets the flag so that one press is not acted on twice.
    const bool panelKeys = PanelKeysStep();
    if (!panelKeys) KeyAnswers();
    ToolTipInput();
    ToolKeys();
    if (GAME_RUNNING) ClockStep(world()->time().deltaTime());
    // Called even when a panel took the keys, because it also hides the focus on a press, moves it
    // off removed tiles and updates the hover. It runs before the tap below, so it still sees the
    // selection as it was.
    KeyboardPlay(panelKeys);
    // INPUT_LOCK holds back taps only. Gestures still run while a removal is starting.
    if (input.GetMouseButtonDown(0) && !INPUT_LOCK) {
        // A false return ends the frame here, so a tap that was used up cannot also pan or zoom
        // the board.
        if (!TapSteps(input.mousePosition())) return;
    }
    Gestures();
}

// Adds the frame time and refreshes the display when a whole second is passed. From 59.98 a step
// of 0.04 gives 60.02: whole is 60, above the stored 59, so the label turns to 01:00.
void GameManager::ClockStep(float dt) {
    timeFromStart += dt;
    const auto whole = static_cast<std::int32_t>(std::floor(timeFromStart));
    // The label and the time bar change once a second (the bar's step is narrower than a
    // pixel), so a board at rest sleeps in between and wakes for the next second.
    if (whole > timeFromStartSeconds) {
        timeFromStartSeconds = whole;
        RefreshClockLabel();
        if (progTime != nullptr) progTime->SetTimeProgress(timeFromStart);
    }
    // The wait is the rest of the current second: at 60.02 it is 60 + 1 - 60.02 = 0.98.
    world()->WakeWithin(static_cast<double>(whole) + 1.0 - timeFromStart);
    // The bonus lives on its own countdown. When the time runs below zero, time and bonus are
    // reset together, so a stale bonus is not added to later moves.
    if (scoreBonusTime > 0) {
        scoreBonusTime -= dt;
        if (scoreBonusTime < 0) {
            scoreBonusTime = 0;
            scoreBonus = 0;
        }
    }
}

// Works from the whole seconds that ClockStep stored. Minutes do not roll over into hours: 3725
// seconds shows as 62:05.
void GameManager::RefreshClockLabel() {
    if (txtTime == nullptr) return;
    const std::int32_t minutes = timeFromStartSeconds / 60, seconds = timeFromStartSeconds % 60;
    auto twoDigits = [](std::int32_t v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    txtTime->SetText(twoDigits(minutes) + ":" + twoDigits(seconds));
}

// The camera held by X comes first, with the manager's own field as the fallback. The result can
// be null, so callers test it before casting rays.
engine::Camera* GameManager::BoardCamera() const {
    return X::i != nullptr && X::i->gameCamera ? X::i->gameCamera.get() : gameCamera;
}

// Handles one tap at a screen point, from the mouse or from TapFocused. The result tells Update
// whether to go on to the gestures. hitTile is the tile just tapped and previousHitTile the one
// already selected; a pair is complete when both are set and match.
bool GameManager::TapSteps(Vector2 screen) {
    engine::Camera* camera = BoardCamera();
    if (camera == nullptr) return true;
    ray = camera->ScreenPointToRay(screen);
    hit = engine::Physics::Raycast(*world(), ray);
    if (!hit) return true;
    hitTile = hit->gameObject()->GetComponent<PuzzleTileView>();
    // Something without a tile view, such as a panel in front of the board, was hit. It swallows
    // the tap, and the current selection stays.
    if (hitTile == nullptr) return false;
    Log::Game("Hit: " + hitTile->tileData.tileValue);

    // A blocked tile shows that it cannot be taken, and the earlier selection is dropped too, so
    // the next tap starts a new pair.
    if (!hitTile->selectable) {
        if (previousHitTile != nullptr) previousHitTile->DoAnimation(A::DEFAULT);
        hitTile->DoAnimation(A::UNSELECTABLE, &unselectableRotationAnimation,
                             &unselectableScaleAnimation);
        hitTile = nullptr;
        previousHitTile = nullptr;
        return true;
    }
    const TileType type = hitTile->tileData.type;
    // In this mode a tap does not select. It hands the tile's face value to DragonDestroy, except
    // for the three types below, which only play the refusal animation.
    if (_dragonBreath) {
        if (type == TileType::UNLOCKING || type == TileType::FIND || type == TileType::IMMOBILE)
            hitTile->DoAnimation(A::UNSELECTABLE, &unselectableRotationAnimation,
                                 &unselectableScaleAnimation);
        else
            StartRoutine(DragonDestroy(hitTile->tileData.tileValue));
        return false;
    }
    // A second tap on the selected tile takes the selection back. This has to come before the pair
    // test, where the tile would be matched with itself.
    if (hitTile == previousHitTile) {
        hitTile->DoAnimation(A::DEFAULT);
        hitTile = nullptr;
        previousHitTile = nullptr;
        return false;
    }
    hitTile->DoAnimation(A::SELECT_HIGHLIGHT);
    // A FIND tile needs no partner: one tap removes it, after any other selected tile has been
    // returned to its normal look.
    if (type == TileType::FIND) {
        if (previousHitTile != nullptr) previousHitTile->DoAnimation(A::DEFAULT);
        StartRoutine(AnimateAndDestroy(hitTile));
        return false;
    }
    WAITING_FOR_ONE_TILE = false;
    if (previousHitTile != nullptr) {
        PuzzleTileView* tile0 = hitTile;
        PuzzleTileView* tile1 = previousHitTile;
        // Two unlocking tiles pair by lock group, not by face. If only one of the two is
        // unlocking, the face test below decides.
        if (type == TileType::UNLOCKING && tile1->tileData.type == TileType::UNLOCKING) {
            if (tile0->tileData.lockGroup == tile1->tileData.lockGroup)
                StartRoutine(SmashUnlockingTiles(tile0, tile1));
            else
                tile1->DoAnimation(A::DEFAULT);
        } else if (SameFace(tile0->tileData, tile1->tileData)) {
            // The routine receives copies of the pointers, so it can clear hitTile and
            // previousHitTile without losing its tiles.
            StartRoutine(AnimateAndDestroy(tile0, tile1));
        } else {
            tile1->DoAnimation(A::DEFAULT);
        }
        // A started removal has cleared both fields in its first step.
        if (hitTile == nullptr && previousHitTile == nullptr) return true;
    }
    // Reached by a first tap, by a mismatch, where the new tile replaces the old one as the
    // selection, and by a lock pair, whose routine clears both fields only after its half-second
    // flight.
    previousHitTile = hitTile;
    return true;
}

// --- gestures ----------------------------------------------------------------------------------

void GameManager::Gestures() {
    // The gesture helpers dereference autoZoomArea without testing it, so this check must stay
    // ahead of them.
    if (!CAN_ZOOM || !GAME_RUNNING || autoZoomArea == nullptr) return;
    const engine::Input& input = world()->input();
    if (input.touchCount() == 2)
        Pinch();
    else if (input.touchCount() == 1)
        Drag();
    DesktopGestures();
}

// Clears both halves of the pair state, so a tap after a pan or zoom starts afresh instead of
// completing an old pair.
void GameManager::Deselect() {
    if (previousHitTile != nullptr) previousHitTile->DoAnimation(A::DEFAULT);
    if (hitTile != nullptr) hitTile->DoAnimation(A::DEFAULT);
    hitTile = nullptr;
    previousHitTile = nullptr;
}

// Compares the finger distance before and after this frame's movement. Fingers spreading from 200
// to 240 pixels give (200 - 240) * 0.003 = -0.12, which takes a scale of 1 to 1.12.
void GameManager::Pinch() {
    const engine::Input& input = world()->input();
    Deselect();
    const engine::Touch a = input.GetTouch(0), b = input.GetTouch(1);
    const Vector2 aPrev = a.position - a.deltaPosition, bPrev = b.position - b.deltaPosition;
    const float d =
        (Vector2::Distance(aPrev, bPrev) - Vector2::Distance(a.position, b.position)) * 0.003f;
    ZoomBoardBy(d, std::nullopt);
}

// Scales the board view down by d (a negative d enlarges it), within the zoom limits. With a
// point to zoom around (a wheel under the pointer), that point of the board stays where it is.
void GameManager::ZoomBoardBy(float d, std::optional<Vector2> around) {
    engine::Transform& area = *autoZoomArea;
    const Vector3 before = area.localScale();
    // Small changes are ignored; for a pinch the threshold is about five pixels. Automatic zoom is
    // switched off only once the player really zooms, so that it does not work against the chosen
    // scale.
    if (std::fabs(d) > 0.015f) {
        if (autoCamera != nullptr) autoCamera->useAutozoom = false;
        area.SetLocalScale(before - Vector3{d, d, 0});
    }
    // The limits apply even when d was too small to act on. x and y change by the same amount, so
    // testing one axis for each limit is enough while they are equal.
    if (area.localScale().x < kMinZoom) area.SetLocalScale({kMinZoom, kMinZoom, 1});
    if (area.localScale().y > kMaxZoom) area.SetLocalScale({kMaxZoom, kMaxZoom, 1});
    // The scale before the change is a divisor below, hence the test that it is above zero.
    if (around && gameCamera != nullptr && area.parent() != nullptr && before.x > 0) {
        const Vector3 q = area.parent()->InverseTransformPoint(
            gameCamera->ScreenToWorldPoint({around->x, around->y, 10}));
        const Vector3 p = area.localPosition();
        // Taken after the limits were applied, so at a zoom limit f is 1 and the board does not
        // creep towards the pointer.
        const float f = area.localScale().x / before.x;
        // The pointer's distance from the area's origin grows by f, and the origin moves to make
        // up for it. With q.x = 4, p.x = 1 and f = 1.5 the new x is 4 - 3 * 1.5 = -0.5, and the
        // point that was 3 away is now 4.5 away, still at 4.
        area.SetLocalPosition({q.x - (q.x - p.x) * f, q.y - (q.y - p.y) * f, p.z});
    }
    // The pan limits depend on the scale, so the position has to be checked after each zoom.
    ClampPosition();
}

// Movements below kDragMinPixels are left alone, so a slightly unsteady tap neither shifts the
// board nor loses the selection.
void GameManager::Drag() {
    const engine::Touch touch = world()->input().GetTouch(0);
    if (touch.phase != engine::TouchPhase::Moved || touch.deltaPosition.Length() < kDragMinPixels)
        return;
    Deselect();
    autoZoomArea->Translate({touch.deltaPosition.x * 0.005f, touch.deltaPosition.y * 0.005f, 0});
    ClampPosition();
}

// A desktop's mouse: the wheel zooms a step per notch around the pointer, a right- or
// middle-button drag moves the board with the pointer.
void GameManager::DesktopGestures() {
    const engine::Input& input = world()->input();
    const float notches = input.mouseScrollDelta().y;
    if (notches != 0) {
        Deselect();
        // The sign is turned round because ZoomBoardBy enlarges on a negative d: a positive scroll
        // value zooms in.
        ZoomBoardBy(-notches * kWheelStep, input.mousePosition());
    }
    // From the frame after the press: the press's own frame may carry the pointer's jump to
    // where the button went down.
    auto held = [&input](int button) {
        return input.GetMouseButton(button) && !input.GetMouseButtonDown(button);
    };
    const Vector2 delta = input.mousePositionDelta();
    if ((held(1) || held(2)) && (delta.x != 0 || delta.y != 0) && gameCamera != nullptr &&
        gameCamera->pixelHeight() > 0) {
        Deselect();
        // orthographicSize is half the visible height in world units, so a size of 5 on 1000
        // pixels gives 0.01 units per pixel, and the board keeps pace with the pointer.
        const float unitsPerPixel =
            2 * gameCamera->orthographicSize / static_cast<float>(gameCamera->pixelHeight());
        Vector3 move{delta.x * unitsPerPixel, delta.y * unitsPerPixel, 0};
        // The movement is in world units, but the local position is measured in the parent's
        // space, which may be scaled or rotated.
        if (autoZoomArea->parent() != nullptr)
            move = autoZoomArea->parent()->InverseTransformVector(move);
        autoZoomArea->SetLocalPosition(autoZoomArea->localPosition() + Vector3{move.x, move.y, 0});
        ClampPosition();
    }
}

// Keeps the board within a range that grows with its scale: with a pan limit of 2 and a scale of
// 1.5, x stays between -3 and 3. An axis beyond its limit is set to the limit, and z becomes 0.
void GameManager::ClampPosition() {
    engine::Transform& area = *autoZoomArea;
    const Vector3 s = area.localScale();
    Vector3 p = area.localPosition();
    if (p.x > kPanLimitX * s.x)
        p = {kPanLimitX * s.x, p.y, 0};
    else if (p.x < -kPanLimitX * s.x)
        p = {-kPanLimitX * s.x, p.y, 0};
    if (p.y > kPanLimitY * s.y)
        p = {p.x, kPanLimitY * s.y, 0};
    else if (p.y < -kPanLimitY * s.y)
        p = {p.x, -kPanLimitY * s.y, 0};
    if (p != area.localPosition()) area.SetLocalPosition(p);
}

// --- removals ----------------------------------------------------------------------------------

void GameManager::HidePreviousMoveTile() {
    if (undoList.empty()) return;
    // Walks back from the newest entry to the last tile that was not burned, which is the one
    // still showing in the box. The callers do this before AddToUndoList; afterwards it would find
    // the tile that is just being removed.
    for (auto it = undoList.rbegin(); it != undoList.rend(); ++it) {
        if ((*it)->burned) continue;
        // A tween of zero length used as a timer: the old tile vanishes at 0.95 seconds, just
        // before the new one ends its one-second flight.
        engine::DOScale(*(*it)->transform(), Vector3{0, 0, 0}, 0).SetDelay(0.95f);
        return;
    }
    Log::Warning("No more tiles in undo area.");
}

// The total gets the points cut to a whole number, while the session list keeps the fraction:
// 112.5 adds 112 and stores 112.5. The completion check comes last, when score and tile count are
// up to date.
void GameManager::ScoreMove(float basePoints, int tilesRemoved) {
    const float points = GetBonusScore() + basePoints;
    SetScore(Score() + static_cast<std::int32_t>(points));
    scoreOverSession.push_back(points);
    if (tilesRemoved > 0) SetRemainingTiles(RemainingTiles() - tilesRemoved);
    if (autoCamera != nullptr) autoCamera->ZoomIn();
    CheckIfComplete();
}

engine::Routine GameManager::AnimateAndDestroy(PuzzleTileView* tile0) {
    PAIR_MOVING = true;
    WAITING_FOR_ONE_TILE = false;
    // Taps stay locked until the tile is out of currentLevel, so the next tap is judged against
    // the new board.
    INPUT_LOCK = true;
    HidePreviousMoveTile();
    AddToUndoList(tile0);
    hitTile = nullptr;
    previousHitTile = nullptr;
    StartRoutine(MoveTilesToLastMoveBox(tile0, nullptr, 0));
    co_await engine::wait::seconds(0.3f);
    const PuzzleTile& t = tile0->tileData;
    PuzzleOperations::RemoveTileAtLocation(currentLevel, t.row, t.column, t.layer);
    INPUT_LOCK = false;
    // Must follow the removal, because neighbours become free only once the tile is gone from the
    // level data.
    RefreshSelectable();
    // Input is open again during this second, so another removal may start before this one is
    // scored.
    co_await engine::wait::seconds(1);
    ScoreMove(1000, 1);
}

// Same course as the single-tile version: lock, hide the old tile, record, fly, remove from the
// level after 0.3 seconds, score a second later. Both tiles leave the level before
// RefreshSelectable runs, so it never sees half a pair.
engine::Routine GameManager::AnimateAndDestroy(PuzzleTileView* tile0, PuzzleTileView* tile1) {
    PAIR_MOVING = true;
    WAITING_FOR_ONE_PAIR = false;
    INPUT_LOCK = true;
    HidePreviousMoveTile();
    AddToUndoList(tile0, tile1);
    hitTile = nullptr;
    previousHitTile = nullptr;
    tile0->DoAnimation(A::STOP_SOL_HIGHLIGHT);
    tile1->DoAnimation(A::STOP_SOL_HIGHLIGHT);
    StartRoutine(MoveTilesToLastMoveBox(tile0, tile1, 0));
    co_await engine::wait::seconds(0.3f);
    for (PuzzleTileView* tile : {tile0, tile1}) {
        const PuzzleTile& t = tile->tileData;
        PuzzleOperations::RemoveTileAtLocation(currentLevel, t.row, t.column, t.layer);
    }
    RefreshSelectable();
    INPUT_LOCK = false;
    co_await engine::wait::seconds(1);
    // In FIND mode a pair scores but is not taken off the remaining count.
    ScoreMove(100, currentLevel.gameModes == GameMode::FIND ? 0 : 2);
}

void GameManager::Turn(PuzzleTileView* tile) {
    engine::Transform* content = tile->content;
    // Half a turn and back, 0.5 seconds in all. The callback captures the content pointer by
    // value, since it runs long after Turn has returned.
    engine::DOLocalRotate(*content, {0, 180, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([content] {
        engine::DOLocalRotate(*content, {0, 0, 0}, 0.25f).SetEase(Ease::Linear);
    });
}

engine::Routine GameManager::MoveTilesToLastMoveBox(PuzzleTileView* tile0, PuzzleTileView* tile1,
                                                    float delay) {
    if (delay != 0) co_await engine::wait::seconds(delay);
    const Vector3 box = lastMoveAreaPosition;
    PAIR_MOVING = true;
    PlaySound(S::MATCHED);
    // Without their colliders the flying tiles no longer catch the rays of taps and hover. tile1
    // is null when a single tile moves.
    for (PuzzleTileView* tile : {tile0, tile1}) {
        if (tile != nullptr && tile->boxCollider != nullptr) tile->boxCollider->SetEnabled(false);
    }
    engine::Transform& t0 = *tile0->transform();
    const float firstX = tile1 != nullptr ? 0.75f : 1.0f;
    // This tween's end clears PAIR_MOVING: after 0.75 seconds for a pair, after 1 second for a
    // single tile.
    engine::DOMoveX(t0, box.x, firstX).SetEase(Ease::OutQuart).OnComplete([this] {
        PAIR_MOVING = false;
    });
    engine::DOMoveY(t0, box.y, 1).SetEase(Ease::InOutBack);
    engine::DOMoveZ(t0, box.z - (tile1 != nullptr ? 1.0f : 2.0f), 1).SetEase(Ease::OutBack);
    Turn(tile0);
    engine::DOScale(t0, Vector3{0.6f, 0.6f, 0.6f}, 0.75f);
    if (tile1 != nullptr) {
        // Once both tiles have arrived the first is scaled away, leaving tile1 as the visible one
        // in the box.
        engine::DOScale(t0, Vector3{0, 0, 0}, 0).SetDelay(1);
        engine::Transform& t1 = *tile1->transform();
        engine::DOMoveX(t1, box.x, 1).SetEase(Ease::OutQuart);
        engine::DOMoveY(t1, box.y, 1).SetEase(Ease::InOutBack);
        engine::DOMoveZ(t1, box.z - 2, 1).SetEase(Ease::OutBack);
        Turn(tile1);
        engine::DOScale(t1, Vector3{0.6f, 0.6f, 0.6f}, 0.75f);
    }
    co_await engine::wait::seconds(0.3f);
    tile0->DoAnimation(A::DEFAULT_SLOW);
    if (tile1 != nullptr) {
        tile1->DoAnimation(A::DEFAULT_SLOW);
        // Set 0.3 + 0.85 = 1.15 seconds into the flight, after the one-second z tweens have
        // finished, so the two do not fight over the depth. The tile that stays visible ends
        // exactly at box.z.
        engine::DOMoveZ(t0, box.z + 1, 0).SetDelay(0.85f);
        engine::DOMoveZ(*tile1->transform(), box.z, 0).SetDelay(0.85f);
    } else {
        engine::DOMoveZ(t0, box.z, 0).SetDelay(0.85f);
    }
}

// Runs in stages: both tiles fly together at the middle of the view for 0.5 seconds, the burst
// grows for 2 seconds while the locked tiles open and the pair leaves for the box, and then the
// level and the score are updated. Input is locked until that last stage.
engine::Routine GameManager::SmashUnlockingTiles(PuzzleTileView* tile0, PuzzleTileView* tile1) {
    PAIR_MOVING = true;
    WAITING_FOR_ONE_PAIR = false;
    INPUT_LOCK = true;
    PlaySound(S::UNLOCK_TILE);
    // The new pair reaches the box after about 0.5 + 0.75 + 1 = 2.25 seconds, so the old tile is
    // hidden at 2.5. The pair is not in the list yet, so back() is still the previous move.
    if (!undoList.empty())
        engine::DOScale(*undoList.back()->transform(), Vector3{0, 0, 0}, 0).SetDelay(2.5f);
    const Vector3 c = gameCamera != nullptr ? gameCamera->transform()->position() : Vector3{};
    const float half = singleBlockSize.x / 2;
    // Each path swings in from 3 units further out and 1 below, ending half a block from the
    // camera's x, so the two tiles meet edge to edge.
    const std::vector<Vector3> left{{c.x - half - 3, c.y - 1, -5}, {c.x - half, c.y, -5}};
    const std::vector<Vector3> right{{c.x + half + 3, c.y - 1, -5}, {c.x + half, c.y, -5}};
    if (psUnlock != nullptr && gameCamera != nullptr) {
        const Vector3 cl = gameCamera->transform()->localPosition();
        psUnlock->transform()->SetLocalPosition({cl.x, cl.y, -4.6f});
    }
    tile0->DoAnimation(A::DEFAULT_SLOW);
    tile1->DoAnimation(A::DEFAULT_SLOW);
    // The tile further left takes the left path, so the two do not cross over.
    const bool firstLeft =
        tile0->transform()->localPosition().x < tile1->transform()->localPosition().x;
    engine::PathOptions path;
    path.type = engine::PathType::CatmullRom;
    path.resolution = 10;
    engine::DOPath(*tile0->transform(), firstLeft ? left : right, 0.5f, path)
        .SetEase(Ease::InCubic);
    engine::DOPath(*tile1->transform(), firstLeft ? right : left, 0.5f, path)
        .SetEase(Ease::InCubic);
    Turn(tile0);
    Turn(tile1);
    co_await engine::wait::seconds(0.5f);

    hitTile = nullptr;
    previousHitTile = nullptr;
    if (psUnlock != nullptr) {
        psUnlock->gameObject()->SetActive(true);
        psUnlock->shapeRadius = 0;
        psUnlock->Play();
    }
    float t = 0;
    bool opened = false;
    AddToUndoList(tile0, tile1);
    tile0->DoAnimation(A::STOP_SOL_HIGHLIGHT);
    tile1->DoAnimation(A::STOP_SOL_HIGHLIGHT);
    StartRoutine(MoveTilesToLastMoveBox(tile0, tile1, 0.75f));
    while (t < 2) {
        // Cubic ease-out over 2 seconds: u runs from -1 to 0 and the radius from 0 to 12. At t =
        // 1, u is -0.5 and the radius is 12 * 0.875 = 10.5.
        const float u = t / 2 - 1;
        if (psUnlock != nullptr) psUnlock->shapeRadius = 12 * (u * u * u + 1);
        t += world()->time().deltaTime();
        // The flag makes the unlocking happen once, on the first frame past 0.8 seconds, however
        // long the frames are.
        if (t > 0.8f && !opened) {
            UnlockLocked(tile0->tileData.lockGroup);
            opened = true;
        }
        co_await engine::wait::end_of_frame();
    }
    // There is no wait between here and CheckIfComplete, so no tap can come in before the level
    // data, score and selectable tiles agree.
    INPUT_LOCK = false;
    for (PuzzleTileView* tile : {tile0, tile1}) {
        const PuzzleTile& pt = tile->tileData;
        PuzzleOperations::RemoveTileAtLocation(currentLevel, pt.row, pt.column, pt.layer);
    }
    const float points = GetBonusScore() + 1000;
    SetScore(Score() + static_cast<std::int32_t>(points));
    scoreOverSession.push_back(points);
    if (currentLevel.gameModes != GameMode::FIND) SetRemainingTiles(RemainingTiles() - 2);
    RefreshSelectable();
    if (autoCamera != nullptr) autoCamera->ZoomIn();
    CheckIfComplete();
    co_await engine::wait::seconds(2);
    if (psUnlock != nullptr) {
        psUnlock->Stop();
        psUnlock->gameObject()->SetActive(false);
    }
}

// The type is kept twice, in the tile's view and in currentLevel. Both must change together, or
// the display and the solvability check would disagree.
void GameManager::UnlockLocked(std::int32_t lockGroup) {
    for (PuzzleTileView* tile : BoardTiles()) {
        PuzzleTile& t = tile->tileData;
        if (t.type != TileType::LOCKED || t.lockGroup != lockGroup) continue;
        t.type = TileType::STANDARD;
        PuzzleOperations::SetTileTypeAtLocation(currentLevel, t.row, t.column, t.layer,
                                                TileType::STANDARD);
        tile->DoAnimation(A::UNLOCK_TILE);
    }
}

// Only tiles the level locked are locked again: ordinary tiles carry lock group 0 too, which is
// also the group of many unlocking pairs.
void GameManager::LockUnlocked(std::int32_t lockGroup) {
    for (PuzzleTileView* tile : BoardTiles()) {
        PuzzleTile& t = tile->tileData;
        if (t.type != TileType::STANDARD || t.lockGroup != lockGroup) continue;
        // _openLevel serves as the record of which places were locked at the start. Without it, or
        // without a tile at that place, nothing is locked.
        const PuzzleTile* loaded = _openLevel ? PuzzleOperations::GetTileDataAtLocation(
                                                    *_openLevel, t.row, t.column, t.layer)
                                              : nullptr;
        if (loaded == nullptr || loaded->type != TileType::LOCKED) continue;
        t.type = TileType::LOCKED;
        PuzzleOperations::SetTileTypeAtLocation(currentLevel, t.row, t.column, t.layer,
                                                TileType::LOCKED);
        tile->DoAnimation(A::LOCK_TILE);
    }
}

void GameManager::AddToUndoList(PuzzleTileView* tile0) {
    undoList.push_back(tile0);
    // Leaving tileArea also takes the tile out of keyboard focus and hover, because Focusable
    // accepts only direct children of tileArea.
    tile0->transform()->SetParent(tileAreaUndo, true);
}

void GameManager::AddToUndoList(PuzzleTileView* tile0, PuzzleTileView* tile1) {
    undoList.push_back(tile0);
    // tile1 goes in last because it is the one left visible in the box, and the next move hides
    // the newest entry.
    undoList.push_back(tile1);
    tile0->transform()->SetParent(tileAreaUndo, true);
    tile1->transform()->SetParent(tileAreaUndo, true);
}

void GameManager::CheckIfComplete() {
    // Several removals can each end in a check. Once the game is won, the later ones stop here, so
    // the win is not started twice.
    if (!GAME_RUNNING) return;
    // FIND mode can be won with tiles still on the board; other modes need an empty one.
    const bool findDone =
        currentLevel.gameModes == GameMode::FIND && PuzzleOperations::CheckFindTiles(currentLevel);
    if (!findDone) {
        const bool move = PuzzleOperations::CheckIfSolvableSimple(currentLevel, currentSolution);
        const std::int32_t left = PuzzleOperations::CountTiles(currentLevel);
        if (move && left > 0) {
            WatchForDeadEnd();
            return;
        }
        if (left > 0) {
            // A pair tapped before the last one scored is off the board already: the check of
            // its own score judges the dead end, once, not this one as well.
            if (RemovalInFlight()) return;
            Log::Game("Game over");
            // When this flag is set, the dead end is expected: it is used up once and the no-moves
            // panel is not shown.
            if (WAITING_FOR_NO_MOVES) {
                WAITING_FOR_NO_MOVES = false;
                return;
            }
            ShowNoMoves();
            return;
        }
        Log::Game("Game won");
    }
    // Cleared before the win routine starts, which also stops the clock and the gestures in
    // Update.
    GAME_RUNNING = false;
    StartRoutine(enShowGameWon());
}
