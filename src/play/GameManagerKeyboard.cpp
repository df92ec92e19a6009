// GameManager: keyboard play (the focus, its keys and its ring) and the mouse hover.

#include <algorithm>
#include <tuple>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "play/GameManager.h"
#include "play/PuzzleTileView.h"
#include "play/TileMatch.h"
#include "ui/FocusRing.h"

using engine::KeyCode;
using engine::Vector2;

namespace {

// Reading order: top row first, left to right, the upper of two stacked tiles first.
bool ReadsBefore(const PuzzleTileView* a, const PuzzleTileView* b) {
    const PuzzleTile& x = a->tileData;
    const PuzzleTile& y = b->tileData;
    return std::tuple(x.row, x.column, -x.layer) < std::tuple(y.row, y.column, -y.layer);
}

}  // namespace

PuzzleTileView* GameManager::FocusedTile() const {
    return focusShown_ ? focused_ : nullptr;
}

bool GameManager::Focusable(const PuzzleTileView* tile) const {
    return tile != nullptr && tileArea != nullptr && tile->transform()->parent() == tileArea &&
           tile->gameObject()->activeInHierarchy() && tile->selectable && !tile->burned &&
           tile->tileData.type != TileType::IMMOBILE;
}

std::vector<PuzzleTileView*> GameManager::FocusableTiles() const {
    std::vector<PuzzleTileView*> tiles = BoardTiles();
    std::erase_if(tiles, [this](const PuzzleTileView* t) { return !Focusable(t); });
    std::sort(tiles.begin(), tiles.end(), ReadsBefore);
    return tiles;
}

std::optional<Vector2> GameManager::FocusPoint(const PuzzleTileView& tile) const {
    const engine::Camera* camera = BoardCamera();
    if (camera == nullptr) return std::nullopt;
    return camera->WorldToScreenPoint(tile.transform()->position()).xy();
}

void GameManager::SetFocus(PuzzleTileView* tile) {
    focused_ = tile;
    if (tile != nullptr) {
        if (const std::optional<Vector2> at = FocusPoint(*tile)) focusAt_ = *at;
    }
    if (focusRing != nullptr) {
        if (focusShown_ && tile != nullptr && tile->symbolSprite != nullptr &&
            focusRing->ring != nullptr)
            // The ring comes in the tiles' theme: its picture sits in the faces' collection.
            focusRing->ring->collection = tile->symbolSprite->collection;
        focusRing->Show(focusShown_ ? (tile != nullptr ? tile->transform() : nullptr) : nullptr);
    }
}

void GameManager::KeepFocusOnBoard() {
    if (focused_ == nullptr) return;
    if (Focusable(focused_)) {
        if (const std::optional<Vector2> at = FocusPoint(*focused_)) focusAt_ = *at;
        return;
    }
    const std::vector<PuzzleTileView*> tiles = FocusableTiles();
    std::vector<Vector2> points;
    for (const PuzzleTileView* t : tiles)
        points.push_back(FocusPoint(*t).value_or(Vector2{}));
    const std::optional<std::size_t> nearest = NearestPoint(points, focusAt_);
    const Vector2 lastAt = focusAt_;
    SetFocus(nearest ? tiles[*nearest] : nullptr);
    // With no free tile left the focus waits where it was for the next one (an undo, a deal).
    if (!nearest) focusAt_ = lastAt;
}

PuzzleTileView* GameManager::FocusStart() const {
    if (Focusable(focused_)) return focused_;
    if (Focusable(previousHitTile)) return previousHitTile;
    const std::vector<PuzzleTileView*> tiles = FocusableTiles();
    std::vector<Vector2> points;
    for (const PuzzleTileView* t : tiles)
        points.push_back(FocusPoint(*t).value_or(Vector2{}));
    const engine::Camera* camera = BoardCamera();
    const Vector2 centre = camera != nullptr
                               ? Vector2{camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f}
                               : Vector2{};
    const std::optional<std::size_t> nearest = NearestPoint(points, centre);
    return nearest ? tiles[*nearest] : nullptr;
}

void GameManager::MoveFocus(FocusDirection direction) {
    const std::vector<PuzzleTileView*> tiles = FocusableTiles();
    std::vector<Vector2> points;
    for (const PuzzleTileView* t : tiles)
        points.push_back(t == focused_ ? focusAt_ : FocusPoint(*t).value_or(Vector2{}));
    const std::optional<std::size_t> next = NextInDirection(points, focusAt_, direction);
    if (next) SetFocus(tiles[*next]);
}

void GameManager::FocusNextMatch(bool backwards) {
    std::vector<PuzzleTileView*> tiles = FocusableTiles();
    const PuzzleTileView* selected = Focusable(previousHitTile) ? previousHitTile : nullptr;
    if (selected != nullptr) {
        std::erase_if(tiles, [selected](const PuzzleTileView* t) {
            return t == selected || !TilesPair(selected->tileData, t->tileData);
        });
    }
    if (tiles.empty()) return;
    if (backwards) std::reverse(tiles.begin(), tiles.end());
    // The first one past the focus in the walking order, round to the start after the last.
    auto past = [this, backwards](const PuzzleTileView* t) {
        if (focused_ == nullptr) return true;
        return backwards ? ReadsBefore(t, focused_) : ReadsBefore(focused_, t);
    };
    const auto next = std::find_if(tiles.begin(), tiles.end(), past);
    SetFocus(next != tiles.end() ? *next : tiles.front());
}

void GameManager::TapFocused() {
    if (focused_ == nullptr || INPUT_LOCK) return;
    const engine::Camera* camera = BoardCamera();
    const engine::BoxCollider* collider = focused_->boxCollider;
    if (camera == nullptr || collider == nullptr || !collider->enabled()) return;
    // Where a finger would touch it: the centre, or the nearest point of it that no neighbour
    // on a higher layer hides. The tap then goes through the ray like any other, so a panel or
    // blocker in front takes it as it would take a finger's.
    static constexpr float kSteps[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f};
    const engine::Bounds box = collider->bounds();
    Vector2 point = camera->WorldToScreenPoint(box.center).xy();
    bool found = false;
    for (float fy : kSteps) {
        for (float fx : kSteps) {
            if (found) break;
            const engine::Vector3 p{box.min().x + fx * box.size.x, box.min().y + fy * box.size.y,
                                    box.center.z};
            const Vector2 screen = camera->WorldToScreenPoint(p).xy();
            const auto hitHere =
                engine::Physics::Raycast(*world(), camera->ScreenPointToRay(screen));
            if (hitHere && hitHere->collider == collider) {
                point = screen;
                found = true;
            }
        }
    }
    TapSteps(point);
}

void GameManager::KeyboardPlay(bool keysTaken) {
    const engine::Input& input = world()->input();
    // A player who presses on the board with a mouse or a finger is not steering with keys.
    if (input.GetMouseButtonDown(0) || input.touchCount() > 0) {
        if (focusShown_) {
            focusShown_ = false;
            SetFocus(focused_);
        }
    }
    KeepFocusOnBoard();
    HoverLift();
    if (!FULL_INIT || !GAME_RUNNING || tipOpen_ || keysTaken) return;

    const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    const std::optional<FocusDirection> direction = ArrowPressed(input);
    const bool tab = input.GetKeyDown(KeyCode::Tab);
    const bool tap = input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Space);
    if (!direction && !tab && !tap) return;

    if (!focusShown_ || !Focusable(focused_)) {
        // The first key shows where the focus is before it does anything.
        focusShown_ = true;
        SetFocus(FocusStart());
        return;
    }
    if (direction)
        MoveFocus(*direction);
    else if (tab)
        FocusNextMatch(shift);
    else
        TapFocused();
}

// --- the mouse hover ---------------------------------------------------------------------------

void GameManager::SetHovered(PuzzleTileView* tile) {
    if (tile == hovered_) return;
    if (hovered_ != nullptr && hovered_ != previousHitTile && Focusable(hovered_))
        hovered_->HoverLift(false);
    hovered_ = tile;
    if (tile != nullptr) tile->HoverLift(true);
}

void GameManager::HoverLift() {
    const engine::Input& input = world()->input();
    if (!input.pointerIsMouse() || !AcceptsTaps() || tipOpen_) {
        SetHovered(nullptr);
        return;
    }
    // A press selects or drags; the hover waits for the pointer to move on.
    for (int button = 0; button < engine::Input::kMouseButtons; ++button) {
        if (input.GetMouseButton(button) || input.GetMouseButtonUp(button)) {
            if (hovered_ != nullptr && !Focusable(hovered_)) hovered_ = nullptr;
            return;
        }
    }
    const engine::Vector2 delta = input.mousePositionDelta();
    if (delta.x == 0 && delta.y == 0 && Focusable(hovered_)) return;
    const engine::Camera* camera = BoardCamera();
    if (camera == nullptr) return;
    const auto under =
        engine::Physics::Raycast(*world(), camera->ScreenPointToRay(input.mousePosition()));
    PuzzleTileView* tile = under ? under->gameObject()->GetComponent<PuzzleTileView>() : nullptr;
    if (!Focusable(tile) || tile == previousHitTile) tile = nullptr;
    SetHovered(tile);
}
