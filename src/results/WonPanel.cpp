/*
 * Runs the result screen of a won level, from grading the time to leaving for the store page.
 * SetLevelInformations does the bookkeeping before anything moves; Show then starts a chain in
 * which the end of one tween calls the next step: medal, labels, awards' plate, buttons, counting.
 * Arrange chooses the layout kept in `place_`, which the sliding and folding steps read, and
 * `awardsOut_` records which end of its slide the awards' plate belongs at. Hide and ShowRateUs
 * both fold the plates first, and a full-screen blocker holds off taps while things move.
 */
#include "results/WonPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/AM.h"
#include "base/Log.h"
#include "data/X.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/UrlOpener.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "play/PlaySound.h"

using engine::Ease;
using engine::Vector3;

namespace {

// The plates' sizes, HUD units, and the gap between them stacked.
constexpr float kLeftW = 5, kLeftH = 6.6f, kRightH = 6.0f, kStackGap = 0.15f;
constexpr float kRateUsW = 7.6f;
// Of the view, the most the panel and the prompt fill.
constexpr float kFill = 0.94f;
// The rate-us close button's scale drawn, and where the prompt grows (big enough for a finger).
constexpr float kCloseScale = 0.7f, kCloseScaleGrown = 0.9f;
constexpr engine::Color kOverlayAtRest{0, 0.2f, 0, 0};
// Alpha starts at 0 because Show fades it up to kOverlayAlpha.
constexpr engine::Color kOverlayTint{0.023529412f, 0.09019608f, 0.023529412f, 0};
constexpr float kOverlayAlpha = 0.78431374f;  // 200/255

// Triggers and captions are both indexed by medal, 0 for none up to 3 for gold.
constexpr const char* kMedalTriggers[] = {"nomedals", "bronze", "silver", "gold"};
constexpr const char* kMedalCaptions[] = {"COMPLETE_NOMEDAL", "COMPLETE_BRONZE", "COMPLETE_SILVER",
                                          "COMPLETE_GOLD"};
// Big medal pictures of "ui.panels", by medal.
constexpr int kBigMedalPicture = 11;

std::string Text(std::string_view key) {
    return LocalizationManager::i().GetText(key);
}

// Links to parts of the panel may be null; a missing part is passed over.
void SetActive(engine::GameObject* object, bool on) {
    if (object != nullptr) object->SetActive(on);
}

void SetLabel(engine::Label* label, std::string text) {
    if (label != nullptr) label->SetText(std::move(text));
}

// The seven values of a tier in the order of the award totals: coins, undo, shuffle, hint,
// dragon breath, smoke bomb, lucky charm. Fractions are cut off.
std::array<std::int32_t, 7> Tier(const PuzzleLevel& level, int tier) {
    auto whole = [](float v) { return static_cast<std::int32_t>(v); };
    // The caller's loop starts at the stored medal plus one, so tier 0 is not asked for and the
    // default stands for gold.
    switch (tier) {
        case 1:
            return {whole(level.bronzeCoins), whole(level.bronzeReplay), whole(level.bronzeShuffle),
                    whole(level.bronzeHint),  whole(level.bronzeDragon), whole(level.bronzeSmoke),
                    whole(level.bronzeLuck)};
        case 2:
            return {whole(level.silverCoins), whole(level.silverReplay), whole(level.silverShuffle),
                    whole(level.silverHint),  whole(level.silverDragon), whole(level.silverSmoke),
                    whole(level.silverLuck)};
        default:
            return {whole(level.goldCoins), whole(level.goldReplay), whole(level.goldShuffle),
                    whole(level.goldHint),  whole(level.goldDragon), whole(level.goldSmoke),
                    whole(level.goldLuck)};
    }
}

// Fades and grows a label together after `delay`. `scaled` runs when the growth ends, or at once
// if there is no label, so a step hung on it still happens.
void FadeIn(engine::Label* label, float delay, std::function<void()> scaled = {}) {
    if (label == nullptr) {
        if (scaled) scaled();
        return;
    }
    engine::DOFade(*label, 1, 0.25f).SetDelay(delay);
    auto grow =
        engine::DOScale(*label->transform(), 1, 0.25f).SetDelay(delay).SetEase(Ease::OutBack);
    if (scaled) grow.OnComplete(std::move(scaled));
}

}  // namespace

// Cuts fractions off and pads to two digits: 125.9 seconds give "02:05". Minutes are not wrapped
// into hours, so 6000 seconds give "100:00".
std::string WonPanel::TimeText(float seconds) {
    const auto minutes = static_cast<long>(seconds / 60);
    const auto rest = static_cast<long>(std::fmod(seconds, 60.0f));
    auto twoDigits = [](long v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    return twoDigits(minutes) + ":" + twoDigits(rest);
}

std::string WonPanel::NextMedalText(float tierTime) {
    const std::string time = TimeText(tierTime);
    std::string text = Text("MORE_AWARDS_1");
    const std::size_t mark = text.find("[xx:xx]");
    // 7 is the length of the "[xx:xx]" mark. A translation without the mark gets the time appended
    // after its first part instead.
    if (mark != std::string::npos) return text.replace(mark, 7, time) + " " + Text("MORE_AWARDS_2");
    return text + " " + time + " " + Text("MORE_AWARDS_2");
}

void WonPanel::Start() {
    if (startHidden) ResetStuff();
}

// Puts the parts back where Show's tweens start from: panels parked out of view, buttons at scale
// 0, awards' plate tucked in. Without it a second Show would have no distance to move and no
// buttons to grow.
void WonPanel::ResetStuff() {
    const Vector3 parked{0, parkDistance, 0};
    if (wholePanel != nullptr) wholePanel->transform()->SetLocalPosition(parked);
    PlacePlates(false);
    for (engine::GameObject* button : {btnNext, btnRestart}) {
        if (button != nullptr) button->transform()->SetLocalScale({0, 0, 0});
    }
    if (sprFullOverlay != nullptr) {
        sprFullOverlay->gameObject()->SetActive(false);
        sprFullOverlay->color = kOverlayAtRest;
    }
    if (rateUsPanel != nullptr) rateUsPanel->transform()->SetLocalPosition(parked);
    for (engine::GameObject* star : rateUsVisibleStars)
        SetActive(star, false);
}

void WonPanel::Arrange(float viewW, float viewH, float middleY) {
    const float stackH = kLeftH + kStackGap + kRightH;
    const float grown = std::min(viewW * kFill / kLeftW, viewH * kFill / stackH);
    Placement place;
    if (grown > 1) {
        // The awards' plate rests behind the medal's and slides down out of it.
        const float middle = middleY / grown;
        // The plates' positions are scaled along with the whole panel, so the middle had to be
        // divided by that scale first. With a middle of 0 the medal's plate sits at 3.075 and the
        // awards' plate at -3.375, which leaves the gap of 0.15 between their edges.
        const float leftY = middle + stackH / 2 - kLeftH / 2;
        place.leftAtRest = {0, leftY, -3};
        place.rightAtRest = {0, leftY, 0};
        // At 0.8 the awards' plate is 4.8 high, so it does not stick out above or below the 6.6 of
        // the medal's plate.
        place.rightScaleAtRest = {1, 0.8f, 1};
        place.rightShown = {0, middle - stackH / 2 + kRightH / 2, 0};
        place.scale = grown;
        place.rateUsScale = std::max(1.0f, viewW * kFill / kRateUsW);
        place.stacked = true;
    }
    place_ = place;
    if (wholePanel != nullptr)
        wholePanel->transform()->SetLocalScale({place.scale, place.scale, 1});
    if (rateUsPanel != nullptr) {
        engine::Transform& rate = *rateUsPanel->transform();
        const float r = place.rateUsScale;
        rate.SetLocalScale({r, r, 1});
        if (engine::Transform* close = rate.Find("btnClose")) {
            const float c = place.stacked ? kCloseScaleGrown : kCloseScale;
            close->SetLocalScale({c, c, 1});
        }
    }
    // Must come after `place_` is set. Reusing `awardsOut_` keeps plates that are already out in
    // view when the layout changes.
    PlacePlates(awardsOut_);
}

// Sets the plates at once, without tweens. AwardsSlideOut and FoldResult move them gradually and
// so set `awardsOut_` themselves.
void WonPanel::PlacePlates(bool awardsOut) {
    awardsOut_ = awardsOut;
    if (leftPanel != nullptr) leftPanel->transform()->SetLocalPosition(place_.leftAtRest);
    if (rightPanel != nullptr) {
        engine::Transform& right = *rightPanel->transform();
        right.SetLocalPosition(awardsOut ? place_.rightShown : place_.rightAtRest);
        right.SetLocalScale(awardsOut ? Vector3{1, 1, 1} : place_.rightScaleAtRest);
    }
}

// Gathers parallel tables, one column per award, into records. A change of order must be made in
// all four tables here and in kIconAtRest and kIconCounted. Coins have to stay first, since
// ShowAwards knows them by index 0; Tier uses a different order.
std::array<WonPanel::Award, WonPanel::kAwardCount> WonPanel::Awards() const {
    engine::Sprite* const icons[] = {sprAwardsCoins, sprAwardsHint,  sprAwardsUndo,
                                     sprAwardsLuck,  sprAwardsSmoke, sprAwardsShuffle,
                                     sprAwardsDragon};
    engine::Label* const labels[] = {txtCoins, txtHint,    txtUndo,  txtLuck,
                                     txtSmoke, txtShuffle, txtDragon};
    engine::ParticleSystem* const effects[] = {psAwardsCoins, psAwardsHint,  psAwardsUndo,
                                               psAwardsLuck,  psAwardsSmoke, psAwardsShuffle,
                                               psAwardsDragon};
    const std::int32_t totals[] = {coin, hint, undo, luck, smoke, shuffle, dragon};
    std::array<Award, kAwardCount> awards{};
    for (int k = 0; k < kAwardCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        awards[i] = {totals[k], icons[k], labels[k], effects[k], kIconAtRest[i], kIconCounted[i]};
    }
    return awards;
}

// Grades the time, grants the awards, fills in the texts and records the result. The awards reach
// the player's counts here and not during the counting animation, so cutting that short loses
// nothing. Call it once for each win, before Show, which relies on `medal` and the award totals.
void WonPanel::SetLevelInformations(const PuzzleLevel& level, const OneSave& save, float time,
                                    int score) {
    medal = MedalForTime(level, time);
    const std::int32_t prev = save.medal;

    SetLabel(txtNext, Text("NEXT"));
    SetLabel(txtRateUs, Text("RATE_US"));
    SetLabel(txtLikeIt, Text("GIVE_US_STARS"));
    SetLabel(txtMedal, Text(kMedalCaptions[medal]));

    // A stored medal outside 0 to 3 is no record of play: it grants nothing.
    const bool knownPrev = prev >= 0 && prev <= 3;
    // With gold already stored there is no further medal to announce.
    if (prev == 3) {
        SetLabel(txtNoAwards, Text("ALL_AWARDS"));
    } else if (knownPrev && medal <= prev) {
        // Indexing by the stored medal gives the time of the next one up: a stored bronze, 1,
        // picks silverTime. Gold was handled above, so the index stays within 0 to 2.
        const float tierTimes[] = {level.bronzeTime, level.silverTime, level.goldTime};
        SetLabel(txtNoAwards, NextMedalText(tierTimes[prev]));
    }

    const bool granted = knownPrev && medal > prev;
    if (granted) {
        SetLabel(txtAwardsTitle, Text("AWARDS"));
        SetActive(awardsNotReceived, false);
        SetActive(awardsReceived, true);
        // Grants just the tiers not yet earned. A stored bronze beaten by gold adds silver and
        // gold, 2 and 3, and does not pay bronze again.
        for (int tier = prev + 1; tier <= medal; ++tier) {
            const auto values = Tier(level, tier);
            coin += values[0];
            undo += values[1];
            shuffle += values[2];
            hint += values[3];
            dragon += values[4];
            smoke += values[5];
            luck += values[6];
        }
        // The sums also stay in the panel's own totals, which ShowAwards later counts up to.
        if (X* x = X::i) {
            x->coins += coin;
            x->hintCount += hint;
            x->undoCount += undo;
            x->luckCount += luck;
            x->smokeCount += smoke;
            x->shuffleCount += shuffle;
            x->dragonCount += dragon;
        }
    } else {
        SetActive(awardsNotReceived, true);
        SetActive(awardsReceived, false);
        SetLabel(txtAwardsTitle, Text("NO_AWARDS"));
    }

    // Every award starts from its resting picture and "+0". ShowAwards skips those with nothing
    // granted, so they keep this look.
    for (const Award& award : Awards()) {
        if (award.icon != nullptr) award.icon->SetSprite(award.restPicture);
        SetLabel(award.label, "+0");
    }
    if (sprCoinBig != nullptr) sprCoinBig->SetSprite(kBigMedalPicture + medal);

    SetLabel(txtTime, Text("RES_TIME") + " " + TimeText(time));
    SetLabel(txtScore, Text("RES_SCORE") + " " + std::to_string(score));

    // Comes after the grant, so the X passed on already holds the raised counts.
    if (X* x = X::i) {
        result = WriteLevelResult(*x, GameManager::selectedLevel, level, time, score,
                                  GameManager::kLastLevel);
        if (GM != nullptr) GM->lastResult = result;
    }
}

// Sets the starting look of each part before its tween begins, then lets the panel drop in. The
// rest of the show hangs on the end of that drop.
void WonPanel::Show() {
    SetActive(fullscreenBlocker, true);
    gameObject()->SetActive(true);

    // The medal starts unseen, oversized and slightly tilted, so that MedalComesIn can bring it
    // down onto the plate.
    if (sprCoinBig != nullptr) {
        sprCoinBig->color = {1, 1, 1, 0};
        engine::Transform& medalAt = *sprCoinBig->transform();
        medalAt.SetLocalScale({1.8f, 1.8f, 1.8f});
        medalAt.SetLocalEulerAngles({0, 0, 2});
    }
    for (engine::Label* label : {txtMedal, txtTime, txtScore}) {
        if (label == nullptr) continue;
        label->color = {1, 1, 1, 0};
        label->transform()->SetLocalScale({0, 0, 0});
    }
    if (AM::i != nullptr) AM::i->PlayResultMusic(0.5f);
    if (sprFullOverlay != nullptr) {
        sprFullOverlay->color = kOverlayTint;
        sprFullOverlay->gameObject()->SetActive(true);
        engine::DOFade(*sprFullOverlay, kOverlayAlpha, 0.4f);
    }
    if (wholePanel == nullptr) return;
    engine::DOLocalMoveY(*wholePanel->transform(), 0, 0.35f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { MedalComesIn(); });
}

// The fade (0.25) and the turn (0.3) are over before the scaling (0.35), so the end of the scaling
// marks the landing. Without a picture the landing follows at once and the chain goes on.
void WonPanel::MedalComesIn() {
    if (sprCoinBig == nullptr) {
        MedalLanded();
        return;
    }
    engine::Transform& medalAt = *sprCoinBig->transform();
    engine::DOFade(*sprCoinBig, 1, 0.25f);
    engine::DOLocalRotate(medalAt, {0, 0, 0}, 0.3f).SetEase(Ease::Linear);
    engine::DOScale(medalAt, 1, 0.35f).SetEase(Ease::InQuart).OnComplete([this] { MedalLanded(); });
}

void WonPanel::MedalLanded() {
    static constexpr S kMedalSounds[] = {S::MEDAL_BRONZE, S::MEDAL_SILVER, S::MEDAL_GOLD};
    // Medal 0 has no sound, so the sounds start at medal 1 and the index is one lower. The
    // triggers include "nomedals" and take the medal as it is.
    if (medal >= 1 && medal <= 3) PlaySound(kMedalSounds[medal - 1], 1);
    if (animCoinBig != nullptr) animCoinBig->SetTrigger(kMedalTriggers[medal]);
    // The landing shakes the panel in the screen's plane.
    if (wholePanel != nullptr)
        engine::DOShakePosition(*wholePanel->transform(), 0.15f, {0.2f, 0.2f, 0}, 50, 90, false,
                                false);
    // Does not wait for the shake; the first label's delay of 0.15 matches the shake's length.
    LabelsAppear();
}

void WonPanel::LabelsAppear() {
    FadeIn(txtMedal, 0.15f);
    FadeIn(txtTime, 0.45f);
    FadeIn(txtScore, 0.75f, [this] { AwardsSlideOut(); });
}

void WonPanel::AwardsSlideOut() {
    if (rightPanel == nullptr) {
        ButtonsAppear();
        return;
    }
    // Set before the slide begins, so an Arrange during it places the plate at its shown end.
    awardsOut_ = true;
    engine::Transform& right = *rightPanel->transform();
    // Stacked, the plate was squeezed in height and moves down; otherwise width and x are used.
    // The scaling ends after 0.2 seconds, inside the 0.3 of the move, so the move's end calls the
    // buttons.
    if (place_.stacked) {
        engine::DOScaleY(right, 1, 0.15f).SetDelay(0.05f);
        engine::DOLocalMoveY(right, place_.rightShown.y, 0.3f).OnComplete([this] {
            ButtonsAppear();
        });
        return;
    }
    engine::DOScaleX(right, 1, 0.15f).SetDelay(0.05f);
    engine::DOLocalMoveX(right, place_.rightShown.x, 0.3f).OnComplete([this] { ButtonsAppear(); });
}

void WonPanel::ButtonsAppear() {
    if (btnRestart != nullptr)
        engine::DOScale(*btnRestart->transform(), 1, 0.2f).SetEase(Ease::OutBack);
    if (btnNext != nullptr) {
        // Taps are let through once the next button has grown to full size, or at once if there is
        // none.
        engine::DOScale(*btnNext->transform(), 1, 0.2f).SetEase(Ease::OutBack).OnComplete([this] {
            SetActive(fullscreenBlocker, false);
        });
    } else {
        SetActive(fullscreenBlocker, false);
    }
    // SetLevelInformations shows this object just when something was granted, so its state serves
    // as the flag. The counting does not hold back the buttons.
    if (awardsReceived != nullptr && awardsReceived->activeSelf()) StartRoutine(ShowAwards());
}

// Counts the awards one after another: the routine waits for each label to finish before the next
// award begins. The icon's 0.25 second tween runs during the label's half second.
engine::Routine WonPanel::ShowAwards() {
    toolSoundsPlayed_ = 0;
    const std::array<Award, kAwardCount> awards = Awards();
    for (std::size_t k = 0; k < awards.size(); ++k) {
        const Award& award = awards[k];
        if (award.total <= 0) continue;
        const bool isCoins = k == 0;
        if (isCoins) PlaySound(S::AWARD_COINS, 1);
        if (award.icon != nullptr) {
            // The callback holds its own copy of the award, since it runs later and must not
            // depend on the routine's local array.
            engine::DOScale(*award.icon->transform(), 0.9f, 0.25f)
                .SetEase(Ease::InQuint)
                .OnComplete([this, award, isCoins] { AwardCounted(award, isCoins); });
        } else {
            AwardCounted(award, isCoins);
        }
        co_await CountText(award.label, 0, award.total, 0.5f);
    }
    co_await engine::wait::next_frame();
}

void WonPanel::AwardCounted(const Award& award, bool isCoins) {
    static constexpr S kToolSounds[] = {S::AWARD_TOOL_1, S::AWARD_TOOL_2, S::AWARD_TOOL_3,
                                        S::AWARD_TOOL_4, S::AWARD_TOOL_5, S::AWARD_TOOL_6};
    if (isCoins) {
        PlaySound(S::AWARD_COIN_PARTICLE, 1);
    } else {
        // Six tools at most, so the sixth sound is the last one needed.
        PlaySound(kToolSounds[std::min(toolSoundsPlayed_, 5)], 1);
        // Counts tools that were really awarded, not their places in the table, so if only hint
        // and smoke are granted they play the first and second sounds.
        ++toolSoundsPlayed_;
    }
    if (award.particles != nullptr) award.particles->Play();
    if (award.icon != nullptr) {
        award.icon->SetSprite(award.countedPicture);
        engine::DOScale(*award.icon->transform(), 0.8f, 0.25f).SetEase(Ease::OutQuint);
    }
}

// Counts a label up over about `time` seconds, in frames of the target frame rate. Without a label
// it returns at once, and the caller moves straight on to the next award.
engine::Routine WonPanel::CountText(engine::Label* label, int oldValue, int finalValue,
                                    float time) {
    if (label == nullptr) co_return;
    label->SetText("+" + std::to_string(oldValue));
    const float targetFrames = time * static_cast<float>(world()->time().targetFrameRate());
    int frames = static_cast<int>(std::ceil(targetFrames));
    if (frames <= 0) frames = static_cast<int>(targetFrames);
    // No time to count in: the label shows the result at once rather than dividing by zero.
    if (frames <= 0) {
        label->SetText("+" + std::to_string(finalValue));
        co_return;
    }
    int current = oldValue;
    // Whole division, so the last frame makes up the rest: 100 over 30 frames steps by 3 to "+90",
    // then jumps to "+100". An award smaller than the frame count has a step of 0 and shows "+0"
    // until the end. The step is never negative, so the old value must not exceed the final one.
    const int step = std::abs(oldValue - finalValue) / frames;
    for (int counted = 0;; ++counted) {
        co_await engine::wait::end_of_frame();
        if (counted >= frames) {
            label->SetText("+" + std::to_string(finalValue));
            co_return;
        }
        current += step;
        label->SetText("+" + std::to_string(current));
    }
}

// Folds the result into the middle: buttons shrink, the awards slide back behind the medal.
void WonPanel::FoldResult(std::function<void()> folded) {
    for (engine::GameObject* button : {btnRestart, btnNext}) {
        if (button != nullptr) engine::DOScale(*button->transform(), 0, 0.2f);
    }
    // Cleared before the tweens, so an Arrange from now on puts the awards' plate at rest.
    awardsOut_ = false;
    // Stacked, the plates meet where the medal's plate stood, half way down.
    const float middle = place_.stacked ? (place_.leftAtRest.y + place_.rightShown.y) / 2 : 0;
    // Both plates head for the same point. Stacked around 0 they stand at 3.075 and -3.375 and
    // meet at -0.15; side by side they meet at x = 0.
    auto fold = [this, middle](engine::Transform& t) {
        return place_.stacked ? engine::DOLocalMoveY(t, middle, 0.3f)
                              : engine::DOLocalMoveX(t, 0, 0.3f);
    };
    if (leftPanel != nullptr) fold(*leftPanel->transform());
    // With no awards' plate there is no tween to carry the callback, so it runs at once.
    if (rightPanel == nullptr) {
        folded();
        return;
    }
    engine::Transform& right = *rightPanel->transform();
    if (place_.stacked)
        engine::DOScaleY(right, place_.rightScaleAtRest.y, 0.15f).SetDelay(0.05f);
    else
        engine::DOScaleX(right, place_.rightScaleAtRest.x, 0.15f).SetDelay(0.05f);
    // This move takes 0.3 seconds, longer than the buttons and the scaling at 0.2, so `folded`
    // runs when the folding is done.
    fold(right).OnComplete(std::move(folded));
}

// The panel leaves downwards, and ResetStuff then parks it above again, ready for the next Show to
// drop it in. The overlay's fade of 0.4 seconds outlasts the slide of 0.35, so that jump happens
// out of view.
void WonPanel::Hide() {
    SetActive(fullscreenBlocker, true);
    FoldResult([this] {
        if (wholePanel != nullptr)
            engine::DOLocalMoveY(*wholePanel->transform(), -parkDistance, 0.35f);
        auto gone = [this] {
            SetActive(fullscreenBlocker, false);
            if (sprFullOverlay != nullptr) sprFullOverlay->gameObject()->SetActive(false);
            ResetStuff();
        };
        if (sprFullOverlay != nullptr)
            engine::DOFade(*sprFullOverlay, 0, 0.4f).OnComplete(gone);
        else
            gone();
    });
}

// Exchanges the result for the rating prompt. The request flag is cleared as soon as the prompt is
// called up, whether or not the player goes on to rate. The overlay stays on, unlike in Hide.
void WonPanel::ShowRateUs() {
    SetActive(fullscreenBlocker, true);
    if (X::i != nullptr) X::i->showRateUs = false;
    FoldResult([this] {
        if (rateUsPanel != nullptr) engine::DOLocalMoveY(*rateUsPanel->transform(), 0, 0.35f);
        if (wholePanel != nullptr) {
            // Prompt and panel both move for 0.35 seconds, so the blocker lifts as the prompt
            // arrives.
            engine::DOLocalMoveY(*wholePanel->transform(), -parkDistance, 0.35f).OnComplete([this] {
                SetActive(fullscreenBlocker, false);
            });
        } else {
            SetActive(fullscreenBlocker, false);
        }
    });
}

void WonPanel::ClickedStars(engine::GameObject* button) {
    // Stays on: the scene changes after the store visit.
    SetActive(fullscreenBlocker, true);
    // Recorded at the press, before the stars' animation and the store page that follow.
    if (X* x = X::i) {
        x->rated = true;
        x->SaveRateUs();
    }
    int n = 0;
    if (button != nullptr) {
        static constexpr const char* kNames[] = {"Star1", "Star2", "Star3", "Star4", "Star5"};
        // The button's name gives the rating: "Star4" makes n = 4. Any other name leaves it at 0.
        for (int k = 0; k < kStarCount; ++k) {
            if (button->name() == kNames[k]) n = k + 1;
        }
    }
    Log::Var("Clicked " + std::to_string(n) + " stars.");
    if (n == 0) return;
    // The total time is shared among the stars, and each starts as the one before it ends. Four
    // stars take a quarter each, so every rating lasts equally long.
    const float d = kStarsSeconds / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        engine::GameObject* star = rateUsVisibleStars[static_cast<std::size_t>(k)];
        const bool last = k == n - 1;
        // A missing star is passed over, but if it is the last one the step to the store still has
        // to be taken here.
        if (star == nullptr) {
            if (last) StarsFinished();
            continue;
        }
        star->transform()->SetLocalScale({0, 0, 0});
        star->SetActive(true);
        auto lit = engine::DOScale(*star->transform(), Vector3{1, 1, 1}, d)
                       .SetEase(Ease::OutBack)
                       .SetDelay(d * static_cast<float>(k));
        if (last) lit.OnComplete([this] { StarsFinished(); });
    }
}

// Raises both flags before opening the page, so that the focus or pause event of the player's
// return finds WAS_IN_SHOP set and leads to BackFromStore.
void WonPanel::StarsFinished() {
    Log::State("Is going to Play Store: True");
    X* x = X::i;
    if (x != nullptr) {
        x->inShop = true;
        x->SaveRateUs();
    }
    WAS_IN_SHOP = true;
    const std::string link =
        x != nullptr ? x->StoreLink() : std::string(X::kStoreLinkPrefix) + "unknown";
    if (engine::OpenUrl(link)) return;
    // Nothing opened the store, so no return from it will come: the player would wait behind
    // the blocker for ever. The visit did not happen; go on to the menu as after one.
    Log::Warning("The store page could not be opened: " + link);
    // Takes back the stored mark of a visit that did not take place.
    if (x != nullptr) {
        x->inShop = false;
        x->SaveRateUs();
    }
    BackFromStore();
}

// One return can bring both a focus and a pause event, and a failed opening comes here directly.
// SHOWING_NEXT lets the first call through, so the loading routine is started once.
void WonPanel::BackFromStore() {
    if (SHOWING_NEXT) return;
    SHOWING_NEXT = true;
    if (GM != nullptr) StartRoutine(GM->RateUsContinueLoading(0));
}

void WonPanel::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && WAS_IN_SHOP) BackFromStore();
}

void WonPanel::OnApplicationPause(bool paused) {
    if (!paused && WAS_IN_SHOP) BackFromStore();
}

// Points the links of a cloned panel at the clone's own parts. A new link to a scene object has to
// be added here, or the clone goes on using the old one.
void WonPanel::RemapLinks(const engine::CloneMap& map) {
    map.Remap(wholePanel);
    map.Remap(leftPanel);
    map.Remap(rightPanel);
    map.Remap(btnNext);
    map.Remap(btnRestart);
    map.Remap(sprFullOverlay);
    map.Remap(fullscreenBlocker);
    map.Remap(sprCoinBig);
    map.Remap(animCoinBig);
    map.Remap(txtMedal);
    map.Remap(txtTime);
    map.Remap(txtScore);
    map.Remap(txtNext);
    map.Remap(txtAwardsTitle);
    map.Remap(awardsReceived);
    map.Remap(awardsNotReceived);
    map.Remap(txtNoAwards);
    // The list holds the addresses of the members, so Remap changes the members themselves and not
    // copies of the pointers.
    for (engine::Label** label :
         {&txtCoins, &txtHint, &txtUndo, &txtLuck, &txtSmoke, &txtShuffle, &txtDragon})
        map.Remap(*label);
    for (engine::Sprite** icon : {&sprAwardsCoins, &sprAwardsHint, &sprAwardsUndo, &sprAwardsLuck,
                                  &sprAwardsSmoke, &sprAwardsShuffle, &sprAwardsDragon})
        map.Remap(*icon);
    for (engine::ParticleSystem** effect :
         {&psAwardsCoins, &psAwardsHint, &psAwardsUndo, &psAwardsLuck, &psAwardsSmoke,
          &psAwardsShuffle, &psAwardsDragon})
        map.Remap(*effect);
    map.Remap(rateUsPanel);
    map.Remap(txtRateUs);
    map.Remap(txtLikeIt);
    for (engine::GameObject*& star : rateUsVisibleStars)
        map.Remap(star);
    map.Remap(GM);
}
