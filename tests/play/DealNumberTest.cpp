// The deal's number on the pause panel plays the same board again when given as the seed.

#include <gtest/gtest.h>

#include <string>

#include "engine/Label.h"
#include "play/PausePanel.h"
#include "play/PlayTestSupport.h"

namespace {

using playtest::GameSceneFixture;

class DealNumberTest : public GameSceneFixture {
  protected:
    // The number the pause panel shows for the board in play.
    std::uint32_t ShownNumber(GameManager& gm) {
        gm.PauseGame();
        const std::string text = gm.pause->txtDeal->text;
        EXPECT_EQ(text.rfind("Deal ", 0), 0u) << text;
        return static_cast<std::uint32_t>(std::stoul(text.substr(5)));
    }
};

// The machine's own seed, and the seed a seeded run draws for its next deal: either way the
// number shown replays the board, faces and all.
TEST_F(DealNumberTest, TheShownNumberGivenAsTheSeedDealsTheSameFaces) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool afterASeededDeal;
    };
    const Case cases[] = {
        {"unseeded deal", 5, false},
        {"second deal of a seeded run", 5, true},
        {"144 tiles with locks", 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options = {};
        if (c.afterASeededDeal) {
            options.nextSeed = 99;
            Open(c.level);
        }
        GameManager& gm = Open(c.level);
        ASSERT_TRUE(gm.dealSeed.has_value());
        const std::uint32_t number = ShownNumber(gm);
        EXPECT_EQ(number, *gm.dealSeed);
        const std::vector<std::string> faces = boardtest::Values(gm.currentLevel);
        options = {};
        options.nextSeed = number;
        EXPECT_EQ(boardtest::Values(Open(c.level).currentLevel), faces);
    }
}

// The second lesson's board is laid out as drawn, not dealt: there is no number to show.
TEST_F(DealNumberTest, ABoardThatWasNotDealtShowsNoNumber) {
    GameManager& gm =
        OpenFixed(playtest::Level({playtest::T(0, 0, 0, "B1"), playtest::T(0, 0, 4, "B1")}));
    EXPECT_FALSE(gm.dealSeed.has_value());
    gm.PauseGame();
    EXPECT_EQ(gm.pause->txtDeal->text, "");
}

}  // namespace
