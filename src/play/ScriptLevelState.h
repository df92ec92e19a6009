#pragma once

#include "play/ScriptValue.h"

class GameManager;

// What a script compares between a level kept in the store and the level continued from it:
// level, seed, score, remaining count, the clock (also as its exact bits), the six tool
// counts, the board in model order, the undo list, the next move and the scissor pictures.
ScriptValue LevelStateValue(const GameManager& gm);
