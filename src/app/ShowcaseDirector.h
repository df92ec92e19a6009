#pragma once

#include <vector>

#include "app/ShowcaseTile.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class BlurEffect;
class Camera;
class Label;
class ParticleSystem;
class UIImage;
}  // namespace engine

// Drives the showcase scene: the looping effects of the special tiles, the bursts, the HUD
// counters, and the player's taps, drags, wheel and keys.
class ShowcaseDirector final : public engine::Cloneable<ShowcaseDirector> {
  public:
    engine::Camera* camera = nullptr;
    engine::BlurEffect* blur = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::UIImage* timeFill = nullptr;
    std::vector<ShowcaseTile> board;
    // The special tiles by what they show.
    ShowcaseTile turning[3];
    ShowcaseTile faceDown, highlighted, hint, grey, burning, shaking, locked, unlocking, immobile;
    bool still = false;

    void ToggleBlur();
    void Burst();
    // Taps the board tile under a screen point: selects it (or lets it go).
    void TapAt(engine::Vector2 screen);
    int score() const { return score_; }
    const ShowcaseTile* selected() const { return selected_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void ShowStill();
    bool BlurShown() const;
    void StartLoops();
    void Select(ShowcaseTile* tile);
    void BurstAt(engine::Vector3 world, int count);
    engine::Routine BurnCycle();
    engine::Routine FlipCycle();
    engine::Routine ShakeCycle();
    engine::Routine LockCycle();
    engine::Routine BurstCycle();
    engine::Routine StartUnlocking();

    ShowcaseTile* selected_ = nullptr;
    int score_ = 0;
    float clock_ = 0;
    int shownSeconds_ = -1;
    bool blurOn_ = false;
};
