// The tools' buttons and the answers to the bottom panel's questions.

#include "engine/GameObject.h"
#include "play/GameManager.h"
#include "play/ScriptRunner.h"
#include "play/ScriptSupport.h"
#include "ui/SimpleAnimationPositionSprite.h"

bool ScriptRunner::OnTool(const Line& line, std::string& error) {
    GameManager* gm = ManagerFor(error);
    if (gm == nullptr) return false;
    const std::string& name = line.words[1];
    const int id = script::ToolIdByName(name);
    // Every tool ignores a press while the tools are locked (an armed dragon, an open
    // question, a running rewind): say so rather than let the next command fail for it.
    if (gm->UI_LOCK) {
        error = "the " + name + " button does nothing while the tools are locked (UI_LOCK)";
        return false;
    }
    if (gm->PressTool(id)) return true;
    error = "the " + name + " button cannot be pressed now (count " +
            std::to_string(gm->ToolCount(id)) + ")";
    return false;
}

bool ScriptRunner::OnAnswer(const Line& line, std::string& error) {
    GameManager* gm = ManagerFor(error);
    if (gm == nullptr) return false;
    const std::string& answer = line.words[1];
    const bool up = gm->bottomPanel != nullptr && gm->bottomPanel->visible;
    engine::GameObject* button = answer == "yes"  ? gm->btnPopupYes
                                 : answer == "no" ? gm->btnPopupNo
                                                  : gm->btnPopupCancel;
    if (!up || button == nullptr || !button->activeSelf()) {
        error = "the bottom panel shows no " + answer + " button";
        return false;
    }
    if (answer == "yes")
        gm->ShuffleConfirmed();
    else if (answer == "no")
        gm->ShuffleDenied();
    else
        gm->DragonCancelled();
    return true;
}
