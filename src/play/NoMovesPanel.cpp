/*
 * Runs the stuck-board panel as chained tweens, each stage started by the completion of the one
 * before. Show drops the panel and then grows the buttons; Hide shrinks the buttons, sends the
 * panel down and parks everything again through ResetStuff. Both stop running motions first and
 * hold the blocker active until their chain ends.
 */
#include "play/NoMovesPanel.h"

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "play/OverlayTint.h"

void NoMovesPanel::Awake() {
    if (startHidden) ResetStuff();
}

void NoMovesPanel::StopMotions() {
    engine::TweenManager& tweens = world()->tweens();
    for (engine::Transform* t : {panel, btnRestart, btnMenu}) {
        if (t != nullptr) tweens.Kill(t);
    }
    if (sprFullOverlay != nullptr) tweens.Kill(sprFullOverlay);
}

void NoMovesPanel::ResetStuff() {
    // Back above the screen, since Hide leaves the panel below it and the next Show must drop it
    // from the top.
    if (panel != nullptr) panel->SetLocalPosition({0, hiddenY, kHiddenZ});
    for (engine::Transform* b : {btnRestart, btnMenu}) {
        if (b != nullptr) b->SetLocalScale({0, 0, 0});
    }
    if (sprFullOverlay != nullptr) {
        sprFullOverlay->gameObject()->SetActive(false);
        sprFullOverlay->color = {0, 0.2f, 0, 0};
    }
    gameObject()->SetActive(false);
}

void NoMovesPanel::Show() {
    StopMotions();
    LocalizationManager& texts = LocalizationManager::i();
    if (txtNoMoves != nullptr) txtNoMoves->SetText(texts.GetText("NO_MOVES_1"));
    if (txtUseTools != nullptr) txtUseTools->SetText(texts.GetText("NO_MOVES_2"));
    if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(true);
    gameObject()->SetActive(true);
    // Zeroed here too, because a Hide cut short never reaches ResetStuff.
    for (engine::Transform* b : {btnRestart, btnMenu}) {
        if (b != nullptr) b->SetLocalScale({0, 0, 0});
    }
    if (sprFullOverlay != nullptr) FadeInTint(*sprFullOverlay, 0.4f);
    if (panel == nullptr) return;
    engine::DOLocalMoveY(*panel, 0, 0.35f).SetEase(engine::Ease::OutBack).OnComplete([this] {
        if (btnRestart != nullptr)
            engine::DOScale(*btnRestart, 1, 0.2f).SetEase(engine::Ease::OutBack);
        // Without a menu button there is no last tween to release the blocker, so it is released
        // here.
        if (btnMenu == nullptr) {
            if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(false);
            return;
        }
        // The last stage: input returns after 0.35 + 0.1 + 0.2 = 0.65 seconds.
        engine::DOScale(*btnMenu, 1, 0.2f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.1f)
            .OnComplete([this] {
                if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(false);
            });
    });
}

void NoMovesPanel::Hide() {
    StopMotions();
    if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(true);
    if (sprFullOverlay != nullptr) engine::DOFade(*sprFullOverlay, 0, 0.4f);
    if (btnRestart != nullptr) engine::DOScale(*btnRestart, 0, 0.2f);
    // These lambdas capture only this, so they stay usable after Hide has returned.
    auto leave = [this] {
        auto gone = [this] {
            ResetStuff();
            if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(false);
        };
        if (panel == nullptr) {
            gone();
            return;
        }
        engine::DOLocalMoveY(*panel, leaveY, 0.35f).OnComplete(gone);
    };
    if (btnMenu == nullptr) {
        leave();
        return;
    }
    // The delayed menu button finishes last, at 0.3 seconds against 0.2 for restart, so the panel
    // leaves once both are gone.
    engine::DOScale(*btnMenu, 0, 0.2f).SetDelay(0.1f).OnComplete(leave);
}

bool NoMovesPanel::onScreen() const {
    return gameObject()->activeInHierarchy() && panel != nullptr &&
           panel->localPosition().y < hiddenY - 0.001f &&
           panel->localPosition().y > leaveY + 0.001f;
}

void NoMovesPanel::RemapLinks(const engine::CloneMap& map) {
    map.Remap(panel);
    map.Remap(btnRestart);
    map.Remap(btnMenu);
    map.Remap(sprFullOverlay);
    map.Remap(fullscreenBlocker);
    map.Remap(txtNoMoves);
    map.Remap(txtUseTools);
}
