#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
class SlicedSprite;
}  // namespace engine

// The level clock as a bar that empties from full at time 0 to empty at the bronze time, with
// the gold, silver and bronze coins standing where their times fall; a coin drops off when its
// time passes and comes back when the time is wound back below it.
class ProgressBarSprite final : public engine::Cloneable<ProgressBarSprite> {
  public:
    // Full fill width in sprite units; the bar spans 5.64 world units ending at x = 2.83.
    static constexpr float kBarSpan = 5.64f;
    static constexpr float kBarEnd = 2.83f;
    static constexpr float kCoinGap = 0.2f;
    static constexpr float kMinFill = 10;

    engine::SlicedSprite* sprProgress = nullptr;
    engine::GameObject* trProgress = nullptr;
    float width = 564;
    float height = 26;
    bool startAt0 = false;
    engine::GameObject* goldMinca = nullptr;
    engine::GameObject* silverMinca = nullptr;
    engine::GameObject* bronzeMinca = nullptr;
    float bronzeTime = 0, silverTime = 0, goldTime = 0;
    bool bronzeAlive = false, silverAlive = false, goldAlive = false;

    void ResetCounter(float bronze, float silver, float gold);
    void SetTimeProgress(float time);
    void SetProgress(float percent);
    // Coin numbers: 1 bronze, 2 silver, 3 gold.
    void RemoveCoin(int coin);
    void GainCoin(int coin);

  protected:
    void Start() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    engine::GameObject* Coin(int coin) const;
    bool& Alive(int coin);
    void SetFill(float w, float scaleX);
};
