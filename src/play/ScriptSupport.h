#pragma once

// What the script driver's command groups share: how a script's words are read, and how the
// driver names tiles, objects and tools in what it prints.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/PuzzleOperations.h"
#include "data/X.h"

namespace engine {
class GameObject;
class Label;
struct KeyEvent;
}  // namespace engine
class GameManager;

namespace script {

// How long a scene change may take.
inline constexpr float kSceneSeconds = 10;
// A removed pair's whole course: its flight to the last-move box and its score.
inline constexpr float kPairSeconds = 1.4f;
// How long a tap waits for a panel or blocker in front of its object to go.
inline constexpr float kCoverSeconds = 3;

std::vector<std::string> Words(const std::string& text);
// The whole text as a finite number, or as a whole number.
bool ParseNumber(const std::string& text, double& out);
bool ParseInt(const std::string& text, std::int64_t& out);
std::string Lower(std::string s);
// A key with its modifiers, as "escape", "a", "F11" or "ctrl+z": the platform's key event.
bool ParseKey(const std::string& name, engine::KeyEvent& event);

// The names scripts use for the tools, by the game scene's tool ids.
inline constexpr int kToolCount = 6;
inline constexpr const char* kToolNames[kToolCount] = {"undo",   "shuffle", "hint",
                                                       "dragon", "smoke",   "luck"};
// The tool's id by its name, or -1.
int ToolIdByName(const std::string& name);
// The stored count of each tool, by tool id.
inline constexpr std::int32_t X::*kToolCounts[kToolCount] = {
    &X::undoCount, &X::shuffleCount, &X::hintCount, &X::dragonCount, &X::smokeCount, &X::luckCount};

// The object's path from its root, as tap-object takes it ("HUD/BottomEdge/BottomPanel").
std::string ObjectPath(const engine::GameObject& object);
// A tile's place as the state prints it: "row,column,layer".
std::string Place(const PuzzleTile& t);
// A tile's place as an error tells it: "row 6, column 14, layer 0".
std::string PlaceWords(std::int32_t row, std::int32_t column, std::int32_t layer);
bool SamePlace(const PuzzleTile& a, const PuzzleTile& b);
std::string LabelText(const engine::Label* label);
// Won: the clock has stopped for good and the board no longer zooms (the smoke bomb stops the
// clock too, but only while it winds it back; a find level is won with its last find tile,
// before the removal order's pairs are through).
bool Ended(const GameManager& gm);

}  // namespace script
