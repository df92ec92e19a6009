#pragma once

#include <cstdint>

#include "data/OneSave.h"

// What the menu controller offers the app object: opening the level prompt for a level. The
// menu's controller on the scene object "Managers" implements it; X::LoadLevel finds it there,
// so nothing has to be registered or cleared when the menu scene comes and goes.
class LevelOpener {
  public:
    virtual void LoadLevel(std::int32_t levelID, OneSave levelSave) = 0;

  protected:
    virtual ~LevelOpener() = default;
};
