// What a script's finger, mouse and keyboard do: taps on tiles and objects, presses, keys,
// gestures and the application's focus.

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/PlatformEvent.h"
#include "engine/SceneHarness.h"
#include "engine/World.h"
#include "play/GameManager.h"
#include "play/PuzzleTileView.h"
#include "play/ScriptRunner.h"
#include "play/ScriptSupport.h"

namespace {

// Why a tap or press on the object at `path` could not be made.
std::string NotReached(const engine::SceneHarness& harness, const std::string& path) {
    return harness.Find(path) == nullptr ? "no object " + path : path + " is not on screen";
}

engine::Vector2 ScreenCentre(engine::SceneHarness& harness) {
    return {static_cast<float>(harness.screen().width()) / 2,
            static_cast<float>(harness.screen().height()) / 2};
}

}  // namespace

const engine::GameObject* ScriptRunner::CoverOf(const engine::GameObject& object) const {
    const engine::Camera* camera = harness_.CameraFor(object);
    const auto at = harness_.ScreenPointOf(object);
    if (camera == nullptr || !at) return nullptr;
    const auto hit = engine::Physics::Raycast(harness_.world(), camera->ScreenPointToRay(*at));
    if (!hit) return nullptr;
    // The object's own parts (a button's picture, its caption) are the object.
    for (const engine::Transform* t = hit->transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject() == &object) return nullptr;
    }
    return hit->gameObject();
}

PuzzleTileView* ScriptRunner::RestingTile(std::int32_t row, std::int32_t column, std::int32_t layer,
                                          std::string& error) {
    GameManager* gm = Manager();
    PuzzleTileView* tile = gm != nullptr ? gm->TileAt(row, column, layer) : nullptr;
    if (tile == nullptr) {
        error = "no tile at " + script::PlaceWords(row, column, layer) + " on the board";
        return nullptr;
    }
    // A finger aims at a tile that has come to rest: tiles still fly in after the board takes
    // taps (the last one placed lands first).
    harness_.StepUntil(
        [tile] { return tile->transform()->localPosition() == tile->placementPosition; }, 3);
    return tile;
}

bool ScriptRunner::TapTile(std::int32_t row, std::int32_t column, std::int32_t layer,
                           std::string& error) {
    PuzzleTileView* tile = RestingTile(row, column, layer, error);
    if (tile == nullptr) return false;
    // A tile behind a panel takes no tap: the panel's collider meets the finger first. A finger
    // waits a little for a message to go; a tile that stays covered is said to be, since the
    // game itself stays silent about a tap that lands on a panel.
    harness_.StepUntil([this, tile] { return CoverOf(*tile->gameObject()) == nullptr; },
                       script::kCoverSeconds);
    if (const engine::GameObject* cover = CoverOf(*tile->gameObject())) {
        error = "the tile at " + script::PlaceWords(row, column, layer) + " is covered by " +
                script::ObjectPath(*cover);
        return false;
    }
    if (!harness_.Tap(tile->gameObject())) {
        error = "the tile is not on screen";
        return false;
    }
    return true;
}

bool ScriptRunner::Key(const std::string& name, std::string& error) {
    engine::KeyEvent press;
    if (!script::ParseKey(name, press)) {
        error = "no key named " + name;
        return false;
    }
    harness_.Deliver(press);
    engine::KeyEvent release = press;
    release.down = false;
    harness_.Deliver(release);
    return true;
}

bool ScriptRunner::OnTap(const Line& line, std::string& error) {
    return TapTile(line.Whole(1), line.Whole(2), line.Whole(3), error);
}

bool ScriptRunner::OnTapFace(const Line& line, std::string& error) {
    // The first free tile of that face: any season for S, any flower for F.
    const GameManager* gm = Manager();
    const std::string& face = line.words[1];
    const bool suit = face == "S" || face == "F";
    for (const PuzzleTileView* t :
         gm != nullptr ? gm->BoardTiles() : std::vector<PuzzleTileView*>{}) {
        const std::string& v = t->tileData.tileValue;
        if (t->selectable && (suit ? v.rfind(face, 0) == 0 : v == face))
            return TapTile(t->tileData.row, t->tileData.column, t->tileData.layer, error);
    }
    error = "no free tile of face " + face + " on the board";
    return false;
}

bool ScriptRunner::OnTapMove(const Line& line, std::string& error) {
    const GameManager* gm = Manager();
    const auto k = static_cast<std::size_t>(std::max(0, line.Whole(1)));
    if (gm == nullptr || !gm->currentSolution || k >= gm->currentSolution->size()) {
        error = "the current move has no tile " + std::to_string(k);
        return false;
    }
    const PuzzleTile t = (*gm->currentSolution)[k];
    return TapTile(t.row, t.column, t.layer, error);
}

bool ScriptRunner::OnTapObject(const Line& line, std::string& error) {
    const std::string& path = line.words[1];
    // A panel or blocker in front takes the tap and the object never hears of it: a finger
    // waits a little for a button still behind a moving panel's blocker. One that stays
    // covered is tapped all the same (a script may show that the cover holds).
    // Found again in every frame: the wait may outlive the object.
    harness_.StepUntil(
        [this, &path] {
            const engine::GameObject* object = harness_.Find(path);
            return object == nullptr || CoverOf(*object) == nullptr;
        },
        script::kCoverSeconds);
    if (harness_.Tap(path)) return true;
    error = NotReached(harness_, path);
    return false;
}

bool ScriptRunner::OnPress(const Line& line, std::string& error) {
    const std::string& path = line.words[1];
    const engine::GameObject* object = harness_.Find(path);
    const auto at = object != nullptr ? harness_.ScreenPointOf(*object) : std::nullopt;
    if (!at) {
        error = NotReached(harness_, path);
        return false;
    }
    const bool hold = line.words[0] == "hold";
    const int button = hold ? 0 : 1;
    harness_.Deliver(harness_.PointerDown(*at, button));
    if (hold) harness_.StepSeconds(static_cast<float>(line.Number(2)));
    harness_.Deliver(harness_.PointerUp(*at, button));
    return true;
}

bool ScriptRunner::OnKey(const Line& line, std::string& error) {
    return Key(line.words[1], error);
}

bool ScriptRunner::OnApp(const Line& line, std::string&) {
    const std::string& event = line.words[1];
    if (event == "lose-focus") harness_.LoseFocus();
    if (event == "gain-focus") harness_.GainFocus();
    if (event == "pause") harness_.Pause();
    if (event == "resume") harness_.Resume();
    return true;
}

bool ScriptRunner::OnDrag(const Line& line, std::string&) {
    const engine::Vector2 centre = ScreenCentre(harness_);
    const engine::Vector2 d{static_cast<float>(line.Number(1)), static_cast<float>(line.Number(2))};
    harness_.Drag(centre, centre + d, 10);
    return true;
}

bool ScriptRunner::OnPinch(const Line& line, std::string&) {
    const auto d = static_cast<float>(line.Number(1));
    const float from = std::max(40.0f, 200 - std::min(d, 0.0f));
    harness_.Pinch(ScreenCentre(harness_), from, from + d, 10);
    return true;
}

bool ScriptRunner::OnWheel(const Line& line, std::string&) {
    harness_.Scroll({0, static_cast<float>(line.Number(1))});
    return true;
}
