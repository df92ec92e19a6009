// Interface panels used as templates: each clone's motions move its own parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Sprite.h"
#include "engine/support/CloneLinks.h"
#include "ui/SelectorBounce.h"
#include "ui/SimpleAnimationPosition.h"
#include "ui/SimpleAnimationPositionSprite.h"
#include "ui/TableUnwrapperSprite.h"

namespace {

using uitest::UiFixture;
using PanelCloneTest = UiFixture;

// The panel's components link to transforms, to a sprite component and even to themselves, and all
// of these targets lie inside the panel's own tree. A clone whose link still leads back to the
// template would drive the template's parts, and the check reports that as a fault.
TEST_F(PanelCloneTest, ClonesOfAPanelLinkOnlyToTheirOwnParts) {
    engine::GameObject* panel = world->CreateGameObject("Panel");
    panel->AddComponent<uitest::TestRect>();
    auto* slide = panel->AddComponent<SimpleAnimationPosition>();
    auto* sprites = panel->AddComponent<SimpleAnimationPositionSprite>();

    engine::GameObject* table = world->CreateGameObject("Table", panel);
    auto* unwrap = table->AddComponent<TableUnwrapperSprite>();
    unwrap->sprTable =
        world->CreateGameObject("Sprite", table)->AddComponent<engine::SlicedSprite>();
    unwrap->tableContent = world->CreateGameObject("Content", table)->transform();
    unwrap->leftPart = world->CreateGameObject("Left", table)->transform();
    unwrap->rightPart = world->CreateGameObject("Right", table)->transform();

    engine::GameObject* selector = world->CreateGameObject("Selector", panel);
    selector->AddComponent<SelectorBounce>()->selector = selector->transform();

    sprites->tr = table->transform();
    // The component lists itself, so a right copy has to list the copy and not the original.
    slide->childAnimations = {slide};

    // The clone is taken after the start steps have run, not from a freshly built panel.
    Frames(2);
    const enginetest::ClonedLinks check = enginetest::CloneAndCheckLinks(*world, *panel);
    EXPECT_THAT(check.faults, ::testing::IsEmpty());
    // An empty fault list proves nothing if no link was looked at, so the count must be above
    // zero.
    EXPECT_GT(check.links, 0);
}

}  // namespace
