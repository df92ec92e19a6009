#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "board/PuzzleLevel.h"

namespace engine {
class World;
}
struct GameOptions;

// Layers of the game scene: the game camera draws the board, the HUD camera the HUD over it.
inline constexpr int kBoardLayer = 0;
inline constexpr int kHudLayer = 5;

struct GameSceneSettings {
    // Shared with the program for the whole run; may be null.
    GameOptions* options = nullptr;
    // Where levels come from; the packaged level files when empty.
    std::function<std::optional<PuzzleLevel>(std::int32_t)> loadLevel;
};

// The game scene (index 2), built in code from the game's art. Objects other code finds by path:
//   "Managers"                 GameManager (and the click dispatcher when no other exists)
//   "Cameras/GameCamera"       the board camera (blur effect); "Cameras/UICamera" the HUD camera
//                              (CameraFixer)
//   "Board/AutoZoomArea/TileArea"   the board view (AutoZoomCamera) and the tiles (ObjectAABB)
//   "TileAreaUndo"             tiles that left the board
//   "Templates/classicBlock", "Templates/slovakBlock"   the tile templates (inactive)
//   "LastMoveArea", "GameArea", "UnlockParticles", "FocusRing" (the keyboard focus)
//   "HUD/Top/TopPanel"         score, remaining tiles, time bar, clock, pause button
//   "HUD/Top/DeadEnd"          the dead-end warning's line (Text); "DeadEndGlow" behind the
//                              undo and shuffle buttons
//   "HUD/Side/RightPanel"      the six tool buttons "btnUndo" ... "btnLuck"
//   "HUD/BottomEdge/BottomPanel", "HUD/BottomEdge/TutorialPanel", "HUD/ToolTips",
//   "HUD/ToolBlocker", "HUD/Blocker", "HUD/FullOverlay", "HUD/PausePanel" (its
//   "Whole/DeadEndSwitch" and "Whole/Deal"), "HUD/WonPanel",
//   "HUD/NoMovesPanel"
void BuildGameScene(engine::World& world, const GameSceneSettings& settings);
