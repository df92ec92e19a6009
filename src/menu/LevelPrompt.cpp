/*
 * Runs the panel that appears before a level: it states the next goal and sells tools for coins.
 * Opening is a chain in which each step starts the next: Show drops the whole panel in, ShowParts
 * spreads the goal, shop and chest, and ShowButtons grows the buttons and lifts the input blocker.
 * Hide and HideWhole run the way back and end in ResetStuff, which restores the resting state. A
 * purchase changes the stored amounts first and animates afterwards, with BUY_BLOCKED refusing
 * another one meanwhile.
 */
#include "menu/LevelPrompt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "audio/AM.h"
#include "board/PuzzleLevel.h"
#include "data/OneSave.h"
#include "data/X.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "menu/MenuCalls.h"

// Rows are looked up by Tool value, and the icon, trail, count and price arrays share that index,
// so the order here must follow the enum. It is not the order of the tool ids in GameManager,
// where undo is 0. The lesson and count entries are pointers to members of X, which lets one piece
// of code serve all six tools.
const std::array<LevelPrompt::ShopItem, LevelPrompt::kToolCount> LevelPrompt::kShop{{
    {"Hint", 50, &X::firstTutorial, &X::hintCount, 29, 23},
    {"Undo", 100, &X::firstTutorial, &X::undoCount, 26, 20},
    {"Luck", 150, &X::firstTutorial, &X::luckCount, 31, 25},
    {"Smoke", 500, &X::thirdTutorial, &X::smokeCount, 56, 55},
    {"Shuffle", 1000, &X::secondTutorial, &X::shuffleCount, 27, 21},
    {"Dragon", 1500, &X::thirdTutorial, &X::dragonCount, 30, 54},
}};

namespace {

using menu::GetText;
using menu::PlayButtonSound;

}  // namespace

void LevelPrompt::Start() {
    if (startHidden) ResetStuff();
}

void LevelPrompt::RemapLinks(const engine::CloneMap& map) {
    // The list holds the addresses of the members, so that Remap changes the members themselves
    // and not copies of the pointers.
    for (engine::GameObject** link :
         {&wholePanel, &goalPanel, &shopPanel, &coinChest, &btnPlay, &btnClose, &fullscreenBlocker})
        map.Remap(*link);
    map.Remap(sprFullOverlay);
    map.Remap(sprCoinBig);
    for (engine::Label** link :
         {&txtLevelId, &txtGoalTitle, &txtGoal, &txtCoins, &txtToolsShop, &txtPlay})
        map.Remap(*link);
    for (int k = 0; k < kToolCount; ++k) {
        map.Remap(toolIcons[k]);
        map.Remap(toolTrails[k]);
        map.Remap(toolCounts[k]);
        map.Remap(toolPrices[k]);
    }
}

// Pads both parts to two digits: 1 and 35 give "01:35". Seconds are not carried into minutes, so
// callers split the time first.
std::string LevelPrompt::TimeText(int minutes, int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

// A tool is for sale only when its tutorial flag is set and the coins cover the price; coins equal
// to the price are enough.
bool LevelPrompt::CanBuy(const X& x, Tool tool) {
    const ShopItem& item = kShop[tool];
    return x.*item.lesson && x.coins >= item.price;
}

// The prompt at rest, above the screen. Its panel is also switched off there, so that a window
// taller than the prompt's resting height does not show it.
void LevelPrompt::ResetStuff() {
    visible = false;
    if (wholePanel) {
        wholePanel->transform()->SetLocalPosition(kPanelRest);
        wholePanel->SetActive(false);
    }
    if (goalPanel) goalPanel->transform()->SetLocalPosition(places.goalRest);
    if (shopPanel) {
        shopPanel->transform()->SetLocalPosition(places.shopRest);
        shopPanel->transform()->SetLocalScale({kShopRestScaleX, 1, 1});
    }
    if (coinChest) coinChest->transform()->SetLocalPosition(places.chestRest);
    for (engine::GameObject* button : {btnPlay, btnClose}) {
        if (button) button->transform()->SetLocalScale({0, 0, 0});
    }
    if (sprFullOverlay) {
        sprFullOverlay->gameObject()->SetActive(false);
        sprFullOverlay->color = kOverlayRest;
    }
}

// Builds the goal sentence from the level's time limits and the player's record. The stored medal
// picks the row: 0 to 2 aim at the next medal and 3 shows the player's own time. A medal value
// outside 0 to 3 leaves the sentence without a time and the big coin as it was.
void LevelPrompt::SetLevelInformations(const PuzzleLevel& level, const OneSave& save) {
    if (txtLevelId) txtLevelId->text = GetText("LEVEL") + " " + std::to_string(save.levelID);
    if (txtGoalTitle) txtGoalTitle->text = GetText("GOAL");
    std::string goal =
        GetText(level.gameModes == GameMode::FIND ? "GOAL_FIND" : "GOAL_CLASSIC") + " ";

    struct Row {
        float time;
        const char* suffix;
    };
    const int m = save.medal;
    if (m >= 0 && m <= 3) {
        const Row rows[] = {{level.bronzeTime, "GOAL_BRONZE"},
                            {level.silverTime, "GOAL_SILVER"},
                            {level.goldTime, "GOAL_GOLD"},
                            {static_cast<float>(save.levelTime), "GOAL_BEST"}};
        std::string time;
        if (m < 3) {
            const float seconds = rows[m].time;
            // The limits are floats, hence fmod: 95 seconds give 1 minute and 35 seconds, and
            // fractions are cut off.
            time =
                TimeText(static_cast<int>(seconds / 60), static_cast<int>(std::fmod(seconds, 60)));
        } else {
            time = TimeText(save.levelTime / 60, save.levelTime % 60);
        }
        const std::string suffix = GetText(rows[m].suffix);
        // Only the first placeholder is replaced. The time goes inside the sentence where the
        // translation wants it, while the suffix goes to the end.
        const std::size_t at = goal.find(kPlaceholder);
        if (at != std::string::npos) {
            goal.replace(at, std::string_view(kPlaceholder).size(), time);
            // The text came with a space after it already; one space goes before the suffix.
            while (!goal.empty() && goal.back() == ' ')
                goal.pop_back();
            goal += " " + suffix;
        } else {
            goal += time + " " + suffix;
        }
        if (sprCoinBig) sprCoinBig->SetSprite(kGoalSprites[static_cast<std::size_t>(m)]);
    }
    if (txtGoal) txtGoal->text = goal;
    UpdateNonlevelInformations(true);
}

// Refreshes the texts that do not depend on the level. EndPurchase passes false so that the coin
// label is left to CountText, which may still be counting it down.
void LevelPrompt::UpdateNonlevelInformations(bool updateCoins) {
    if (!X::i) return;
    const X& x = *X::i;
    if (updateCoins && txtCoins) txtCoins->text = std::to_string(x.coins);
    if (txtToolsShop) txtToolsShop->text = GetText("SHOP");
    if (txtPlay) txtPlay->text = GetText("PLAY");
    for (int k = 0; k < kToolCount; ++k) {
        const ShopItem& item = kShop[k];
        const std::int32_t count = x.*item.count;
        if (toolCounts[k]) toolCounts[k]->text = std::to_string(count);
        if (toolIcons[k]) toolIcons[k]->SetSprite(count > 0 ? item.spriteOwned : item.spriteNone);
        if (toolPrices[k])
            toolPrices[k]->color = CanBuy(x, static_cast<Tool>(k)) ? kPriceOpen : kPriceClosed;
    }
}

void LevelPrompt::Show() {
    // The blocker stays up through the whole opening and is lifted only when the play button has
    // finished growing.
    if (fullscreenBlocker) fullscreenBlocker->SetActive(true);
    gameObject()->SetActive(true);
    if (wholePanel) wholePanel->SetActive(true);
    if (sprFullOverlay) {
        sprFullOverlay->color = kOverlayShown;
        sprFullOverlay->gameObject()->SetActive(true);
        engine::DOFade(*sprFullOverlay, kOverlayAlpha, 0.4f);
    }
    if (wholePanel) {
        // The later steps hang on this tween's completion, so the parts start to spread only once
        // the panel has landed.
        engine::DOLocalMoveY(*wholePanel->transform(), 0, 0.35f)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([this] { ShowParts(); });
    }
}

void LevelPrompt::ShowParts() {
    if (!goalPanel || !shopPanel || !coinChest) return;
    engine::DOLocalMove(*goalPanel->transform(), places.goalShown, 0.3f);
    engine::DOScaleX(*shopPanel->transform(), 1, 0.15f).SetDelay(0.05f);
    engine::DOLocalMove(*coinChest->transform(), places.chestShown, 0.3f);
    engine::DOLocalMove(*shopPanel->transform(), places.shopShown, 0.3f).OnComplete([this] {
        ShowButtons();
    });
}

void LevelPrompt::ShowButtons() {
    // Set once the parts are in place, though the buttons are still growing; from here on
    // PlaceParts may position the parts again.
    visible = true;
    if (!btnPlay || !btnClose) return;
    engine::DOScale(*btnClose->transform(), 1, 0.2f).SetEase(engine::Ease::OutBack);
    engine::DOScale(*btnPlay->transform(), 1, 0.2f)
        .SetDelay(0.15f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this] {
            if (fullscreenBlocker) fullscreenBlocker->SetActive(false);
        });
}

void LevelPrompt::Hide() {
    if (fullscreenBlocker) fullscreenBlocker->SetActive(true);
    PlayButtonSound();
    if (!btnPlay || !btnClose || !goalPanel || !shopPanel || !coinChest) return;
    engine::DOScale(*btnClose->transform(), 0, 0.2f);
    engine::DOScale(*btnPlay->transform(), 0, 0.2f).SetDelay(0.1f);
    engine::DOLocalMove(*coinChest->transform(), places.chestRest, 0.4f);
    engine::DOLocalMove(*goalPanel->transform(), places.goalRest, 0.3f);
    engine::DOScaleX(*shopPanel->transform(), kShopRestScaleX, 0.15f).SetDelay(0.05f);
    // Of the moves started here, this one carries the chain on. The chest takes 0.4 seconds
    // against 0.3 here, so it is still moving when the whole panel starts to leave.
    engine::DOLocalMove(*shopPanel->transform(), places.shopRest, 0.3f).OnComplete([this] {
        HideWhole();
    });
}

// Puts the parts at their resting or shown places without animation. While the opening is under
// way the panel is active but not yet visible; the call then moves nothing and returns false, so
// that it does not disturb the running tweens.
bool LevelPrompt::PlaceParts() {
    const bool atRest = wholePanel == nullptr || !wholePanel->activeSelf();
    if (!atRest && !visible) return false;
    const std::pair<engine::GameObject*, engine::Vector3> parts[] = {
        {goalPanel, atRest ? places.goalRest : places.goalShown},
        {shopPanel, atRest ? places.shopRest : places.shopShown},
        {coinChest, atRest ? places.chestRest : places.chestShown}};
    for (const auto& [part, at] : parts) {
        if (part) part->transform()->SetLocalPosition(at);
    }
    return true;
}

void LevelPrompt::HideWhole() {
    if (wholePanel) engine::DOLocalMoveY(*wholePanel->transform(), kPanelLeaveY, 0.35f);
    // Runs after the overlay's fade of 0.4 seconds, which outlasts the panel's slide of 0.35, so
    // ResetStuff does not cut the slide short.
    auto done = [this] {
        if (fullscreenBlocker) fullscreenBlocker->SetActive(false);
        ResetStuff();
    };
    if (sprFullOverlay) {
        engine::DOFade(*sprFullOverlay, 0, 0.4f).OnComplete(done);
    } else {
        done();
    }
}

void LevelPrompt::Buy(Tool tool) {
    const ShopItem& item = kShop[tool];
    // Repeats the conditions of CanBuy, since the price colour alone does not stop a press, and
    // also refuses while an earlier purchase is running.
    if (BUY_BLOCKED || !X::i || X::i->coins < item.price || !(X::i->*item.lesson)) return;
    X& x = *X::i;
    PlayButtonSound();
    x.coins -= item.price;
    x.*item.count += 1;
    x.SaveTools();

    // The price is already deducted, so the starting value is rebuilt by adding it back: with 300
    // coins and a price of 100 the label runs from 300 to 200.
    StartRoutine(CountText(txtCoins, x.coins + item.price, x.coins, kCountSeconds));
    engine::ParticleSystem* trail = toolTrails[tool];
    if (trail) {
        // The trail plays only while a purchase runs, so the prompt at rest lets the program idle.
        trail->SetEmissionEnabled(true);
        if (!trail->isPlaying()) trail->Play();
    }
    BUY_BLOCKED = true;
    if (engine::Sprite* icon = toolIcons[tool]) {
        engine::DOPunchScale(*icon->transform(), {0.05f, 0.05f, 0.05f}, 0.35f, 10, 1)
            .SetDelay(0.4f);
    }
    // The end of the trail's path normally finishes the purchase. Without a trail nothing would
    // call EndPurchase later, so it is called at once.
    if (!trail) {
        EndPurchase(tool);
        return;
    }
    // The last point equals the first, so the trail closes its loop around the icon and ends where
    // it began.
    const std::vector<engine::Vector3> circle = {
        {0, 0.5f, 0}, {0.5f, 0, 0}, {0, -0.5f, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}};
    engine::DOLocalPath(*trail->transform(), circle, kTrailSeconds,
                        {engine::PathType::CatmullRom, 10})
        .OnComplete([this, tool] { EndPurchase(tool); });
}

// Stops the trail and only now shows the new tool count, although the stored count went up when
// the purchase began. The refresh that follows also recolours the prices, since fewer coins may
// put other tools out of reach.
void LevelPrompt::EndPurchase(Tool tool) {
    if (engine::ParticleSystem* trail = toolTrails[tool]) {
        trail->SetEmissionEnabled(false);
        trail->Stop();
    }
    if (engine::Label* count = toolCounts[tool]) {
        engine::DOPunchScale(*count->transform(), {0.4f, 0.4f, 0.4f}, 0.2f, 10, 1);
        if (X::i) count->text = std::to_string(X::i->*kShop[tool].count);
    }
    UpdateNonlevelInformations(false);
    BUY_BLOCKED = false;
}

// Counts the label down by one whole step per frame and then writes the exact final value. From
// 300 to 200 in 30 frames the step is -(100 / 30) = -3, so the label reaches 210 before the last
// write sets 200. With a difference smaller than the frame count the step is 0, and the label
// changes only at the end. The step is never positive, so this suits falling amounts.
engine::Routine LevelPrompt::CountText(engine::Label* label, int oldValue, int finalValue,
                                       float time) {
    BUY_BLOCKED = true;
    int frames =
        static_cast<int>(std::ceil(time * static_cast<float>(world()->time().targetFrameRate())));
    // A target frame rate of zero or below gives no usable frame count, so 60 frames per second
    // are assumed: half a second becomes 30 frames.
    if (frames <= 0) frames = static_cast<int>(time * 60);
    float current = static_cast<float>(oldValue);
    const int step = frames > 0 ? -(std::abs(oldValue - finalValue) / frames) : 0;
    int counted = 0;
    for (;;) {
        co_await engine::wait::end_of_frame();
        if (counted >= frames) {
            if (label) label->text = std::to_string(finalValue);
            BUY_BLOCKED = false;
            co_return;
        }
        current += static_cast<float>(step);
        if (label) label->text = std::to_string(std::lround(current));
        ++counted;
    }
}
