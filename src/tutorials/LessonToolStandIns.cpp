// Stand-ins for the tool panel's single-tool mode, until the tool buttons arrive: a button shows
// its count and its usable or greyed picture, nothing more.

#include "play/GameManager.h"
#include "play/ToolButtonLook.h"

void GameManager::RefreshToolCount() {
    for (int id = 0; id < 6; ++id)
        ShowToolCount(ToolButton(id), ToolCount(id));
}

void GameManager::DeactivateAllToolsExcept(int activeTool) {
    for (int id = 0; id < 6; ++id)
        ShowToolCount(ToolButton(id), id == activeTool ? ToolCount(id) : 0);
}
