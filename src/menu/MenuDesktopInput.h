#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class FocusRing;
class LevelPrompt;
class LevelSelectionButton;
class MenuManager;

// The menu with a mouse and a keyboard: the left button drags the map as a finger does, the
// wheel and Page Up/Page Down move the map a page, and Enter on the level prompt plays the level.
// On a map page the arrow keys move a focus ring between the open level buttons (Up, Down or
// Enter first shows it, on the level to play next); Left and Right walk the buttons and turn the
// page past the last one that way, and page as before while no focus shows. Enter taps the
// focused button, so the prompt opens as for a tap. A mouse or finger press puts the focus away.
// (Escape is the back key, which the menu controller handles.)
class MenuDesktopInput final : public engine::Cloneable<MenuDesktopInput> {
  public:
    MenuManager* menu = nullptr;
    LevelPrompt* prompt = nullptr;
    FocusRing* focusRing = nullptr;

    // The button the focus is on, or null while it does not show.
    LevelSelectionButton* focused() const { return focusShown_ ? focused_ : nullptr; }
    // The open level buttons of the page the map stands on (none while it moves or is home).
    std::vector<LevelSelectionButton*> OpenButtonsOnPage() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    // False when a key has been used up by the focus.
    bool FocusKeys();
    void SetFocus(LevelSelectionButton* button);
    // Where the focus starts on the page: the level to play next when it is there, else the
    // first open level.
    LevelSelectionButton* FocusStart(const std::vector<LevelSelectionButton*>& open) const;
    std::vector<engine::Vector2> ScreenPoints(
        const std::vector<LevelSelectionButton*>& buttons) const;
    void TapFocused();

    // What the scene before had set, given back when the menu goes.
    bool mouseWasTouch_ = false;
    LevelSelectionButton* focused_ = nullptr;
    bool focusShown_ = false;
    // A page turned by Left or Right with the focus showing: the focus enters the new page from
    // that side (+1 from the left edge, -1 from the right) at this screen height.
    int entering_ = 0;
    float enterHeight_ = 0;
};
