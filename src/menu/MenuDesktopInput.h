#pragma once

#include "engine/Component.h"

class LevelPrompt;
class MenuManager;

// The menu with a mouse and a keyboard: the left button drags the map as a finger does, the
// wheel and the Left/Right and Page Up/Page Down keys move the map a page, and Enter on the
// level prompt plays the level. (Escape is the back key, which the menu controller handles.)
class MenuDesktopInput final : public engine::Cloneable<MenuDesktopInput> {
  public:
    MenuManager* menu = nullptr;
    LevelPrompt* prompt = nullptr;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    // What the scene before had set, given back when the menu goes.
    bool mouseWasTouch_ = false;
};
