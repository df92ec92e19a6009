// The level-complete panel of the game scene, driven directly and through a won board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AM.h"
#include "engine/Animator.h"
#include "engine/AudioClipLibrary.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/UrlOpener.h"
#include "engine/headless/HeadlessAudioDevice.h"
#include "play/PlayTestSupport.h"
#include "results/WonPanel.h"

namespace {

using playtest::GameSceneFixture;
using playtest::Level;
using playtest::T;

// Raised times 75/100/165 s; every value of every tier differs, and fractions are cut off.
PuzzleLevel AwardLevel() {
    // Each amount is chosen so that a wrong tier, a missed tier or a mixed-up tool changes a
    // total. All three tiers together pay 10.9 + 100 + 1000 coins, which shows as 1110 once the
    // fraction is cut.
    PuzzleLevel level = Level({T(0, 0, 0, "B1"), T(0, 0, 2, "B1")});
    level.goldTime = 75;
    level.silverTime = 100;
    level.bronzeTime = 165;
    // The level's replay amounts are what the panel and Paid count as undo: this 1 is the single
    // undo in the first-win cases.
    level.bronzeCoins = 10.9f, level.bronzeReplay = 1, level.bronzeShuffle = 0,
    level.bronzeHint = 2, level.bronzeDragon = 0, level.bronzeSmoke = 0, level.bronzeLuck = 0;
    level.silverCoins = 100, level.silverReplay = 0, level.silverShuffle = 1, level.silverHint = 0,
    level.silverDragon = 0, level.silverSmoke = 3, level.silverLuck = 0;
    // The luck of 4.5 must arrive as 4, and only gold grants any, so luck in a result proves that
    // the gold tier was paid.
    level.goldCoins = 1000, level.goldReplay = 0, level.goldShuffle = 0, level.goldHint = 0,
    level.goldDragon = 1, level.goldSmoke = 0, level.goldLuck = 4.5f;
    // Pass amounts are set so that paying them by mistake would show: a first gold win would then
    // give 1117 coins and 9 hints in place of 1110 and 2.
    level.passCoins = 7, level.passHint = 7;
    return level;
}

// One set of amounts, used both for what a win grants and for a snapshot of the counts a player
// holds. It is filled by position, so every initialiser has to follow the member order.
struct Paid {
    int coins, undo, shuffle, hint, dragon, smoke, luck;
    // Comparing all seven members at once means an award that should be zero is checked as
    // strictly as one that should be paid.
    bool operator==(const Paid&) const = default;
};

// GoogleTest finds this through the argument's namespace and prints named amounts when a
// comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Paid& p) {
    return out << "coins " << p.coins << " undo " << p.undo << " shuffle " << p.shuffle << " hint "
               << p.hint << " dragon " << p.dragon << " smoke " << p.smoke << " luck " << p.luck;
}

// Opens boards for the panel tests and replaces the menu scene with a counter, so a test can tell
// whether the panel went back to the menu, and how often.
class WonPanelTest : public GameSceneFixture {
  protected:
    WonPanelTest() {
        harness.RegisterScene(kMenuScene, [this](engine::World&) { ++menuLoads; });
    }

    // The board of AwardLevel, open and waiting, with its panel at rest.
    WonPanel& Panel() {
        GameManager& gm = OpenFixed(AwardLevel());
        gm.GAME_RUNNING = false;
        // An ASSERT macro returns without a value, so it cannot stand in a function that returns a
        // reference.
        EXPECT_NE(gm.gameWon, nullptr);
        return *gm.gameWon;
    }
    // Takes the counts in Paid's member order, not in the order the awards are shown. Tests
    // subtract two snapshots, so the starting balance does not matter.
    Paid InX() const {
        const X& x = *X::i;
        return {x.coins,       x.undoCount,  x.shuffleCount, x.hintCount,
                x.dragonCount, x.smokeCount, x.luckCount};
    }

    static constexpr int kMenuScene = 1;
    // Goes up by one per load of the menu scene, so a test expecting 1 also fails when the menu is
    // loaded twice.
    int menuLoads = 0;
};

// A win pays every tier above the stored medal up to the one reached. With bronze stored and gold
// reached, silver and gold are paid together: 100 + 1000 coins, 1 shuffle, 3 smoke, 1 dragon and 4
// luck, with bronze's undo and hints left out.
TEST_F(WonPanelTest, EachTierIsPaidOnceWhenItsMedalIsFirstReached) {
    struct Case {
        const char* name;
        // From 0 for no medal to 3 for gold. The values -1 and 7 lie outside that range and must
        // pay nothing, even for a gold time.
        int stored;
        // Seconds. A tier's time is an exclusive limit: 74.9 is gold, 75 is silver, and 165 misses
        // bronze.
        float time;
        int medal;
        // Empty braces make every amount zero, meaning that nothing may be paid.
        Paid paid;
        const char* title;
        const char* noAwards;  // null: the awards list shows
    };
    // Put into the label before the panel is filled in, so a case can show that the text was left
    // alone rather than set to something similar.
    const char* const kUnchanged = "(unchanged)";
    // The hint names the limit of the tier after the stored medal, not after the one just reached.
    // Nothing stored gives 165 s as 02:45, bronze stored gives 100 s as 01:40 even when this win
    // earned no medal, and silver stored gives 75 s as 01:15.
    const Case cases[] = {
        {"first win in gold", 0, 10, 3, {1110, 1, 1, 2, 1, 3, 4}, "Rewards", nullptr},
        {"first win in silver", 0, 80, 2, {110, 1, 1, 2, 0, 3, 0}, "Rewards", nullptr},
        {"bronze stored, now gold", 1, 74.9f, 3, {1100, 0, 1, 0, 1, 3, 4}, "Rewards", nullptr},
        {"silver again",
         2,
         99,
         2,
         {},
         "No Rewards",
         "Finish in under 01:15 to unlock new rewards!"},
        {"gold at exactly the gold time is silver",
         2,
         75,
         2,
         {},
         "No Rewards",
         "Finish in under 01:15 to unlock new rewards!"},
        {"no medal on a first win",
         0,
         165,
         0,
         {},
         "No Rewards",
         "Finish in under 02:45 to unlock new rewards!"},
        {"no medal after bronze",
         1,
         300,
         0,
         {},
         "No Rewards",
         "Finish in under 01:40 to unlock new rewards!"},
        {"gold stored", 3, 10, 3, {}, "No Rewards", "You’ve collected every reward in this level!"},
        {"a damaged stored medal", -1, 10, 3, {}, "No Rewards", kUnchanged},
        {"a stored medal above gold", 7, 10, 3, {}, "No Rewards", kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WonPanel& panel = Panel();
        panel.txtNoAwards->SetText(kUnchanged);
        // Has to be read before SetLevelInformations, which pays the award itself; Show() is not
        // needed for the payment.
        const Paid before = InX();
        panel.SetLevelInformations(AwardLevel(), OneSave(2, 0, 0, c.stored), c.time, 1234);
        EXPECT_EQ(panel.medal, c.medal);
        const Paid paid{panel.coin,   panel.undo,  panel.shuffle, panel.hint,
                        panel.dragon, panel.smoke, panel.luck};
        EXPECT_EQ(paid, c.paid);
        const Paid after = InX();
        // The panel's own numbers and the change in the held counts are checked separately,
        // because the panel could show one amount and pay another.
        EXPECT_EQ((Paid{after.coins - before.coins, after.undo - before.undo,
                        after.shuffle - before.shuffle, after.hint - before.hint,
                        after.dragon - before.dragon, after.smoke - before.smoke,
                        after.luck - before.luck}),
                  c.paid)
            << "the app object got other amounts than the panel counts";
        EXPECT_EQ(panel.txtAwardsTitle->text, c.title);
        // Exactly one of the two lists is active in each case, including those with a damaged
        // medal.
        EXPECT_EQ(panel.awardsReceived->activeSelf(), c.noAwards == nullptr);
        EXPECT_EQ(panel.awardsNotReceived->activeSelf(), c.noAwards != nullptr);
        if (c.noAwards != nullptr) {
            EXPECT_EQ(panel.txtNoAwards->text, c.noAwards);
        }
        EXPECT_EQ(panel.txtScore->text, "Score: 1234");
        // Stored at once: leaving during the show loses nothing.
        X::i->LoadTools();
        // The counts are read again after the reload. They match only if the award had been
        // written by the time the panel was filled in.
        EXPECT_EQ(InX(), after);
    }
}

// Every text of the left plate, the caption under Next included, keeps clear of the plate's
// gold border (about a tenth of a unit in from its edge) with room to spare.
TEST_F(WonPanelTest, TheLeftPlatesTextsKeepClearOfItsBorder) {
    GameManager& gm = OpenFixed(AwardLevel());
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 2);
    WonPanel& panel = *gm.gameWon;
    // The result has to come first: the blocker is up when it arrives, so only after that does a
    // lowered blocker mean that the show has ended.
    ASSERT_TRUE(harness.StepUntil([&panel] { return panel.result.has_value(); }, 4));
    ASSERT_TRUE(harness.StepUntil([&panel] { return !panel.fullscreenBlocker->activeSelf(); }, 4));
    // The corners below are measured in world space, so the panel must be at rest; a scale still
    // growing could make a text seem to fit.
    ASSERT_EQ(panel.btnNext->transform()->localScale().y, 1) << "the buttons are in";
    const engine::Transform* background = panel.leftPanel->transform()->Find("Background");
    ASSERT_NE(background, nullptr);
    const auto* plate = background->gameObject()->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(plate, nullptr);
    const engine::Vector3 at = background->position(), scale = background->lossyScale();
    // Dividing by 200 gives half the size in world units: a dimension of 600 at scale 1 reaches 3
    // units to each side of the plate's position.
    const float halfW = plate->dimensions.x / 200 * scale.x;
    const float halfH = plate->dimensions.y / 200 * scale.y;
    // With the border about 0.1 in from the edge, 0.3 leaves some 0.2 units between it and the
    // text.
    constexpr float kClear = 0.3f;
    for (const engine::Label* label :
         {panel.txtMedal, panel.txtTime, panel.txtScore, panel.txtNext}) {
        ASSERT_NE(label, nullptr);
        const engine::Rect b = label->box();
        const engine::Matrix4x4 m = label->transform()->localToWorldMatrix();
        // The label's box is in its own space, so both corners go through its matrix before they
        // are compared with the plate's world edges.
        const engine::Vector3 low = m.MultiplyPoint3x4({b.x, b.y, 0});
        const engine::Vector3 high = m.MultiplyPoint3x4({b.x + b.width, b.y + b.height, 0});
        const std::string name = label->gameObject()->name();
        EXPECT_GE(low.y, at.y - halfH + kClear) << name << " runs into the bottom border";
        // The sides get a hundredth of a unit of slack for rounding; the bottom edge gets none.
        EXPECT_GE(low.x, at.x - halfW + kClear - 0.01f) << name;
        EXPECT_LE(high.x, at.x + halfW - kClear + 0.01f) << name;
    }
}

TEST_F(WonPanelTest, TheTimeShowsMinutesAndSecondsOfTheWin) {
    WonPanel& panel = Panel();
    panel.SetLevelInformations(AwardLevel(), OneSave(2, 0, 0, 0), 125.7f, 0);
    // 125.7 s is 2 minutes and 5.7 seconds, and the fraction is cut, not rounded to 06.
    EXPECT_EQ(panel.txtTime->text, "Time: 02:05");
    EXPECT_EQ(WonPanel::TimeText(59.99f), "00:59");
    // Minutes run on past 59 instead of turning into hours: 6000 / 60 = 100.
    EXPECT_EQ(WonPanel::TimeText(6000), "100:00");
}

// The label's text after each end of frame, from the start of the count.
std::vector<std::string> Count(engine::SceneHarness& harness, WonPanel& panel, int from, int to,
                               float seconds) {
    std::vector<std::string> seen;
    panel.StartRoutine(panel.CountText(panel.txtCoins, from, to, seconds));
    // Read before any frame has passed, so seen[k] is the text after frame k and seen[0] shows
    // what the routine sets as it starts.
    seen.push_back(panel.txtCoins->text);
    // Half a second takes 30 counting frames and the award lands on the 31st; the frames left over
    // show that the text then stays put.
    for (int frame = 0; frame < 40; ++frame) {
        harness.Step();
        seen.push_back(panel.txtCoins->text);
    }
    return seen;
}

TEST_F(WonPanelTest, TheCountUpStepsEachFrameAndLandsOnTheAward) {
    WonPanel& panel = Panel();
    {
        SCOPED_TRACE("an award smaller than the frames stays at +0 until the last");
        // The step is a whole number: 25 over 30 frames gives 0, so only the final frame changes
        // the text.
        const std::vector<std::string> seen = Count(harness, panel, 0, 25, 0.5f);
        for (std::size_t k = 0; k <= 30; ++k)
            EXPECT_EQ(seen[k], "+0") << "after frame " << k;
        EXPECT_EQ(seen[31], "+25");
        EXPECT_EQ(seen.back(), "+25");
    }
    {
        SCOPED_TRACE("100 in 30 frames counts by 3 and then shows the whole award");
        const std::vector<std::string> seen = Count(harness, panel, 0, 100, 0.5f);
        EXPECT_EQ(seen[0], "+0");
        EXPECT_EQ(seen[1], "+3");
        EXPECT_EQ(seen[2], "+6");
        // 100 / 30 is cut to 3, so thirty steps reach 90, and the last frame makes up the missing
        // 10.
        EXPECT_EQ(seen[30], "+90");
        EXPECT_EQ(seen[31], "+100");
    }
    {
        SCOPED_TRACE("no time to count shows the award at once");
        const std::vector<std::string> seen = Count(harness, panel, 0, 40, 0);
        // With a duration of 0 the award is there at once, before the first frame.
        EXPECT_EQ(seen[0], "+40");
        EXPECT_EQ(seen.back(), "+40");
    }
}

// The sound device outlives the scenes: the audio manager stays to their end.
struct SoundDevice {
    // As the first base of WonPanelSoundTest, this struct is built before the scene fixture and
    // destroyed after it. Plain members of that fixture would be destroyed first, while the scenes
    // were still alive.
    engine::HeadlessAudioDevice device;
    engine::AudioClipLibrary library;
};

// Ids of the one-shot sounds the device played, by the audio manager's clip names.
class WonPanelSoundTest : protected SoundDevice, public WonPanelTest {
  protected:
    WonPanelSoundTest() {
        const AM names;
        for (const std::string& id : names.sounds) {
            // Silence is enough here, but each id needs a clip of its own, because Played() tells
            // sounds apart by comparing clips.
            const std::vector<float> samples(100, 0.0f);
            library.Add(id, device.CreateClip(samples, 1000, 1));
        }
        library.Add(names.buttonSound, device.CreateClip(std::vector<float>(100, 0.0f), 1000, 1));
        for (const std::string& id :
             {names.musicMenu, names.music1, names.music2, names.musicResult})
            library.Add(id, device.CreateClip(std::vector<float>(100, 0.0f), 1000, 1));
        AM::AddTo(*harness.world().CreateGameObject("AM"), device, library);
        harness.Step();
    }
    // The sounds from the `from`-th one-shot on.
    std::vector<std::string> Played(std::size_t from) const {
        std::vector<std::string> ids;
        const AM names;
        // Starting at `from` leaves out whatever played earlier, and the order of play is kept. A
        // shot whose clip matches no id in names.sounds adds nothing to the list.
        for (std::size_t k = from; k < device.OneShots().size(); ++k) {
            const auto& shot = device.OneShots()[k];
            for (const std::string& id : names.sounds) {
                if (library.Find(id) == shot.clip) ids.push_back(id);
            }
        }
        return ids;
    }
};

TEST_F(WonPanelSoundTest, AwardsCountOneByOneWithTheirIconsParticlesAndSounds) {
    WonPanel& panel = Panel();
    // Bronze stored, now gold: coins 1100, shuffle 1, smoke 3, dragon 1, luck 4; no hint or undo.
    panel.SetLevelInformations(AwardLevel(), OneSave(2, 0, 0, 1), 10, 500);
    // Counted just before Show(), so the list compared at the end holds only the sounds of the
    // show.
    const std::size_t before = device.OneShots().size();
    for (int k = 0; k < WonPanel::kAwardCount; ++k) {
        // Listed in the order of kIconAtRest, which the loop index also reads; a change to one
        // order must be made in the other.
        const engine::Sprite* icons[] = {
            panel.sprAwardsCoins, panel.sprAwardsHint,    panel.sprAwardsUndo,  panel.sprAwardsLuck,
            panel.sprAwardsSmoke, panel.sprAwardsShuffle, panel.sprAwardsDragon};
        EXPECT_EQ(icons[k]->spriteId, WonPanel::kIconAtRest[static_cast<std::size_t>(k)]);
    }
    panel.Show();
    harness.StepSeconds(8);
    EXPECT_EQ(panel.wholePanel->transform()->localPosition().y, 0);
    EXPECT_FALSE(panel.fullscreenBlocker->activeSelf());
    EXPECT_EQ(panel.txtCoins->text, "+1100");
    EXPECT_EQ(panel.txtLuck->text, "+4");
    EXPECT_EQ(panel.txtSmoke->text, "+3");
    EXPECT_EQ(panel.txtShuffle->text, "+1");
    EXPECT_EQ(panel.txtDragon->text, "+1");
    EXPECT_EQ(panel.txtHint->text, "+0");
    EXPECT_EQ(panel.txtUndo->text, "+0");
    // A paid award swaps its icon for another sprite, coins going from 47 to 46, while the hint
    // and undo icons keep the sprite they had at rest.
    EXPECT_EQ(panel.sprAwardsCoins->spriteId, 46);
    EXPECT_EQ(panel.sprAwardsLuck->spriteId, 25);
    EXPECT_EQ(panel.sprAwardsSmoke->spriteId, 55);
    EXPECT_EQ(panel.sprAwardsShuffle->spriteId, 21);
    EXPECT_EQ(panel.sprAwardsDragon->spriteId, 54);
    EXPECT_EQ(panel.sprAwardsHint->spriteId, 29) << "an award of 0 is skipped";
    EXPECT_EQ(panel.sprAwardsUndo->spriteId, 26);
    // The tool sounds count the tools shown, so the first tool shown plays the first sound.
    const std::vector<std::string> expected{"sounds/medal_gold",          "sounds/award_coins",
                                            "sounds/award_coin_particle", "sounds/award_tool_1",
                                            "sounds/award_tool_2",        "sounds/award_tool_3",
                                            "sounds/award_tool_4"};
    // Luck, smoke, shuffle and dragon are the four tools granted, so the numbers stop at 4. Hint
    // and undo are worth 0 and use up no number. The whole list is compared, so an extra or
    // repeated sound fails too.
    EXPECT_EQ(Played(before), expected);
}

TEST_F(WonPanelSoundTest, NothingGrantedLeavesTheAwardsStillAndTheButtonsWaiting) {
    WonPanel& panel = Panel();
    // 200 s is past the bronze limit of 165, so this win earns no medal, and the stored gold
    // leaves nothing to pay.
    panel.SetLevelInformations(AwardLevel(), OneSave(2, 0, 0, 3), 200, 500);
    const std::size_t before = device.OneShots().size();
    panel.Show();
    harness.StepSeconds(5);
    // The buttons must still come in and the blocker must lift, or a player without awards could
    // not leave the panel.
    EXPECT_EQ(panel.btnNext->transform()->localScale().x, 1);
    EXPECT_FALSE(panel.fullscreenBlocker->activeSelf());
    EXPECT_EQ(panel.sprAwardsCoins->spriteId, 47);
    EXPECT_TRUE(Played(before).empty()) << "no medal, no awards: no sound";
    EXPECT_EQ(panel.animCoinBig->currentClip(), "nomedals");
}

TEST_F(WonPanelTest, AWonBoardHandsTheResultToThePanelWhichComesIn) {
    GameManager& gm = OpenFixed(AwardLevel());
    Tap(gm, 0, 0, 0);
    Tap(gm, 0, 0, 2);
    ASSERT_TRUE(harness.StepUntil([&gm] { return gm.gameWon->result.has_value(); }, 4));
    EXPECT_EQ(gm.gameWon->medal, 3);
    // Two quick taps win well inside 75 s, so all three tiers are paid on top of the starting
    // coins: 10 + 100 + 1000.
    EXPECT_EQ(app().coins, X::kStartCoins + 1110);
    EXPECT_EQ(app().GetSave().levels[2].medal, 3);
    EXPECT_TRUE(gm.gameWon->fullscreenBlocker->activeSelf()) << "taps wait while it moves";
    ASSERT_TRUE(
        harness.StepUntil([&gm] { return !gm.gameWon->fullscreenBlocker->activeSelf(); }, 4));
    EXPECT_EQ(gm.gameWon->txtMedal->color.a, 1);
    EXPECT_EQ(gm.gameWon->sprCoinBig->transform()->localScale().x, 1);
    EXPECT_EQ(gm.gameWon->rightPanel->transform()->localPosition().x, 2);
    EXPECT_EQ(gm.gameWon->animCoinBig->currentClip(), "gold");
}

// The rate-us prompt: offered where a store exists.
class RateUsTest : public WonPanelTest {
  protected:
    // Plays the panel through to the rate-us prompt: fill it in, let the show finish, press Next,
    // then give the prompt a second to arrive.
    WonPanel& Prompt() {
        WonPanel& panel = Panel();
        // Pressing Next uses this flag up, so it has to be set again each time the prompt is
        // wanted.
        app().showRateUs = true;
        panel.SetLevelInformations(AwardLevel(), OneSave(2, 0, 0, 0), 10, 500);
        panel.Show();
        harness.StepSeconds(5);
        panel.GM->OnNextClicked();
        harness.StepSeconds(1);
        return panel;
    }
    static bool Lit(const WonPanel& panel, int k) {
        const engine::GameObject* star = panel.rateUsVisibleStars[static_cast<std::size_t>(k)];
        return star->activeSelf() && star->transform()->localScale().x > 0.99f;
    }
    // Star objects are numbered from 1 but rateUsVisibleStars from 0, so tapping Star(n) lights
    // the entries 0 to n - 1.
    engine::GameObject* Star(int n) {
        return harness.Find("HUD/WonPanel/RateUsPanel/Star" + std::to_string(n));
    }
};

TEST_F(RateUsTest, TheNextButtonBringsThePromptInWhenItIsDue) {
    WonPanel& panel = Prompt();
    EXPECT_TRUE(panel.GM->RATE_US_VISIBLE);
    EXPECT_FALSE(app().showRateUs);
    EXPECT_EQ(panel.rateUsPanel->transform()->localPosition().y, 0);
    // The plates have moved down out of the way while the prompt stands at 0, so the two are not
    // shown over each other.
    EXPECT_EQ(panel.wholePanel->transform()->localPosition().y, -14);
    EXPECT_FALSE(panel.fullscreenBlocker->activeSelf());
    EXPECT_EQ(panel.txtRateUs->text, "Rate Us");
    EXPECT_EQ(menuLoads, 0);
}

TEST_F(RateUsTest, StarsLightOneByOneInEightTenthsOfASecondThenTheStoreOpens) {
    for (int n : {1, 5}) {
        SCOPED_TRACE(std::to_string(n) + " stars");
        WonPanel& panel = Prompt();
        // The first pass leaves this set; without the reset, the check that the store has not
        // opened yet would fail on the second pass.
        app().inShop = false;
        const std::size_t linksBefore = harness.loop().openedUrls().size();
        ASSERT_TRUE(harness.Tap(Star(n)));
        EXPECT_TRUE(app().rated);
        // Here `store` is the saved data, not the app store. The value is read before any star has
        // had time to light.
        EXPECT_EQ(store.GetInt("rated", 0), 1) << "stored as the star is tapped";
        // Each star waits d * k (d = 0.8 / n) before it grows; the last ends at 0.8 s.
        const float d = 0.8f / static_cast<float>(n);
        const engine::Transform* last =
            panel.rateUsVisibleStars[static_cast<std::size_t>(n - 1)]->transform();
        // For five stars d is 0.16 s and the last star starts at 0.64 s; this stops at 0.59 s,
        // with the first star long since grown.
        harness.StepSeconds(d * static_cast<float>(n - 1) - 0.05f);
        if (n > 1) {
            EXPECT_EQ(last->localScale().x, 0) << "the last star lit before its turn";
            EXPECT_GT(panel.rateUsVisibleStars[0]->transform()->localScale().x, 0.99f);
        }
        // For five stars this brings the clock to 0.70 s, a tenth of a second before the last star
        // is full.
        harness.StepSeconds(0.05f + d - 0.1f);
        EXPECT_FALSE(app().inShop) << "the store opened before the stars were lit";
        // Now at 0.90 s for five stars, just past the end at 0.8 s, so the stars are full and the
        // link has been opened.
        harness.StepSeconds(0.2f);
        for (int k = 0; k < WonPanel::kStarCount; ++k)
            EXPECT_EQ(panel.rateUsVisibleStars[static_cast<std::size_t>(k)]->activeSelf(), k < n);
        EXPECT_EQ(last->localScale().x, 1);
        EXPECT_TRUE(app().inShop);
        EXPECT_EQ(store.GetInt("inShop", 0), 1);
        // The list of links keeps growing over both passes, so the check is for one more than
        // before the tap.
        ASSERT_EQ(harness.loop().openedUrls().size(), linksBefore + 1);
        EXPECT_EQ(harness.loop().openedUrls().back(), "market://details?id=org.example.mahjong");
        EXPECT_TRUE(panel.fullscreenBlocker->activeSelf()) << "input waits for the store visit";
        EXPECT_EQ(menuLoads, 0);
    }
}

TEST_F(RateUsTest, ComingBackFromTheStoreReturnsToTheMenuOnce) {
    WonPanel& panel = Prompt();
    ASSERT_TRUE(harness.Tap(Star(4)));
    harness.StepSeconds(1.5f);
    // Coming back means something only once the store visit has begun, so the test stops here if
    // it has not.
    ASSERT_TRUE(panel.WAS_IN_SHOP);
    // Leaving and returning each arrive as two events, focus and pause. Both returning events are
    // sent, and together they may load the menu only once.
    harness.LoseFocus();
    harness.Pause();
    harness.GainFocus();
    harness.Resume();
    harness.StepSeconds(1);
    EXPECT_EQ(menuLoads, 1);
}

TEST_F(RateUsTest, AStoreLinkThatCannotBeOpenedGoesOnToTheMenu) {
    WonPanel& panel = Prompt();
    // The launcher is static and stays in place until it is replaced, which is why an accepting
    // one is set again after the wait.
    engine::UrlOpener::SetLauncher([](const std::vector<std::string>&) { return false; });
    ASSERT_TRUE(harness.Tap(Star(2)));
    harness.StepSeconds(1.5f);
    engine::UrlOpener::SetLauncher(
        [](const std::vector<std::string>&) { return true; });  // no real program from tests
    EXPECT_EQ(menuLoads, 1) << "the player would wait behind the blocker for a return";
    EXPECT_FALSE(app().inShop) << "the store page was never shown";
    // A link that fails does not undo the rating: it was recorded when the star was tapped.
    EXPECT_TRUE(app().rated);
    (void)panel;
}

TEST_F(RateUsTest, AButtonThatIsNoStarLightsNothing) {
    WonPanel& panel = Prompt();
    // The panel object itself is passed in place of a star, so no star matches and no store visit
    // may follow.
    panel.ClickedStars(panel.rateUsPanel);
    harness.StepSeconds(1.5f);
    for (engine::GameObject* star : panel.rateUsVisibleStars)
        EXPECT_FALSE(star->activeSelf());
    EXPECT_FALSE(panel.WAS_IN_SHOP);
    // The rating is recorded even though no star was matched.
    EXPECT_TRUE(app().rated);
}

TEST_F(RateUsTest, TheCloseButtonReturnsToTheMenuAtOnce) {
    Prompt();
    ASSERT_TRUE(harness.Tap("HUD/WonPanel/RateUsPanel/btnClose"));
    // Much shorter than the 0.8 s the stars take, so closing cannot be waiting for their
    // animation.
    harness.StepSeconds(0.2f);
    EXPECT_EQ(menuLoads, 1);
}

}  // namespace
