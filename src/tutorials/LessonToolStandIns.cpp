// Stand-ins for the tool panel's single-tool mode, until the tool buttons arrive: a button shows
// its count and its usable or greyed picture, nothing more.

#include "data/X.h"
#include "play/GameManager.h"
#include "play/ToolButtonLook.h"

namespace {

std::int32_t CountOf(int id) {
    if (X::i == nullptr) return 0;
    const std::int32_t counts[] = {X::i->undoCount,   X::i->shuffleCount, X::i->hintCount,
                                   X::i->dragonCount, X::i->smokeCount,   X::i->luckCount};
    return counts[id];
}

}  // namespace

void GameManager::RefreshToolCount() {
    engine::GameObject* buttons[] = {btnUndo, btnShuffle, btnHint, btnDragon, btnSmoke, btnLuck};
    for (int id = 0; id < 6; ++id)
        ShowToolCount(buttons[id], CountOf(id));
}

void GameManager::DeactivateAllToolsExcept(int activeTool) {
    engine::GameObject* buttons[] = {btnUndo, btnShuffle, btnHint, btnDragon, btnSmoke, btnLuck};
    for (int id = 0; id < 6; ++id)
        ShowToolCount(buttons[id], id == activeTool ? CountOf(id) : 0);
}
