/*
 * Switches the parts of one map button between its locked, open and medal looks and passes a tap
 * on as a level number. Init applies `locked` at once, while UnlockButton plays the change to open
 * over time. Both end by setting the collider, whose enabled flag decides whether taps arrive,
 * since interactable() returns true in either state.
 */
#include "menu/LevelSelectionButton.h"

#include "base/Random.h"
#include "data/X.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"

void LevelSelectionButton::Start() {
    RandomizeLockCombination();
}

void LevelSelectionButton::RemapLinks(const engine::CloneMap& map) {
    map.Remap(coinSprite);
    map.Remap(selectorObject);
    map.Remap(selectorRing);
    map.Remap(lockObject);
    for (auto* column : {&lockDotsLeft, &lockDotsMiddle, &lockDotsRight}) {
        // The pointer is taken by reference so that Remap rewrites the array's own entry and not a
        // copy.
        for (engine::GameObject*& dot : *column)
            map.Remap(dot);
    }
    map.Remap(lockAnimator);
    map.Remap(lockSprites);
    map.Remap(lockDotsAnimators);
    map.Remap(btnCollider);
    map.Remap(objLock);
    map.Remap(objLocked);
    map.Remap(objUnlocked);
    map.Remap(trUnlocked);
    map.Remap(sprUnlocked);
}

void LevelSelectionButton::Init() {
    if (locked) {
        if (objLock) objLock->SetActive(true);
        if (objLocked) objLocked->SetActive(true);
        if (objUnlocked) objUnlocked->SetActive(false);
        if (btnCollider) btnCollider->SetEnabled(false);
    } else {
        if (objLock) objLock->SetActive(false);
        if (btnCollider) btnCollider->SetEnabled(true);
    }
}

void LevelSelectionButton::SetCoin(int coin) {
    // Higher medals have lower sprite numbers: medal 0 gives 47 and medal 3 gives 44.
    if (coinSprite) coinSprite->SetSprite(MedalSprite(coin));
    DisableSelector();
}

void LevelSelectionButton::EnableSelector(bool withoutRing) {
    // DisableSelector leaves the ring's own flag alone, so it is set afresh on each call.
    if (selectorRing) selectorRing->SetActive(!withoutRing);
    if (selectorObject) selectorObject->SetActive(true);
}

void LevelSelectionButton::DisableSelector() {
    if (selectorObject) selectorObject->SetActive(false);
}

// Position, turn and colour are reset first because an earlier run leaves the picture fallen,
// turned and faded out. The tweens are not awaited: two frames after they start, the collider goes
// on and the routine ends. `locked` is not changed here.
engine::Routine LevelSelectionButton::UnlockButton() {
    if (trUnlocked) {
        trUnlocked->SetLocalPosition({0, 0, kUnlockedStartZ});
        trUnlocked->SetLocalRotation(engine::Quaternion::identity());
    }
    if (sprUnlocked) sprUnlocked->color = engine::Color::white();
    co_await engine::wait::seconds(kUnlockWait);

    if (objLocked) objLocked->SetActive(false);
    if (objUnlocked) objUnlocked->SetActive(true);
    if (trUnlocked) {
        engine::DOLocalMoveY(*trUnlocked, kUnlockedFallY, kUnlockSeconds);
        engine::DOLocalRotate(*trUnlocked, {0, 0, kUnlockedTurn}, kUnlockSeconds);
    }
    if (sprUnlocked) engine::DOFade(*sprUnlocked, 0, kUnlockSeconds);
    co_await engine::wait::next_frame();
    co_await engine::wait::next_frame();

    // The level can be tapped while the lock is still falling.
    if (btnCollider) btnCollider->SetEnabled(true);
}

void LevelSelectionButton::RandomizeLockCombination() {
    for (auto* column : {&lockDotsLeft, &lockDotsMiddle, &lockDotsRight}) {
        for (engine::GameObject* dot : *column) {
            const bool lit = engine::Random::Value() <= 0.5f;
            if (dot) dot->SetActive(lit);
        }
    }
    // The third dots of the three columns are never all lit: a roll of on, on, on becomes on, off,
    // on.
    engine::GameObject* left = lockDotsLeft[2];
    engine::GameObject* right = lockDotsRight[2];
    engine::GameObject* middle = lockDotsMiddle[2];
    if (left && right && middle && left->activeSelf() && right->activeSelf()) {
        middle->SetActive(false);
    }
}

void LevelSelectionButton::OnClicked() {
    if (X::i) X::i->LoadLevel(levelID);
}
