// GameManager: the keyboard on the buttons of the panel that is up (the question, the pause
// panel, the no-moves panel, the won panel and its rate-us prompt).

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "play/GameManager.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "play/PuzzleTileView.h"
#include "results/WonPanel.h"
#include "ui/FocusRing.h"

namespace {

template <class Part>
engine::GameObject* ObjectOf(const Part* part) {
    return part != nullptr ? part->gameObject() : nullptr;
}

}  // namespace

PanelButtons GameManager::OpenPanelButtons() const {
    // A question in front of everything: Yes by default, No on Escape.
    if (BottomPanelVisible() && btnPopupYes != nullptr && btnPopupYes->activeInHierarchy())
        return {{btnPopupYes, btnPopupNo}, 0, 1};
    // The pause panel plays on from Enter and from Escape.
    if (pauseOpen_ && pause != nullptr && !GAME_RESTART && !GAME_TO_MENU)
        return {{ObjectOf(pause->btnPlay), ObjectOf(pause->btnRestart), ObjectOf(pause->btnMenu),
                 ObjectOf(pause->sprSounds), ObjectOf(pause->sprMusic),
                 ObjectOf(pause->txtDeadEndSwitch)},
                0,
                0};
    // A stuck board starts again from Enter; Escape does nothing there, as before.
    if (noMoves != nullptr && noMoves->onScreen())
        return {{ObjectOf(noMoves->btnRestart), ObjectOf(noMoves->btnMenu)}, 0, -1};
    // The rate-us prompt: the ring walks the stars; Enter closes it until it moves, as Escape
    // does now.
    if (RATE_US_VISIBLE && gameWon != nullptr && gameWon->rateUsPanel != nullptr) {
        PanelButtons rate;
        for (const engine::GameObject* lit : gameWon->rateUsVisibleStars) {
            const engine::Transform* star = lit != nullptr ? lit->transform()->parent() : nullptr;
            rate.buttons.push_back(star != nullptr ? star->gameObject() : nullptr);
        }
        rate.defaultIndex = static_cast<int>(rate.buttons.size());
        const engine::Transform* close = gameWon->rateUsPanel->transform()->Find("btnClose");
        rate.buttons.push_back(close != nullptr ? close->gameObject() : nullptr);
        return rate;
    }
    // The won panel goes on from Enter; Escape does nothing there, so a won level is not
    // handed over twice.
    if (gameWon != nullptr && gameWon->result && gameWon->wholePanel != nullptr &&
        gameWon->wholePanel->activeInHierarchy())
        return {{gameWon->btnNext, gameWon->btnRestart}, 0, -1};
    return {};
}

bool GameManager::PanelKeysStep() {
    const PanelButtons panel = OpenPanelButtons();
    if (panel.buttons.empty() || tipOpen_) {
        panelKeys_.Reset(panelFocusRing);
        return false;
    }
    if (panelFocusRing != nullptr && panelFocusRing->ring != nullptr) {
        // The ring comes in the tiles' theme, as on the board.
        for (const PuzzleTileView* tile : BoardTiles()) {
            if (tile->symbolSprite == nullptr) continue;
            panelFocusRing->ring->collection = tile->symbolSprite->collection;
            break;
        }
    }
    return panelKeys_.Step(*world(), panel, panelFocusRing);
}
