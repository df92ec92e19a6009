/*
 * Offers, when the menu starts, to continue the level saved in the store, and carries out the
 * answer. Start checks the saved level against its level file and, if they agree, sets offered_
 * and shows the panel. While offered_ is set, Update steps the panel's keys and the two click
 * handlers act; either answer empties it through Close, so a further click does nothing.
 */
#include "menu/ResumeOffer.h"

#include <string>

#include "base/Log.h"
#include "base/PlatformLog.h"
#include "board/PuzzleLevelFileHandler.h"
#include "data/X.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "menu/MenuCalls.h"
#include "menu/MenuManager.h"
#include "play/GameManager.h"
#include "play/SavedLevel.h"
#include "ui/FocusRing.h"

namespace {

constexpr std::string_view kLevelPlaceholder = "[n]";

}  // namespace

void ResumeOffer::RemapLinks(const engine::CloneMap& map) {
    map.Remap(menu);
    map.Remap(panel);
    map.Remap(txtQuestion);
    map.Remap(txtContinue);
    map.Remap(txtDiscard);
    map.Remap(btnContinue);
    map.Remap(btnDiscard);
    map.Remap(focusRing);
}

void ResumeOffer::Update() {
    if (!offered_ || panel == nullptr || !panel->activeInHierarchy()) {
        keys_.Reset(focusRing);
        return;
    }
    // Escape is left to the menu: discarding on it would throw the player's level away.
    keys_.Step(*world(), {{btnContinue, btnDiscard}, 0, -1}, focusRing);
}

// The panel is hidden first, so each early return below leaves the menu without an offer.
void ResumeOffer::Start() {
    if (panel != nullptr) panel->SetActive(false);
    if (X::i == nullptr) return;
    engine::KeyValueStore& store = X::i->Store();
    const std::optional<SavedLevel> saved = SavedLevel::Read(store);
    if (!saved) return;
    const std::string id = std::to_string(saved->levelID);
    const std::optional<PuzzleLevel> level =
        fileHandler ? fileHandler(saved->levelID) : PuzzleLevelFileHandler::LoadXML(saved->levelID);
    if (!level) {
        // The loader has named the file and its problem; the saved level waits for a readable
        // file rather than being lost with it.
        engine::PlatformLog::Write("Menu: the saved level " + id +
                                   " is not offered: its level file cannot be read");
        return;
    }
    if (LevelFingerprint(*level) != saved->levelFingerprint) {
        engine::PlatformLog::Write("Menu: the saved state of level " + id +
                                   " does not match its level file any more; it is dropped");
        SavedLevel::Drop(store);
        return;
    }
    offered_ = saved->levelID;
    std::string question = menu::GetText("RESUME_LEVEL");
    // The first "[n]" in the text gives way to the level's number, so "Level [n]?" becomes "Level
    // 12?"; a text without it is shown as it is.
    if (const auto at = question.find(kLevelPlaceholder); at != std::string::npos)
        question.replace(at, kLevelPlaceholder.size(), id);
    if (txtQuestion != nullptr) txtQuestion->text = question;
    if (txtContinue != nullptr) txtContinue->text = menu::GetText("RESUME_YES");
    if (txtDiscard != nullptr) txtDiscard->text = menu::GetText("RESUME_NO");
    if (panel != nullptr) panel->SetActive(true);
    Log::State("Offering to continue level " + id);
}

// The level and the resume flag are set before PlayLevel, so they are in place when it runs. The
// id is read before Close empties offered_, and the saved level is not dropped here.
void ResumeOffer::ContinueClicked() {
    if (!offered_) return;
    if (selectedLevel != nullptr) *selectedLevel = *offered_;
    GameManager::resumeSavedLevel = true;
    Close();
    if (menu != nullptr) menu->PlayLevel();
}

void ResumeOffer::DiscardClicked() {
    if (!offered_) return;
    menu::PlayButtonSound();
    if (X::i != nullptr) SavedLevel::Drop(X::i->Store());
    // The id is logged before Close, which empties offered_; dereferencing it afterwards would be
    // undefined behaviour.
    Log::State("Saved level " + std::to_string(*offered_) + " discarded");
    Close();
}

void ResumeOffer::Close() {
    offered_.reset();
    if (panel != nullptr) panel->SetActive(false);
}
