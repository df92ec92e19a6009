/*
 * Turns keys, the wheel and mouse presses into page turns, level taps and a moving focus on the
 * menu's map. Each frame Update offers Enter to a shown prompt first, then runs FocusKeys, and
 * goes on to the paging keys and the wheel only if that returns true. focused_ remembers a button
 * and focusShown_ says whether the ring may show it, so the two are read together. entering_ and
 * enterHeight_ carry a sideways move across a page turn, until the map rests on the new page.
 */
#include "menu/MenuDesktopInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "menu/LevelPanel.h"
#include "menu/LevelPrompt.h"
#include "menu/LevelSelectionButton.h"
#include "menu/MenuManager.h"
#include "menu/ParallaxScrolling.h"
#include "ui/FocusNavigation.h"
#include "ui/FocusRing.h"

using engine::KeyCode;
using engine::Vector2;

void MenuDesktopInput::OnEnable() {
    engine::Input& input = world()->input();
    // The old setting must be read before it is overwritten, or OnDisable would give back true
    // every time.
    mouseWasTouch_ = input.simulateTouchWithMouse();
    input.SetSimulateTouchWithMouse(true);
}

void MenuDesktopInput::OnDisable() {
    world()->input().SetSimulateTouchWithMouse(mouseWasTouch_);
}

void MenuDesktopInput::RemapLinks(const engine::CloneMap& map) {
    map.Remap(menu);
    map.Remap(prompt);
    map.Remap(focusRing);
    map.Remap(focused_);
}

std::vector<LevelSelectionButton*> MenuDesktopInput::OpenButtonsOnPage() const {
    std::vector<LevelSelectionButton*> open;
    const ParallaxScrolling* scroll = menu != nullptr ? menu->scroll : nullptr;
    if (scroll == nullptr || scroll->move) return open;
    for (const LevelPanel* panel : menu->levelPanels) {
        for (LevelSelectionButton* button : panel->levels) {
            const engine::BoxCollider* collider = button->btnCollider;
            // Every button returned has an enabled collider, which TapFocused relies on when it
            // reads the bounds without a check.
            if (button->locked || collider == nullptr || !collider->enabled() ||
                !button->gameObject()->activeInHierarchy())
                continue;
            // The positions are floats, so a small gap still counts as the same page: 2.995
            // matches 3, but 2.98 does not.
            if (std::fabs(menu->MapPositionOf(button->levelID) - scroll->currentPosition) < 0.01f)
                open.push_back(button);
        }
    }
    return open;
}

// Keeps the order and length of `buttons`, so an index found among the points also picks the
// button. Without a camera, zero points fill the places.
std::vector<Vector2> MenuDesktopInput::ScreenPoints(
    const std::vector<LevelSelectionButton*>& buttons) const {
    std::vector<Vector2> points;
    const engine::Camera* camera = menu != nullptr ? menu->cam1 : nullptr;
    for (const LevelSelectionButton* b : buttons) {
        points.push_back(camera != nullptr
                             ? camera->WorldToScreenPoint(b->transform()->position()).xy()
                             : Vector2{});
    }
    return points;
}

LevelSelectionButton* MenuDesktopInput::FocusStart(
    const std::vector<LevelSelectionButton*>& open) const {
    for (LevelSelectionButton* b : open) {
        if (b->selectorObject != nullptr && b->selectorObject->activeSelf()) return b;
    }
    return open.empty() ? nullptr : open.front();
}

// The button is remembered even while the focus is hidden; the ring then gets null. focusShown_
// must therefore be set before this call.
void MenuDesktopInput::SetFocus(LevelSelectionButton* button) {
    focused_ = button;
    if (focusRing != nullptr)
        focusRing->Show(focusShown_ && button != nullptr ? button->transform() : nullptr);
}

// Enter goes through the ray as a tap on the button's centre would, so a lesson's overlay or a
// blocker in front takes it instead.
void MenuDesktopInput::TapFocused() {
    const engine::Camera* camera = menu != nullptr ? menu->cam1 : nullptr;
    if (focused_ == nullptr || camera == nullptr) return;
    const Vector2 at = camera->WorldToScreenPoint(focused_->btnCollider->bounds().center).xy();
    const auto hit = engine::Physics::Raycast(*world(), camera->ScreenPointToRay(at));
    if (hit && hit->collider == focused_->btnCollider) focused_->OnClicked();
}

// Returns true when the paging code may still use this frame's keys. Needs `menu` to be set, which
// Update checks first.
bool MenuDesktopInput::FocusKeys() {
    const engine::Input& input = world()->input();
    if (input.GetMouseButtonDown(0) || input.touchCount() > 0) {
        focusShown_ = false;
        entering_ = 0;
        SetFocus(focused_);
    }
    const std::vector<LevelSelectionButton*> open = OpenButtonsOnPage();
    const bool onPage = !open.empty();
    const bool panelInFront =
        (prompt != nullptr && prompt->visible) ||
        (menu->fullscreenBlocker != nullptr && menu->fullscreenBlocker->activeSelf());
    // The focus follows the map to a new page; it leaves a page with no open level behind.
    if (focusShown_ && onPage && std::find(open.begin(), open.end(), focused_) == open.end()) {
        LevelSelectionButton* next = FocusStart(open);
        if (entering_ != 0 && menu->cam1 != nullptr) {
            // Going right enters at x = 0, going left at the window's full width. With Right
            // pressed at height 300, the button nearest to (0, 300) on the new page takes the
            // focus.
            const float edge = entering_ > 0 ? 0.0f : static_cast<float>(menu->cam1->pixelWidth());
            if (const std::optional<std::size_t> k =
                    NearestPoint(ScreenPoints(open), {edge, enterHeight_}))
                next = open[*k];
        }
        entering_ = 0;
        SetFocus(next);
    } else if (focusShown_ && !onPage && menu->scroll != nullptr && !menu->scroll->move) {
        // Done only once the map rests. The list is also empty while it moves, and clearing then
        // would lose the side to enter from. focusShown_ stays true, so the focus returns on the
        // next page that has an open level.
        entering_ = 0;
        SetFocus(nullptr);
    }
    if (!onPage || panelInFront) return true;

    const std::optional<FocusDirection> direction = ArrowPressed(input);
    const bool enter = input.GetKeyDown(KeyCode::Return);
    if (!direction && !enter) return true;
    const bool sideways = direction == FocusDirection::Left || direction == FocusDirection::Right;
    if (!focusShown_ || focused_ == nullptr) {
        // Left and Right still turn pages for a player who has not asked for the focus.
        if (sideways) return true;
        focusShown_ = true;
        SetFocus(FocusStart(open));
        return false;
    }
    if (enter) {
        TapFocused();
        return false;
    }
    const std::vector<Vector2> points = ScreenPoints(open);
    // focused_ is certain to be in `open` here, because the step above replaces one that is not.
    // Otherwise the index would run past the end of the points.
    const auto self = std::find(open.begin(), open.end(), focused_) - open.begin();
    const Vector2 from = points[static_cast<std::size_t>(self)];
    if (const std::optional<std::size_t> next = NextInDirection(points, from, *direction)) {
        SetFocus(open[*next]);
        return false;
    }
    if (!sideways) return false;
    // Past the last button that way the page turns, and the focus comes along.
    entering_ = direction == FocusDirection::Right ? 1 : -1;
    enterHeight_ = from.y;
    // True lets Update read the same arrow press and turn the page.
    return true;
}

void MenuDesktopInput::Update() {
    if (!menu) return;
    const engine::Input& input = world()->input();
    // Enter belongs to the prompt while it shows: an active blocker stops the level from starting,
    // but the frame's handling ends either way.
    if (prompt && prompt->visible && input.GetKeyDown(KeyCode::Return)) {
        const engine::GameObject* blocker = prompt->fullscreenBlocker;
        if (!blocker || !blocker->activeSelf()) menu->PlayLevel();
        return;
    }
    if (!FocusKeys()) return;
    int direction = 0;
    if (input.GetKeyDown(KeyCode::RightArrow) || input.GetKeyDown(KeyCode::PageDown)) ++direction;
    if (input.GetKeyDown(KeyCode::LeftArrow) || input.GetKeyDown(KeyCode::PageUp)) --direction;
    // The wheel turned towards the player (or to the right) goes on to the next page.
    const engine::Vector2 wheel = input.mouseScrollDelta();
    // Sideways wheel movement wins over vertical. The vertical sign is flipped, so y = -1 gives a
    // turn of 1, which is forward.
    const float turn = wheel.x != 0 ? wheel.x : -wheel.y;
    if (turn > 0) ++direction;
    if (turn < 0) --direction;
    // Keys and wheel are summed, so opposite inputs cancel out, and Right together with a forward
    // wheel gives 2 but still moves one page.
    if (direction != 0) menu->MovePage(direction > 0 ? 1 : -1);
    // A page that did not turn leaves nothing for the focus to enter.
    if (menu->scroll != nullptr && !menu->scroll->move) entering_ = 0;
}
