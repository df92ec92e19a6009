/*
 * Lays out one set of levels from the stored record and captions it. SetPanel numbers the buttons,
 * then either keeps the set closed with the count of missing medals or opens it, sets locks and
 * medals, and places the selector. Opening a set changes the stored record, after which the layout
 * starts over from that record. Both outcomes end in Caption, which writes the text and slides the
 * panel.
 */
#include "menu/LevelPanel.h"

#include <algorithm>

#include "data/Save.h"
#include "data/X.h"
#include "engine/Label.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "menu/LevelSelectionButton.h"

namespace {

// The record is indexed directly by level ID. An ID outside it counts as a level without a medal.
std::int32_t MedalOf(const Save& save, std::int32_t levelID) {
    if (levelID < 0 || static_cast<std::size_t>(levelID) >= save.levels.size()) return 0;
    return save.levels[static_cast<std::size_t>(levelID)].medal;
}

std::int32_t ScoreOf(const Save& save, std::int32_t levelID) {
    if (levelID < 0 || static_cast<std::size_t>(levelID) >= save.levels.size()) return 0;
    return save.levels[static_cast<std::size_t>(levelID)].score;
}

}  // namespace

void LevelPanel::RemapLinks(const engine::CloneMap& map) {
    map.Remap(levels);
    map.Remap(levelOverlay);
    map.Remap(infoPanel);
    map.Remap(txtLevelInfo);
}

std::string LevelPanel::MedalsNeededText(int need) {
    LocalizationManager& texts = LocalizationManager::i();
    return texts.GetText("GET_MEDALS_1") + " " + std::to_string(need) + " " +
           texts.GetText("GET_MEDALS_2");
}

std::string LevelPanel::SetCaption(int panelID) {
    return LocalizationManager::i().GetText("LEVEL_SET") + " " + std::to_string(panelID + 1);
}

void LevelPanel::SetPanel(int panelID, bool unlockLevel) {
    if (!X::i) return;
    const int p = panelID;
    // Each pass that opens the set's first level stores the record and lays the set out again.
    for (;;) {
        Save& S = X::i->GetSave();
        thisPanelID = p;
        // With 12 levels unlocked, panel 0 gets 12, panel 1 gets 12 - 9 = 3 and panel 2 gets 0,
        // which means closed.
        lastUnlockedLevel = std::max(0, S.lastUnlockedLevel - kLevelsPerSet * p);
        levelsWithMedals = S.acquiredMedals;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Level IDs start at one: panel 1 holds levels 10 to 18.
            if (levels[i]) levels[i]->levelID = kLevelsPerSet * p + static_cast<int>(i) + 1;
        }

        if (lastUnlockedLevel == 0) {
            if (levelOverlay) levelOverlay->SetActive(true);
            for (LevelSelectionButton* button : levels) {
                if (!button) continue;
                button->locked = true;
                button->Init();
                button->SetCoin(0);
            }
            // Panel 2 needs 18 medals, so a player with 15 is told 3. Panel 0 needs none, which
            // opens the first level of a fresh record.
            const int need = kLevelsPerSet * p - levelsWithMedals;
            if (need > 0) {
                Caption(MedalsNeededText(need), kClosedCaptionY, false);
                return;
            }
            S.lastUnlockedLevel += 1;
            X::i->SaveFull(S);
            continue;
        }

        if (levelOverlay) levelOverlay->SetActive(false);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            LevelSelectionButton* button = levels[i];
            if (!button) continue;
            // With 3 open levels, indexes 0 to 2 are open and the rest are locked.
            button->locked = static_cast<std::int32_t>(i) >= lastUnlockedLevel;
            button->Init();
            button->SetCoin(MedalOf(S, kLevelsPerSet * p + static_cast<int>(i) + 1));
        }
        const std::int32_t lastID = kLevelsPerSet * p + kLevelsPerSet;
        // The player has scored on the set's last level, but the next set has not opened. The
        // selector then marks each level still without a medal.
        const bool finished = S.lastUnlockedLevel == lastID && ScoreOf(S, lastID) > 0;
        if (finished) {
            for (LevelSelectionButton* button : levels) {
                if (button && MedalOf(S, button->levelID) == 0) button->EnableSelector(true);
            }
        } else if (lastID >= S.lastUnlockedLevel) {
            // The newest open level belongs to this set; sets before it get no selector. The count
            // is at least 1 here, so the index cannot wrap below zero.
            const std::size_t index = static_cast<std::size_t>(lastUnlockedLevel - 1);
            if (LevelSelectionButton* b = index < levels.size() ? levels[index] : nullptr) {
                if (unlockLevel) {
                    // The loop above has already drawn this button as open, so it is locked and
                    // drawn again before the unlock animation starts.
                    b->locked = true;
                    b->Init();
                    StartRoutine(b->UnlockButton());
                }
                b->EnableSelector(false);
            }
        }
        const std::string& language = LocalizationManager::i().GetLanguage();
        const bool shortCaption = language == "en" || language == "it";
        Caption(SetCaption(p), shortCaption ? kShortCaptionY : kCaptionY, true);
        return;
    }
}

void LevelPanel::Caption(const std::string& text, float y, bool open) {
    if (txtLevelInfo) {
        txtLevelInfo->text = text;
        txtLevelInfo->verticalAlignment = engine::VerticalAlignment::Bottom;
        txtLevelInfo->alignment = engine::HorizontalAlignment::Center;
        if (open) txtLevelInfo->fontSizeMax = kCaptionMaxFontSize;
    }
    if (infoPanel) {
        // A build that follows quickly on another takes the caption over.
        world()->tweens().Kill(infoPanel->transform());
        engine::DOLocalMoveY(*infoPanel->transform(), y, kCaptionSeconds)
            .SetEase(engine::Ease::OutBack);
    }
}
