#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/ClickTarget.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class BoxCollider;
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

// One level on the level map: shows a lock or the level's medal, the selector that marks the
// level to play next, plays the unlock animation, and hands a tap to the app object, which has
// the menu open the level prompt. Its level set lays it out on every menu build.
class LevelSelectionButton final : public engine::Cloneable<LevelSelectionButton>,
                                   public engine::ClickTarget {
  public:
    static constexpr int kDotsPerColumn = 6;
    // The medal sprite of `medal` (0 none to 3 gold) in the menu's medal collection.
    static constexpr int MedalSprite(int medal) { return 47 - medal; }
    // The unlock: the lock's picture waits, then falls, turns and fades.
    static constexpr float kUnlockWait = 1;
    static constexpr float kUnlockSeconds = 0.8f;
    static constexpr float kUnlockedStartZ = -0.7f;
    static constexpr float kUnlockedFallY = -0.66f;
    static constexpr float kUnlockedTurn = -70;

    // --- scene settings ---
    engine::Sprite* coinSprite = nullptr;
    engine::GameObject* selectorObject = nullptr;
    engine::GameObject* selectorRing = nullptr;
    engine::GameObject* lockObject = nullptr;  // no operation reads it
    std::array<engine::GameObject*, kDotsPerColumn> lockDotsLeft{};
    std::array<engine::GameObject*, kDotsPerColumn> lockDotsMiddle{};
    std::array<engine::GameObject*, kDotsPerColumn> lockDotsRight{};
    engine::Animator* lockAnimator = nullptr;          // no operation reads it
    std::vector<engine::Sprite*> lockSprites;          // no operation reads them
    std::vector<engine::Animator*> lockDotsAnimators;  // no operation reads them
    engine::BoxCollider* btnCollider = nullptr;
    engine::GameObject* objLock = nullptr;
    engine::GameObject* objLocked = nullptr;
    engine::GameObject* objUnlocked = nullptr;
    engine::Transform* trUnlocked = nullptr;
    engine::Sprite* sprUnlocked = nullptr;

    std::int32_t levelID = 0;
    bool locked = false;

    // Shows the lock state of `locked`.
    void Init();
    // Shows medal `coin` and removes the selector.
    void SetCoin(int coin);
    void EnableSelector(bool withoutRing);
    void DisableSelector();
    // The unlock animation; the level set starts it.
    engine::Routine UnlockButton();
    // A random pattern of dots on the lock.
    void RandomizeLockCombination();
    // Bound to the button's tap.
    void OnClicked();

    // A tap reaches the button only while its collider is on (not while it is locked).
    bool interactable() const override { return true; }
    void OnClick() override { OnClicked(); }

  protected:
    // Each lock shows its own combination from the start.
    void Start() override;
    void RemapLinks(const engine::CloneMap& map) override;
};
