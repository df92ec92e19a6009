/*
 * Drives the pause panel with engine tweens. SetStuff writes the texts and puts the parts into
 * their hidden rest pose; Show then starts a chain in which the end of the panel's drop sets off
 * the goal part's slide and the button pops. Hide sends the panel back up and finishes in
 * ResetStuff, which restores that pose for the next Show. Both first stop the tweens on these
 * parts, so neither fights the other. A part the scene did not link is skipped.
 */
#include "play/PausePanel.h"

#include <cmath>
#include <string>

#include "data/X.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "play/OverlayTint.h"

namespace {

// Pads to at least two characters: 7 gives "07", while 125 stays "125".
std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void PausePanel::Awake() {
    if (startHidden) ResetStuff();
}

// Covers the targets that Show and Hide animate; one left out would keep moving against the next
// motion.
void PausePanel::StopMotions() {
    engine::TweenManager& tweens = world()->tweens();
    for (engine::Transform* t : {wholePanel, leftPanel, btnPlay, btnRestart, btnMenu, btnQuit}) {
        if (t != nullptr) tweens.Kill(t);
    }
    if (sprFullOverlay != nullptr) tweens.Kill(sprFullOverlay);
}

// The buttons rest at scale 0 because Show's pops grow them from whatever scale they have.
void PausePanel::ResetStuff() {
    if (wholePanel != nullptr) wholePanel->SetLocalPosition({0, hiddenY, kHiddenZ});
    if (leftPanel != nullptr) leftPanel->SetLocalPosition({kLeftRestX, 0, 0});
    LocalizationManager& texts = LocalizationManager::i();
    if (txtTitle != nullptr) txtTitle->SetText(texts.GetText("GAME_PAUSED"));
    if (txtGoalTitle != nullptr) txtGoalTitle->SetText(texts.GetLabel("GOAL"));
    if (txtPlay != nullptr) txtPlay->SetText(texts.GetText("PLAY"));
    for (engine::Transform* b : {btnPlay, btnRestart, btnMenu, btnQuit}) {
        if (b != nullptr) b->SetLocalScale({0, 0, 0});
    }
    if (sprFullOverlay != nullptr) {
        sprFullOverlay->color = kOverlayTint;
        sprFullOverlay->gameObject()->SetActive(false);
    }
}

void PausePanel::SetStuff(float time, int coin, bool findOrClassic) {
    ResetStuff();
    // 125.7 seconds give 2 whole minutes and 5 whole seconds, shown as "02:05".
    const int minutes = static_cast<int>(std::floor(time / 60));
    const int seconds = static_cast<int>(std::fmod(time, 60.0f));
    const std::string clock = TwoDigits(minutes) + ":" + TwoDigits(seconds);
    LocalizationManager& texts = LocalizationManager::i();
    std::string goal = texts.GetText(findOrClassic ? "GOAL_FIND" : "GOAL_CLASSIC") + " ";
    // The mark lets each translation choose where the clock stands; its seven characters are
    // replaced as a whole.
    const std::size_t mark = goal.find("[xx:xx]");
    if (mark != std::string::npos)
        goal.replace(mark, 7, clock);
    else
        goal += " " + clock;
    static constexpr const char* kCoinKeys[] = {"GOAL_BRONZE", "GOAL_SILVER", "GOAL_GOLD"};
    // The parts are joined by one space, however the goal text ends.
    while (!goal.empty() && goal.back() == ' ')
        goal.pop_back();
    // The coin counts from 1 and the keys from 0; a value outside 1 to 3 adds no medal name.
    if (coin >= 1 && coin <= 3) goal += " " + texts.GetText(kCoinKeys[coin - 1]);
    if (txtGoal != nullptr) txtGoal->SetText(goal);
    SetSoundsAndMusic();
    SetDeadEndSwitch(X::i == nullptr || X::i->deadEndWarning);
}

void PausePanel::SetDeal(std::optional<std::uint32_t> seed) {
    if (txtDeal == nullptr) return;
    // Without a seed the label is emptied, so the number of an earlier deal does not linger.
    txtDeal->SetText(seed ? LocalizationManager::i().GetText("DEAL") + " " + std::to_string(*seed)
                          : std::string());
}

void PausePanel::SetDeadEndSwitch(bool on) {
    if (txtDeadEndSwitch == nullptr) return;
    LocalizationManager& texts = LocalizationManager::i();
    txtDeadEndSwitch->SetText(texts.GetLabel("DEAD_END_SWITCH") + " " +
                              texts.GetText(on ? "SWITCH_ON" : "SWITCH_OFF"));
}

void PausePanel::SetSoundsAndMusic() {
    // With no settings object both switches show as on.
    const bool sounds = X::i == nullptr || X::i->sounds;
    const bool music = X::i == nullptr || X::i->music;
    if (sprSounds != nullptr) sprSounds->SetSprite(sounds ? kSoundsOn : kSoundsOff);
    if (sprMusic != nullptr) sprMusic->SetSprite(music ? kMusicOn : kMusicOff);
}

void PausePanel::Show() {
    StopMotions();
    if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(true);
    gameObject()->SetActive(true);
    if (sprFullOverlay != nullptr) FadeInTint(*sprFullOverlay, 0.4f);
    if (wholePanel == nullptr) return;
    engine::DOLocalMoveY(*wholePanel, 0, 0.35f).SetEase(engine::Ease::OutBack).OnComplete([this] {
        if (leftPanel != nullptr)
            engine::DOLocalMoveX(*leftPanel, kLeftShownX, 0.3f).SetEase(engine::Ease::OutBack);
        // The pops start 0.1 s apart and last 0.2 s each, so the menu button, at 0.3 s, ends last.
        // That is why its completion lowers the blocker.
        const float delays[] = {0, 0.1f, 0.2f, 0.3f};
        engine::Transform* order[] = {btnPlay, btnQuit, btnRestart, btnMenu};
        for (int k = 0; k < 4; ++k) {
            if (order[k] == nullptr) continue;
            engine::Tween pop = engine::DOScale(*order[k], 1, 0.2f)
                                    .SetEase(engine::Ease::OutBack)
                                    .SetDelay(delays[k]);
            if (order[k] == btnMenu)
                pop.OnComplete([this] {
                    if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(false);
                });
        }
    });
}

void PausePanel::Hide(std::function<void()> onComplete) {
    // A hide during the show's motion takes the panel over: the show's steps must not follow.
    StopMotions();
    // Raised again because a finished Show has lowered it.
    if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(true);
    if (sprFullOverlay != nullptr) engine::DOFade(*sprFullOverlay, 0, 0.4f);
    // The caller's callback runs before ResetStuff, so a pose or tint set inside it is
    // overwritten.
    auto gone = [this, done = std::move(onComplete)] {
        if (fullscreenBlocker != nullptr) fullscreenBlocker->SetActive(false);
        if (done) done();
        ResetStuff();
    };
    // With nothing to move, the closing steps run at once and the callback is still called.
    if (wholePanel == nullptr) {
        gone();
        return;
    }
    // Ends after 0.45 s, just past the tint's 0.4 s fade, so ResetStuff switches off an overlay
    // that is already clear.
    engine::DOLocalMoveY(*wholePanel, hiddenY, 0.35f)
        .SetEase(engine::Ease::InBack)
        .SetDelay(0.1f)
        .OnComplete(std::move(gone));
}

bool PausePanel::onScreen() const {
    // The small margin keeps a panel parked at hiddenY from counting as visible through rounding.
    return gameObject()->activeInHierarchy() && wholePanel != nullptr &&
           wholePanel->localPosition().y < hiddenY - 0.001f;
}

// Each pointer field of the class has its line here; a new link needs one too, or it is not
// remapped when the panel is cloned.
void PausePanel::RemapLinks(const engine::CloneMap& map) {
    map.Remap(wholePanel);
    map.Remap(leftPanel);
    map.Remap(btnPlay);
    map.Remap(btnRestart);
    map.Remap(btnMenu);
    map.Remap(btnQuit);
    map.Remap(sprSounds);
    map.Remap(sprMusic);
    map.Remap(sprFullOverlay);
    map.Remap(fullscreenBlocker);
    map.Remap(txtTitle);
    map.Remap(txtGoalTitle);
    map.Remap(txtGoal);
    map.Remap(txtPlay);
    map.Remap(txtDeal);
    map.Remap(txtDeadEndSwitch);
}
