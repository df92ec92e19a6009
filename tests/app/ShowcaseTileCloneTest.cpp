// The showcase's tile, used as a template: each clone must drive its own parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ShowcaseTile.h"
#include "engine/Animator.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "engine/World.h"
#include "engine/support/CloneLinks.h"

namespace {

TEST(ShowcaseTileCloneTest, ClonesOfTheTileLinkOnlyToTheirOwnParts) {
    engine::World world;
    engine::GameObject* board = world.CreateGameObject("Board");
    ShowcaseTile tile = ShowcaseTile::Build(world, board->transform(), {0, 0, 0}, 1, 3);
    // Once it has run (the animator has bound its clips' paths) as well as fresh.
    for (int frames : {0, 3}) {
        SCOPED_TRACE(frames);
        for (int i = 0; i < frames; ++i)
            world.Step(1.0f / 60);
        const enginetest::ClonedLinks check = enginetest::CloneAndCheckLinks(world, *tile.object);
        EXPECT_THAT(check.faults, ::testing::IsEmpty());
        EXPECT_GT(check.links, 0);
        ASSERT_NE(check.clone, nullptr);
        EXPECT_EQ(check.clone->parent(), nullptr);
    }
}

}  // namespace
