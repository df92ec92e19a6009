#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
class Transform;
}  // namespace engine

// The pause panel: the goal of the level (the medal still in reach and its time), the sound and
// music switches, and the buttons to play on, restart or leave. It drops in from above over a
// tint and pops its buttons up one after another; below them the dead-end warning's switch and
// the deal's number; while it moves, a blocker takes every press.
class PausePanel final : public engine::Cloneable<PausePanel> {
  public:
    // Local y of `wholePanel` while hidden (above the screen).
    static constexpr float kHiddenY = 14;
    static constexpr float kHiddenZ = -3;
    static constexpr float kLeftRestX = 1;
    static constexpr float kLeftShownX = -2.85f;
    // Sprite numbers of the switches.
    static constexpr int kSoundsOn = 21, kSoundsOff = 22, kMusicOn = 16, kMusicOff = 17;

    // --- scene settings ---
    engine::Transform* wholePanel = nullptr;
    // The goal part: slides out from behind the panel to the left, or in tall windows up above
    // it, to `goalShownAt`.
    engine::Transform* leftPanel = nullptr;
    engine::Transform* btnPlay = nullptr;
    engine::Transform* btnRestart = nullptr;
    engine::Transform* btnMenu = nullptr;
    engine::Transform* btnQuit = nullptr;
    engine::Sprite* sprSounds = nullptr;
    engine::Sprite* sprMusic = nullptr;
    engine::Sprite* sprFullOverlay = nullptr;
    engine::GameObject* fullscreenBlocker = nullptr;
    engine::Label* txtTitle = nullptr;
    engine::Label* txtGoalTitle = nullptr;
    engine::Label* txtGoal = nullptr;
    engine::Label* txtPlay = nullptr;
    // The deal's number, to play the same board again (`--seed`).
    engine::Label* txtDeal = nullptr;
    // The dead-end warning's switch: its caption says whether the warning is on.
    engine::Label* txtDeadEndSwitch = nullptr;
    bool startHidden = true;
    // Where `wholePanel` parks: kHiddenY, or higher where the HUD's view reaches higher (tall
    // windows), so the parked panel stays off screen.
    float hiddenY = kHiddenY;
    engine::Vector3 goalShownAt{kLeftShownX, 0, 0};

    void ResetStuff();
    // `time` and `coin` name the medal to aim for (1 bronze, 2 silver, 3 gold); `findOrClassic`
    // is true on a find level.
    void SetStuff(float time, int coin, bool findOrClassic);
    void SetSoundsAndMusic();
    // Shows the seed the board was dealt with; nothing for a board that was not dealt.
    void SetDeal(std::optional<std::uint32_t> seed);
    void SetDeadEndSwitch(bool on);
    void Show();
    // `onComplete` runs once the panel has gone (may be empty).
    void Hide(std::function<void()> onComplete);

    // Some of the panel is on screen (shown, or on its way in or out).
    bool onScreen() const;

  protected:
    void Awake() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void StopMotions();
};
