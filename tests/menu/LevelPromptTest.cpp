// The level prompt and its shop on the real menu: goal texts, prices, purchases and their
// animation, the prompt's motions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "data/IntArray.h"
#include "engine/ParticleSystem.h"

namespace {

using menutest::MenuLaunch;
using menutest::TextOf;

// The menu on the map with lesson flags and coins set, and the prompt of level 1 open.
void OpenShop(MenuLaunch& menu, std::int32_t coins, bool first = true, bool second = true,
              bool third = true) {
    // The flags and coins go in after the menu is open and before the prompt is, so the prompt
    // already sees them when it colours its prices.
    menu.Open();
    X& x = menu.x();
    x.coins = coins;
    x.firstTutorial = first;
    x.secondTutorial = second;
    x.thirdTutorial = third;
    // Marks the menu's first lesson as seen; otherwise arriving on the map would start that lesson
    // and hold the scrolling.
    x.firstTutorialMenu = true;
    menu.GoToMap();
    menu.OpenPrompt(1);
}

// The tool is the name of its object in the scene, such as "Hint", with the capital; the result is
// a path for the harness to tap.
std::string ShopPath(const char* tool) {
    return std::string("UI/LevelPrompt/Panel/Shop/") + tool;
}

// An exact colour match. A price has the open colour when the tool's lesson has been seen and the
// coins cover it, so the tests use this as "can be bought now".
bool White(const engine::Label* price) {
    return price->color == LevelPrompt::kPriceOpen;
}

// Checks both sides of the hint's price of 50: with 49 coins nothing may change, with 50 the
// purchase goes through and leaves exactly 0.
TEST(LevelPromptTest, ABuyNeedsThePriceInCoins) {
    struct Case {
        std::int32_t coins;
        bool bought;
    };
    for (const Case& c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        MenuLaunch menu;
        OpenShop(menu, c.coins);
        LevelPrompt* prompt = menu.prompt();
        EXPECT_EQ(White(prompt->toolPrices[LevelPrompt::kHint]), c.bought);
        // Counted just before the tap, so that flushes made while the menu was opening do not pass
        // for the purchase's own.
        const int flushes = menu.store.FlushCount();
        // The tap has to land in both cases: a refused purchase must show in the unchanged coins
        // and count, not in a button that could not be hit.
        ASSERT_TRUE(menu.harness().Tap(ShopPath("Hint")));
        EXPECT_EQ(menu.x().coins, c.bought ? 0 : 49);
        EXPECT_EQ(menu.x().hintCount, c.bought ? 1 : 0);
        // The block starts with a purchase and not with a refused tap, so a player short of coins
        // does not lock the shop.
        EXPECT_EQ(prompt->BUY_BLOCKED, c.bought);
        // Stored and flushed at once, before the animation.
        EXPECT_EQ(menu.store.FlushCount() > flushes, c.bought);
        menu.harness().StepSeconds(0.6f);
        EXPECT_FALSE(prompt->BUY_BLOCKED);
        EXPECT_EQ(TextOf(prompt->txtCoins), c.bought ? "0" : "49");
        EXPECT_EQ(TextOf(prompt->toolCounts[LevelPrompt::kHint]), c.bought ? "1" : "0");
        // The icon follows the number owned: sprite 29 while there is none, 23 once there is one.
        EXPECT_EQ(prompt->toolIcons[LevelPrompt::kHint]->spriteId, c.bought ? 23 : 29);
        // Neither 0 nor 49 coins pay for any tool. In the 50 coin case the hint's price was open
        // before the tap, so this also shows that prices are coloured again after a purchase.
        for (int k = 0; k < LevelPrompt::kToolCount; ++k)
            EXPECT_FALSE(White(prompt->toolPrices[k])) << k;
    }
}

TEST(LevelPromptTest, EachToolIsForSaleOnlyAfterTheGameLessonThatIntroducesIt) {
    struct Case {
        const char* name;
        bool first, second, third;
        std::vector<bool> forSale;  // shop order: hint, undo, luck, smoke, shuffle, dragon
    };
    // The first lesson opens hint, undo and luck, the second adds shuffle, the third opens smoke
    // and dragon. The row with the third alone shows that a later lesson does not bring the tools
    // of the earlier ones with it.
    const Case cases[] = {
        {"no lesson seen", false, false, false, {false, false, false, false, false, false}},
        {"the first", true, false, false, {true, true, true, false, false, false}},
        {"the second", true, true, false, {true, true, true, false, true, false}},
        {"the third only", false, false, true, {false, false, false, true, false, true}},
        {"all", true, true, true, {true, true, true, true, true, true}},
    };
    // Must stay in shop order: the same index k picks the name here, the price label, the shop
    // entry and the expected value.
    const char* tools[] = {"Hint", "Undo", "Luck", "Smoke", "Shuffle", "Dragon"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuLaunch menu;
        // 10000 coins pay for all six tools one after the other, so a closed price in this test
        // comes from a lesson and not from a lack of coins.
        OpenShop(menu, 10000, c.first, c.second, c.third);
        LevelPrompt* prompt = menu.prompt();
        std::int32_t coins = 10000;
        for (int k = 0; k < LevelPrompt::kToolCount; ++k) {
            SCOPED_TRACE(tools[k]);
            EXPECT_EQ(White(prompt->toolPrices[k]), c.forSale[k]);
            ASSERT_TRUE(menu.harness().Tap(ShopPath(tools[k])));
            // A running total: a refused tap leaves it alone, so one wrong charge shows at the
            // tool that caused it.
            if (c.forSale[k]) coins -= LevelPrompt::kShop[k].price;
            EXPECT_EQ(menu.x().coins, coins);
            // The shop entry names its counter as a pointer to a member of X, so the loop reads
            // the right field without a switch over the tools.
            EXPECT_EQ(menu.x().*LevelPrompt::kShop[k].count, c.forSale[k] ? 1 : 0);
            // Lets the purchase block run out; a tap during it would be ignored and the next tool
            // would seem not to be for sale.
            menu.harness().StepSeconds(0.6f);
        }
    }
}

TEST(LevelPromptTest, TwoTapsWithinTheAnimationBuyOneAndTheCountsAreStored) {
    MenuLaunch menu;
    OpenShop(menu, 2500);
    ASSERT_TRUE(menu.harness().Tap(ShopPath("Shuffle")));
    // 0.2 s is still inside the animation, so the second tap meets the block: one shuffle at 1000
    // coins is charged, and 2500 becomes 1500, not 500.
    menu.harness().StepSeconds(0.2f);
    ASSERT_TRUE(menu.harness().Tap(ShopPath("Shuffle")));
    EXPECT_EQ(menu.x().shuffleCount, 1);
    EXPECT_EQ(menu.x().coins, 1500);
    menu.harness().StepSeconds(0.6f);
    ASSERT_TRUE(menu.harness().Tap(ShopPath("Shuffle")));
    EXPECT_EQ(menu.x().shuffleCount, 2);
    EXPECT_EQ(menu.x().coins, 500);

    // What the store holds is what the shop shows: the app object reads it back unchanged.
    menu.x().coins = 0;
    // With both fields cleared, the 500 coins and 2 shuffles read below can come from nowhere but
    // the store.
    menu.x().shuffleCount = 0;
    menu.x().LoadTools();
    EXPECT_EQ(menu.x().coins, 500);
    EXPECT_EQ(menu.x().shuffleCount, 2);
}

TEST(LevelPromptTest, TheCoinLabelCountsDownInWholeStepsAndJumpsToTheEnd) {
    MenuLaunch menu;
    OpenShop(menu, 1050);
    LevelPrompt* prompt = menu.prompt();
    ASSERT_TRUE(menu.harness().Tap(ShopPath("Hint")));
    engine::ParticleSystem* trail = prompt->toolTrails[LevelPrompt::kHint];
    EXPECT_TRUE(trail->emissionEnabled());
    // 50 coins over 30 frames: a step of 1 at the end of each frame, from the frame of the tap
    // on, so the label stops at 1020 and then jumps to 1000.
    EXPECT_EQ(prompt->txtCoins->text, "1049");
    std::vector<std::string> seen;
    // Runs past the jump to the final amount, so that the last entries show the label staying
    // there and not counting on below 1000.
    for (int frame = 0; frame < 32; ++frame) {
        menu.harness().Step();
        seen.push_back(prompt->txtCoins->text);
    }
    EXPECT_EQ(seen[0], "1048");
    // The tap's own frame already showed 1049, so entry i holds 1048 - i while the count runs:
    // 1048 - 27 = 1021.
    EXPECT_EQ(seen[27], "1021");
    EXPECT_EQ(seen[28], "1020");
    EXPECT_EQ(seen[29], "1000");
    EXPECT_EQ(seen[31], "1000");
    EXPECT_FALSE(trail->emissionEnabled());
    // The trail circles the icon and rests where it began.
    EXPECT_EQ(trail->transform()->localPosition(), engine::Vector3(0, 0.5f, 0));
}

TEST(LevelPromptTest, TheGoalNamesTheTimeOfTheNextMedalOrTheBestTime) {
    struct Case {
        const char* name;
        OneSave save;
        const char* language;
        std::string goal;
        int medalSprite;
    };
    // Level 1's file times: bronze, silver and gold.
    const auto level = PuzzleLevelFileHandler::LoadXML(1);
    ASSERT_TRUE(level.has_value());
    // Splits seconds as the prompt shows them: 83 gives 83 / 60 = 1 whole minute and a remainder
    // of 23, so "01:23". Using the prompt's own TimeText keeps the expected texts free of a second
    // format.
    auto mmss = [](float seconds) {
        return LevelPrompt::TimeText(static_cast<int>(seconds / 60),
                                     static_cast<int>(std::fmod(seconds, 60)));
    };
    // The medal, last in OneSave, picks the goal: 0 aims at bronze, 1 at silver, 2 at gold, and 3
    // at the player's own best time, the argument before it. A 7 fits none of these, so the time
    // stays a placeholder and the coin is the one for no medal.
    const Case cases[] = {
        {"no medal", OneSave(1, 0, 0, 0), "en",
         "Clear the board in under " + mmss(level->bronzeTime) + " to win bronze", 6},
        {"bronze", OneSave(1, 10, 200, 1), "en",
         "Clear the board in under " + mmss(level->silverTime) + " to win silver", 13},
        {"silver", OneSave(1, 10, 200, 2), "en",
         "Clear the board in under " + mmss(level->goldTime) + " to win gold", 14},
        {"gold, best 83 s", OneSave(1, 10, 83, 3), "en",
         "Clear the board in under 01:23 to beat your best time", 15},
        {"gold in German", OneSave(1, 10, 83, 3), "de",
         "Entferne alle Steine in weniger als 01:23 für eine neue Bestzeit", 15},
        {"a medal out of range", OneSave(1, 10, 83, 7), "en", "Clear the board in under [xx:xx] ",
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuLaunch menu({}, c.language);
        menu.Open();
        LevelPrompt* prompt = menu.prompt();
        // Fills the prompt directly, without a tap on a level, so the medal can be set freely and
        // no levels need to be won first.
        prompt->SetLevelInformations(*level, c.save);
        EXPECT_EQ(TextOf(prompt->txtGoal), c.goal);
        EXPECT_EQ(prompt->sprCoinBig->spriteId, c.medalSprite);
        EXPECT_EQ(TextOf(prompt->txtLevelId),
                  std::string(c.language == std::string("de") ? "Level" : "Level") + " 1");
    }
}

TEST(LevelPromptTest, ThePromptDropsInPartByPartAndLeavesDownwards) {
    MenuLaunch menu;
    menu.Open();
    menu.x().firstTutorialMenu = true;
    menu.GoToMap();
    LevelPrompt* prompt = menu.prompt();
    ASSERT_FALSE(prompt->wholePanel->activeSelf());
    ASSERT_TRUE(menu.harness().Tap(menu.button(1)->gameObject()));
    EXPECT_TRUE(prompt->wholePanel->activeSelf());
    EXPECT_TRUE(prompt->fullscreenBlocker->activeSelf());
    // The panel is active from the tap on, but visible turns true later, once the drop is well
    // under way; code that asks whether the prompt is open must not go by the active state.
    EXPECT_FALSE(prompt->visible);
    menu.harness().StepSeconds(0.4f);
    EXPECT_EQ(prompt->wholePanel->transform()->localPosition().y, 0);
    // 0.75 s after the tap the goal, the shop and the coin chest stand in their places, while the
    // two buttons are given another 0.4 s.
    menu.harness().StepSeconds(0.35f);
    EXPECT_TRUE(prompt->visible);
    EXPECT_EQ(prompt->goalPanel->transform()->localPosition().x, -4);
    EXPECT_EQ(prompt->shopPanel->transform()->localPosition().x, 3.25f);
    EXPECT_EQ(prompt->shopPanel->transform()->localScale().x, 1);
    EXPECT_EQ(prompt->coinChest->transform()->localPosition().x, -8);
    menu.harness().StepSeconds(0.4f);
    EXPECT_EQ(prompt->btnPlay->transform()->localScale().x, 1);
    EXPECT_EQ(prompt->btnClose->transform()->localScale().x, 1);
    EXPECT_FALSE(prompt->fullscreenBlocker->activeSelf());
    // The dimming ends at an alpha of 200 / 255 = 0.78431374.
    EXPECT_NEAR(prompt->sprFullOverlay->color.a, 0.78431374f, 1e-5);
    EXPECT_EQ(TextOf(prompt->txtPlay), "Play");
    EXPECT_EQ(TextOf(prompt->txtToolsShop), "Shop");

    ASSERT_TRUE(menu.harness().Tap("UI/LevelPrompt/Panel/Close"));
    // The map may scroll from the tap on Close, before the panel has finished leaving.
    EXPECT_TRUE(menu.scroll()->enabled());
    menu.harness().StepSeconds(0.45f);
    EXPECT_LT(prompt->wholePanel->transform()->localPosition().y, 0);
    menu.harness().StepSeconds(0.5f);
    EXPECT_FALSE(prompt->visible);
    EXPECT_FALSE(prompt->wholePanel->activeSelf());
    // Back at its rest position, the panel can drop in from the same place the next time.
    EXPECT_EQ(prompt->wholePanel->transform()->localPosition(), LevelPrompt::kPanelRest);
    EXPECT_FALSE(prompt->sprFullOverlay->gameObject()->activeSelf());
    EXPECT_FALSE(prompt->fullscreenBlocker->activeSelf());
}

}  // namespace
