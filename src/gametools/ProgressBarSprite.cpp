/*
 * Draws the time left as the width of a sliced sprite and drops or restores three coins from the
 * same clock. ResetCounter has to come before SetTimeProgress, because it stores the thresholds
 * and the bronze time that the share is divided by. SetTimeProgress compares the time with the
 * thresholds and acts where a coin's alive flag disagrees, so repeated calls on the same side of a
 * threshold start nothing new.
 */
#include "gametools/ProgressBarSprite.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "play/PlaySound.h"

void ProgressBarSprite::Start() {
    if (startAt0)
        SetFill(0, 0);
    else
        SetFill(width, 1);
}

void ProgressBarSprite::SetFill(float w, float scaleX) {
    if (sprProgress != nullptr) {
        sprProgress->dimensions = {w, height};
        // A fill below its own transform grows from the bar's left end (sprite pixels are
        // hundredths of a unit).
        if (trProgress != nullptr && sprProgress->gameObject() != trProgress)
            sprProgress->transform()->SetLocalPosition({w * 0.005f, 0, 0});
    }
    if (trProgress != nullptr) trProgress->transform()->SetLocalScale({scaleX, 1, 1});
}

void ProgressBarSprite::SetProgress(float percent) {
    const float w = std::clamp(percent, 0.0f, 1.0f) * width;
    // Below kMinFill the sprite stays 10 wide and the transform is squeezed instead: 1% of 564 is
    // 5.64, drawn as width 10 at scale 0.564.
    if (w < kMinFill)
        SetFill(kMinFill, w / kMinFill);
    else
        SetFill(w, 1);
}

void ProgressBarSprite::ResetCounter(float bronze, float silver, float gold) {
    bronzeTime = bronze;
    silverTime = silver;
    goldTime = gold;
    bronzeAlive = silverAlive = goldAlive = true;
    SetProgress(1);
    const float times[] = {bronzeTime, silverTime, goldTime};
    for (int coin = 1; coin <= 3; ++coin) {
        engine::GameObject* o = Coin(coin);
        if (o == nullptr) continue;
        // Later times stand further left. With times 60, 45 and 30, bronze lands at -5.64 + 3.03 =
        // -2.61, silver at -1.2 and gold at 0.21.
        const float x = times[coin - 1] / bronzeTime * -kBarSpan + kBarEnd + kCoinGap;
        o->transform()->SetLocalPosition({x, 0, 0});
    }
}

void ProgressBarSprite::SetTimeProgress(float time) {
    // Gold first, to match coin = 3 - k below; the array in ResetCounter runs the other way.
    const float thresholds[] = {goldTime, silverTime, bronzeTime};
    for (int k = 0; k < 3; ++k) {
        const int coin = 3 - k;
        // Both comparisons are strict, so a time exactly on a threshold leaves the coin as it is.
        if (Alive(coin) && time > thresholds[k])
            RemoveCoin(coin);
        else if (!Alive(coin) && time < thresholds[k])
            GainCoin(coin);
    }
    // Past the bronze time this goes negative and SetProgress clamps it to an empty bar.
    SetProgress(1 - time / bronzeTime);
}

engine::GameObject* ProgressBarSprite::Coin(int coin) const {
    return coin == 3 ? goldMinca : coin == 2 ? silverMinca : bronzeMinca;
}

bool& ProgressBarSprite::Alive(int coin) {
    return coin == 3 ? goldAlive : coin == 2 ? silverAlive : bronzeAlive;
}

void ProgressBarSprite::RemoveCoin(int coin) {
    PlaySound(S::LOST_MEDAL);
    // Cleared before the null check, so a coin without an object still changes state once per
    // crossing.
    Alive(coin) = false;
    engine::GameObject* o = Coin(coin);
    if (o == nullptr) return;
    engine::Transform& t = *o->transform();
    engine::DOLocalMoveY(t, -2, 1.5f);
    engine::DOLocalRotate(t, {0, 0, 359}, 1.5f, engine::RotateMode::Full);
    if (auto* sprite = o->GetComponent<engine::Sprite>()) {
        engine::DOFade(*sprite, 0, 1.5f).OnComplete([o] { o->SetActive(false); });
    }
}

void ProgressBarSprite::GainCoin(int coin) {
    Alive(coin) = true;
    engine::GameObject* o = Coin(coin);
    if (o == nullptr) return;
    engine::Transform& t = *o->transform();
    auto* sprite = o->GetComponent<engine::Sprite>();
    // A loss still fading would hide the coin it has just given back.
    engine::World* w = o->world();
    if (w != nullptr) {
        // The drop and spin run on the transform and the fade on the sprite, so both targets have
        // to be stopped before the way back starts.
        w->tweens().Kill(&t);
        if (sprite != nullptr) w->tweens().Kill(sprite);
    }
    o->SetActive(true);
    engine::DOLocalMoveY(t, 0, 1.5f);
    engine::DOLocalRotate(t, {0, 0, 0}, 1.5f, engine::RotateMode::Full);
    if (sprite != nullptr) engine::DOFade(*sprite, 1, 1.5f);
}

void ProgressBarSprite::RemapLinks(const engine::CloneMap& map) {
    map.Remap(sprProgress);
    map.Remap(trProgress);
    map.Remap(goldMinca);
    map.Remap(silverMinca);
    map.Remap(bronzeMinca);
}
