// The bonus window, the clock label and the pause goal of a controller on its own.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Label.h"
#include "engine/World.h"
#include "play/GameManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A controller whose scene has no level: it starts, finds none chosen and waits; the test
// sets the flags it needs.
class ScoreClockTest : public ::testing::Test {
  protected:
    // The static selectedLevel and the label are both set before the first step, in which the
    // controller starts.
    ScoreClockTest() {
        GameManager::selectedLevel = -1;
        engine::GameObject* o = world.CreateGameObject("Managers");
        gm = o->AddComponent<GameManager>();
        clock = world.CreateGameObject("Clock")->AddComponent<engine::Label>();
        gm->txtTime = clock;
        world.Step(kFrame);
    }
    // The static outlives the fixture, so it is put back for the tests that follow.
    ~ScoreClockTest() override { GameManager::selectedLevel = 14; }

    void Run(float seconds) {
        // Rounded, not truncated: a quotient a hair under a whole number would lose a frame. 0.95
        // s gives 57 frames.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    // Asking for the bonus also raises the stake by 200 and reopens the five-second window, so
    // each call changes what the next one returns.
    float Move() { return gm->GetBonusScore() + 100; }

    engine::World world;
    GameManager* gm = nullptr;
    engine::Label* clock = nullptr;
};

// After 4.5 s half a second is left, which counts as one: stakes of 200, 400, 600 and 800 pay a
// fifth, so 40, 80, 120 and 160 come on top of 100.
TEST_F(ScoreClockTest, MovesEveryFourAndAHalfSecondsEarnTheStakeOnceOverFive) {
    gm->GAME_RUNNING = true;
    const float expected[] = {100, 140, 180, 220, 260};
    for (float points : expected) {
        EXPECT_FLOAT_EQ(Move(), points);
        Run(4.5f);
    }
}

TEST_F(ScoreClockTest, TheWindowClosesAfterFiveRunningSecondsButNotWhilePaused) {
    gm->GAME_RUNNING = true;
    Move();
    Run(2);
    gm->GAME_RUNNING = false;
    Run(30);
    gm->GAME_RUNNING = true;
    EXPECT_FLOAT_EQ(Move(), 100 + 200 * 3 / 5.0f);
    Run(5.1f);
    EXPECT_EQ(gm->scoreBonus, 0);
    EXPECT_EQ(gm->scoreBonusTime, 0);
    EXPECT_FLOAT_EQ(Move(), 100);
}

TEST_F(ScoreClockTest, AMoveWithAThousandthOfTheWindowLeftStillCountsOneSecond) {
    gm->scoreBonus = 400;
    gm->scoreBonusTime = 0.001f;
    EXPECT_FLOAT_EQ(Move(), 100 + 400 / 5.0f);
    EXPECT_EQ(gm->scoreBonus, 600);
    EXPECT_EQ(gm->scoreBonusTime, 5);
}

// Running time adds up to 0.95, 1.05, 59.95 and 65.05 s, and the fraction is cut off. The old text
// stays until the first whole second.
TEST_F(ScoreClockTest, TheClockLabelShowsWholeMinutesAndSecondsOfRunningTime) {
    clock->SetText("start");
    gm->GAME_RUNNING = true;
    Run(0.95f);
    EXPECT_EQ(clock->text, "start");
    Run(0.1f);
    EXPECT_EQ(clock->text, "00:01");
    Run(58.9f);
    EXPECT_EQ(clock->text, "00:59");
    gm->GAME_RUNNING = false;
    Run(20);
    EXPECT_EQ(clock->text, "00:59");
    gm->GAME_RUNNING = true;
    Run(5.1f);
    EXPECT_EQ(clock->text, "01:05");
}

// A medal is out of reach once the clock shows its time: 75 aims at silver's 100, not gold's 75.
// Past all three, 200 still gets bronze.
TEST_F(ScoreClockTest, ThePauseGoalNamesTheBestMedalStillInReach) {
    gm->currentLevel.goldTime = 75;
    gm->currentLevel.silverTime = 100;
    gm->currentLevel.bronzeTime = 165;
    const std::pair<std::int32_t, std::pair<float, int>> cases[] = {
        {40, {75.0f, 3}}, {75, {100.0f, 2}}, {80, {100.0f, 2}}, {200, {165.0f, 1}}};
    for (const auto& [shown, target] : cases) {
        gm->timeFromStartSeconds = shown;
        EXPECT_EQ(gm->PauseTarget(), target) << shown << " s shown";
    }
}

}  // namespace
