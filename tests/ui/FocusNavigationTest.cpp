// The focus rule: where an arrow key takes the focus among points on the screen.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/FocusNavigation.h"

namespace {

using engine::Vector2;

TEST(FocusNavigationTest, AnArrowPicksTheNearestPointThatWayPreferringItsQuarterTurn) {
    // A 3 by 2 grid, 100 pixels apart, and one point far down to the right.
    const std::vector<Vector2> points{{0, 100}, {100, 100}, {200, 100}, {0, 0},
                                      {100, 0}, {200, 0},   {400, -300}};
    struct Case {
        const char* name;
        Vector2 from;
        FocusDirection direction;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"right along a row", {0, 100}, FocusDirection::Right, 1},
        {"left along a row", {200, 0}, FocusDirection::Left, 4},
        {"up a column (y grows upwards)", {100, 0}, FocusDirection::Up, 1},
        {"down a column", {100, 100}, FocusDirection::Down, 4},
        {"nothing further left", {0, 0}, FocusDirection::Left, std::nullopt},
        {"nothing further up", {100, 100}, FocusDirection::Up, std::nullopt},
        // Straight ahead beats a nearer point off to the side: (100, 0) is 100 ahead and 10
        // aside, (60, 60) is only 60 ahead but as far aside.
        {"a sideways step weighs twice", {0, 10}, FocusDirection::Right, 4},
        {"straight below before a far point", {200, 100}, FocusDirection::Down, 5},
        // From the bottom right, Right finds only the far point, outside the quarter turn (200
        // right, 300 down): with nothing in the quarter turn, any point ahead counts.
        {"any point ahead when the quarter turn is empty", {200, 0}, FocusDirection::Right, 6},
        // Less than two pixels ahead is beside (stacked tiles sit a few pixels apart).
        {"a point barely ahead is beside", {399, 0}, FocusDirection::Right, std::nullopt},
    };
    std::vector<Vector2> withNear = points;
    withNear.push_back({60, 70});  // index 7, for the weighting case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextInDirection(withNear, c.from, c.direction), c.expected);
    }
}

TEST(FocusNavigationTest, APointWithinTheQuarterTurnBeatsANearerOneOutsideIt) {
    // (10, 15) scores 10 + 2 * 15 = 40, (100, 0) scores 100, yet only the latter lies within
    // the quarter turn of Right.
    const std::vector<Vector2> points{{10, 15}, {100, 0}};
    EXPECT_EQ(NextInDirection(points, {0, 0}, FocusDirection::Right), 1u);
    EXPECT_EQ(NextInDirection(points, {0, 0}, FocusDirection::Up), 0u);
}

TEST(FocusNavigationTest, TiesGoToTheEarlierPointAndNoPointsGiveNothing) {
    const std::vector<Vector2> twins{{100, 50}, {100, -50}};
    EXPECT_EQ(NextInDirection(twins, {0, 0}, FocusDirection::Right), 0u);
    EXPECT_EQ(NearestPoint(twins, {0, 0}), 0u);
    EXPECT_EQ(NearestPoint(twins, {0, -40}), 1u);
    EXPECT_EQ(NextInDirection({}, {0, 0}, FocusDirection::Up), std::nullopt);
    EXPECT_EQ(NearestPoint({}, {0, 0}), std::nullopt);
}

}  // namespace
