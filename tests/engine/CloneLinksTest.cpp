#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"
#include "engine/Sprite.h"
#include "engine/support/CloneLinks.h"

namespace {

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Links of every kind a component keeps inline; `remap` says whether its RemapLinks does its job.
class Links : public Cloneable<Links> {
  public:
    bool remap = true;
    Transform* face = nullptr;    // into the template
    GameObject* self = nullptr;   // the template's root
    Sprite* sprite = nullptr;     // a component of the template
    Weak<Transform> weakFace;     // into the template, as a Weak link
    GameObject* board = nullptr;  // outside the template: shared by every clone
    std::function<void()> onTap;  // captures a part of the template

  protected:
    void RemapLinks(const CloneMap& map) override {
        if (!remap) return;
        map.Remap(face);
        map.Remap(self);
        map.Remap(sprite);
        map.Remap(weakFace);
        map.Remap(board);
        Sprite* s = sprite;
        onTap = [s] { s->color.a = 0; };
    }
};

class CloneLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        board = world.CreateGameObject("Board");
        templ = world.CreateGameObject("Tile");
        templ->SetActive(false);
        GameObject* face = world.CreateGameObject("Face", templ);
        links = templ->AddComponent<Links>();
        links->face = face->transform();
        links->self = templ;
        links->sprite = face->AddComponent<Sprite>();
        links->weakFace = face->transform();
        links->board = board;
        Sprite* s = links->sprite;
        links->onTap = [s] { s->color.a = 0; };
    }

    World world;
    GameObject* board = nullptr;
    GameObject* templ = nullptr;
    Links* links = nullptr;
};

TEST_F(CloneLinksTest, RemappedLinksPass) {
    const enginetest::ClonedLinks check = enginetest::CloneAndCheckLinks(world, *templ);
    EXPECT_THAT(check.faults, IsEmpty());
    // The five links into the template, and each component's link to its own object.
    EXPECT_GE(check.links, 5 + 2);
    ASSERT_NE(check.clone, nullptr);
    EXPECT_EQ(check.clone->GetComponent<Links>()->board, board);
}

TEST_F(CloneLinksTest, EveryForgottenLinkIsReported) {
    links->remap = false;
    const enginetest::ClonedLinks check = enginetest::CloneAndCheckLinks(world, *templ);
    ASSERT_EQ(check.faults.size(), 5u) << ::testing::PrintToString(check.faults);
    EXPECT_THAT(check.faults[0], HasSubstr("Links) +"));
    EXPECT_THAT(check.faults[0], HasSubstr("links to Tile/Face (object) of the template"));
    EXPECT_THAT(check.faults[1], HasSubstr("links to Tile (object) of the template"));
    EXPECT_THAT(check.faults[2], HasSubstr("links to Tile/Face (engine::Sprite) of the template"));
    EXPECT_THAT(check.faults[3], HasSubstr("links to Tile/Face (object) of the template"));
    // The callback's capture.
    EXPECT_THAT(check.faults[4], HasSubstr("links to Tile/Face (engine::Sprite) of the template"));
}

// Where a component points a link to the wrong part of its clone, or empties it, the check
// tells the one from the other.
class Misremap : public Cloneable<Misremap> {
  public:
    Transform* face = nullptr;
    Transform* cache = nullptr;

  protected:
    void RemapLinks(const CloneMap& map) override {
        (void)map;
        face = gameObject()->transform();  // the clone's root, not its face
        cache = nullptr;
    }
};

TEST_F(CloneLinksTest, WrongPartsAreReportedAndEmptiedLinksAllowed) {
    auto* m = templ->AddComponent<Misremap>();
    m->face = templ->GetChild(0)->transform();
    m->cache = templ->GetChild(0)->transform();
    const enginetest::ClonedLinks check = enginetest::CloneAndCheckLinks(world, *templ);
    EXPECT_THAT(check.faults,
                ElementsAre(AllOf(HasSubstr("Misremap)"),
                                  HasSubstr("links to Tile/Face (object), not to the clone's "
                                            "counterpart"))));
}

}  // namespace
