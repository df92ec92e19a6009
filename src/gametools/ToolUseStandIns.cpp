// GameManager: the six tool uses as the buttons reach them before the tools act on the board:
// each use takes one unit and tells the player on the bottom message panel. The tools' own
// effects replace these bodies.

#include <optional>

#include "audio/S.h"
#include "play/GameManager.h"
#include "play/PlaySound.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

struct StandIn {
    std::optional<S> sound;
    const char* message;
    float hold;
};

// By tool id; the dragon breath has no sound.
constexpr StandIn kStandIns[GameManager::kToolCount] = {
    {S::TOOL_UNDO, "TOOL_UNDO", 2},   {S::TOOL_SHUFFLE, "TOOL_SHUFFLE_2", 2},
    {S::TOOL_HINT, "TOOL_HINT", 2},   {std::nullopt, "TOOL_DRAGON", 2},
    {S::TOOL_SMOKE, "TOOL_SMOKE", 2}, {S::TOOL_LUCK, "TOOL_CHARM", 5}};

void Use(GameManager& gm, int id) {
    const StandIn& use = kStandIns[id];
    gm.ConsumeTool(id);
    if (use.sound) PlaySound(*use.sound);
    gm.ShowToolMessage(use.message, use.hold);
}

}  // namespace

void GameManager::ToolUndo() {
    Use(*this, 0);
}
void GameManager::ToolShuffle() {
    Use(*this, 1);
}
void GameManager::ToolHint() {
    Use(*this, 2);
}
void GameManager::ToolDragonBreath() {
    Use(*this, 3);
}
void GameManager::ToolSmokeBomb() {
    Use(*this, 4);
}
void GameManager::ToolLuckyCharm() {
    Use(*this, 5);
}

void GameManager::ShuffleConfirmed() {
    if (bottomPanel != nullptr) bottomPanel->Hide(0);
}

void GameManager::ShuffleDenied() {
    if (bottomPanel != nullptr) bottomPanel->Hide(0);
}
