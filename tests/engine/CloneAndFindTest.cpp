/*
 * Exercises cloning, lookup and weak links on small object trees. Instantiate copies an object
 * with its components and children, then RemapLinks turns pointers into the original tree into
 * pointers into the copy, before Awake runs on the clone. The find tests cover paths, searches up
 * and down the tree and world-wide searches, with inactive objects left out or included. The last
 * test checks that weak links empty when their object is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "base/PlatformLog.h"

namespace {

using engine::Vector3;
using enginetest::Journal;
using enginetest::Near3;
using enginetest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A tile-like template part: plain fields, a link into its own template and one outside it.
class TileView : public engine::Cloneable<TileView> {
  public:
    int value = 0;
    std::string face;
    engine::Transform* faceSprite = nullptr;  // a child of the template
    engine::GameObject* board = nullptr;      // outside the template
    std::vector<engine::Transform*> parts;    // children of the template
    // -1 shows that Awake has not run, as no test gives value that number.
    int awakeValue = -1;
    engine::Transform* awakeFace = nullptr;

  protected:
    // Records what the fields held at this moment, which lets a test prove that they were copied
    // and remapped before Awake.
    void Awake() override {
        awakeValue = value;
        awakeFace = faceSprite;
    }
    // The fields are copied as they are, so without this the clone's pointers would still lead to
    // the template's children. Remap changes a pointer only if its target was cloned too; board
    // lies outside and stays.
    void RemapLinks(const engine::CloneMap& map) override {
        map.Remap(faceSprite);
        map.Remap(board);
        map.Remap(parts);
    }
};

// Sits on a child and points up at a component of the root, so its link can be redirected only
// once the counterparts in the whole tree are known.
class HighlightLink : public engine::Cloneable<HighlightLink> {
  public:
    TileView* owner = nullptr;

  protected:
    void RemapLinks(const engine::CloneMap& map) override { map.Remap(owner); }
};

// The board is moved to x 10 and scaled by 2, so local and world placement give different numbers
// for a clone put under it.
class CloneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        board = world.CreateGameObject("Board");
        board->transform()->SetLocalPosition({10, 0, 0});
        board->transform()->SetLocalScale({2, 2, 2});
        templ = world.CreateGameObject("Block");
        templ->SetActive(false);  // templates wait hidden in the scene
        templ->transform()->SetLocalPosition({1, 1, 0});
        view = templ->AddComponent<TileView>();
        view->value = 7;
        view->face = "B3";
        engine::GameObject* face = world.CreateGameObject("Face", templ);
        engine::GameObject* shadow = world.CreateGameObject("Shadow", templ);
        // A link from child to root, against the direction of the links set next.
        face->AddComponent<HighlightLink>()->owner = view;
        view->faceSprite = face->transform();
        view->board = board;
        view->parts = {face->transform(), shadow->transform()};
    }
    Journal journal;  // outlives the world
    engine::World world;
    engine::GameObject* board = nullptr;
    engine::GameObject* templ = nullptr;
    TileView* view = nullptr;
};

TEST_F(CloneTest, CloneCopiesFieldsChildrenAndRedirectsInnerLinks) {
    // The second argument is the clone's parent, given as a transform.
    engine::GameObject* copy = world.Instantiate(*templ, board->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Block");
    EXPECT_EQ(copy->parent(), board);
    ASSERT_EQ(copy->childCount(), 2);
    EXPECT_EQ(copy->GetChild(0)->name(), "Face");
    EXPECT_EQ(copy->GetChild(1)->name(), "Shadow");

    auto* v = copy->GetComponent<TileView>();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v, view);
    EXPECT_EQ(v->value, 7);
    EXPECT_EQ(v->face, "B3");
    EXPECT_EQ(v->faceSprite, copy->GetChild(0)->transform());
    // Not part of the template, so both copies share the same board.
    EXPECT_EQ(v->board, board);
    EXPECT_THAT(v->parts,
                ElementsAre(copy->GetChild(0)->transform(), copy->GetChild(1)->transform()));
    EXPECT_EQ(copy->GetChild(0)->GetComponent<HighlightLink>()->owner, v);
    // The template is untouched.
    EXPECT_EQ(view->faceSprite, templ->GetChild(0)->transform());
}

TEST_F(CloneTest, CloneOfAHiddenTemplateWakesWhenShownWithCopiedFields) {
    engine::GameObject* copy = world.Instantiate(*templ, board->transform());
    auto* v = copy->GetComponent<TileView>();
    // The clone takes over the template's inactive state, which holds its Awake back.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(v->awakeValue, -1);
    copy->SetActive(true);
    EXPECT_EQ(v->awakeValue, 7);
    // Awake saw the clone's own face, so remapping came first.
    EXPECT_EQ(v->awakeFace, copy->GetChild(0)->transform());
    EXPECT_EQ(view->awakeValue, -1);  // the hidden template never woke
}

TEST_F(CloneTest, PlacementOfTheCloneWithAndWithoutParent) {
    // Under a parent the local values are kept: (1,1,0) in board space.
    engine::GameObject* local = world.Instantiate(*templ, board->transform());
    EXPECT_THAT(local->transform()->localPosition(), Near3(Vector3(1, 1, 0), 1e-5f));
    // The board's position plus its scale times the local position: 10 + 2 * 1 = 12 and 0 + 2 * 1
    // = 2.
    EXPECT_THAT(local->transform()->position(), Near3(Vector3(12, 2, 0), 1e-5f));

    // In world space the world position is kept.
    engine::GameObject* world_ = world.Instantiate(*templ, board->transform(), true);
    EXPECT_THAT(world_->transform()->position(), Near3(Vector3(1, 1, 0), 1e-5f));
    // To keep its world scale of 1 under a parent scaled by 2, the clone needs a local scale of
    // 0.5.
    EXPECT_THAT(world_->transform()->localScale(), Near3(Vector3(0.5f, 0.5f, 0.5f), 1e-5f));

    // Without a parent: a root where the original is in the world.
    engine::GameObject* child = world.Instantiate(*templ->GetChild(0));
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->scene(), world.activeScene());
    // Face has no offset of its own, so its world position is that of the template, (1, 1, 0).
    EXPECT_THAT(child->transform()->position(), Near3(Vector3(1, 1, 0), 1e-5f));

    // Cloning through a component or transform hands back the clone's counterpart.
    engine::Transform* t = world.Instantiate(*templ->transform(), board->transform());
    // The flag includes inactive objects, which is needed as the clone is hidden like its
    // template.
    EXPECT_NE(t->GetComponentInChildren<TileView>(true), view);
    // The component's whole game object is cloned, as the name check shows, not the component
    // alone.
    HighlightLink* h = world.Instantiate(*templ->GetChild(0)->GetComponent<HighlightLink>());
    EXPECT_EQ(h->gameObject()->name(), "Face");
    EXPECT_EQ(h->owner, view);  // its owner lies outside the cloned part
}

TEST_F(CloneTest, ClonesRunTheirCreationStepsInHierarchyOrder) {
    engine::GameObject* root = world.CreateGameObject("R");
    root->AddComponent<Recorder>(&journal, "R");
    world.CreateGameObject("K", root)->AddComponent<Recorder>(&journal, "K");
    // Discards the entries from building the original, so that the next Take holds the clone's
    // alone.
    journal.Take();
    world.Instantiate(*root);
    // The parent finishes both Awake and OnEnable before the child begins.
    EXPECT_THAT(journal.Take(), ElementsAre("R:Awake", "R:OnEnable", "K:Awake", "K:OnEnable"));
    world.Step(enginetest::kFrame);
    // Entries come in pairs because the original and the clone share their labels, and neither has
    // started before this step. Each phase runs over all four recorders before the next phase
    // begins, so every Start precedes the first Update.
    EXPECT_THAT(journal.Take(), ElementsAre("R:Start", "K:Start", "R:Start", "K:Start", "R:Update",
                                            "K:Update", "R:Update", "K:Update", "R:LateUpdate",
                                            "K:LateUpdate", "R:LateUpdate", "K:LateUpdate"));
}

TEST(FindTest, ByPathFromTheRootAndComponentsInChildren) {
    engine::World world;
    world.CreateGameObject("Managers");
    engine::GameObject* cameras = world.CreateGameObject("Cameras");
    engine::GameObject* ui = world.CreateGameObject("UICamera", cameras);
    engine::GameObject* game = world.CreateGameObject("GameCamera", cameras);
    engine::GameObject* deep = world.CreateGameObject("Lens", game);
    auto* lensView = deep->AddComponent<TileView>();

    EXPECT_EQ(world.Find("Managers")->name(), "Managers");
    EXPECT_EQ(world.Find("Cameras/GameCamera"), game);
    // A leading slash is accepted and changes nothing, since world paths begin at a root anyway.
    EXPECT_EQ(world.Find("/Cameras/UICamera"), ui);
    EXPECT_EQ(world.Find("Cameras/GameCamera/Lens"), deep);
    EXPECT_EQ(world.Find("GameCamera"), nullptr);  // not a root
    EXPECT_EQ(world.Find("Cameras/Nothing"), nullptr);
    EXPECT_EQ(world.Find(""), nullptr);
    // Through a transform the path is relative: it starts at that transform's children.
    EXPECT_EQ(cameras->transform()->Find("GameCamera/Lens"), deep->transform());

    EXPECT_EQ(cameras->GetComponentInChildren<TileView>(), lensView);
    game->SetActive(false);
    // Lens is still active itself, but its switched-off parent hides it from the default search.
    EXPECT_EQ(cameras->GetComponentInChildren<TileView>(), nullptr);
    EXPECT_EQ(cameras->GetComponentInChildren<TileView>(true), lensView);
    EXPECT_EQ(world.Find("Cameras/GameCamera"), game);  // inactive objects are found
    // The upward search starts at the component's own object, so it finds itself, here even below
    // an inactive parent.
    EXPECT_EQ(lensView->GetComponentInParent<TileView>(), lensView);
    EXPECT_THAT(cameras->GetComponentsInChildren<TileView>(true), ElementsAre(lensView));

    // World-wide, in creation order.
    auto* managersView = world.Find("Managers")->AddComponent<TileView>();
    EXPECT_THAT(world.FindObjectsOfType<TileView>(), ElementsAre(managersView));
    // The order is that of the components: Managers is the older object, but its view was added
    // after the one on Lens.
    EXPECT_THAT(world.FindObjectsOfType<TileView>(true), ElementsAre(lensView, managersView));
    // With several matches the first in that order is returned.
    EXPECT_EQ(world.FindObjectOfType<TileView>(true), lensView);
    EXPECT_EQ(world.FindObjectOfType<HighlightLink>(true), nullptr);
}

TEST(WeakTest, WeakLinksEmptyWhenTheirObjectGoes) {
    engine::World world;
    engine::GameObject* o = world.CreateGameObject("Cam");
    auto* v = o->AddComponent<TileView>();
    // One link each to the object, an added component and the built-in transform, since all three
    // go together.
    engine::Weak<engine::GameObject> wo(o);
    engine::Weak<TileView> wv(v);
    engine::Weak<engine::Transform> wt(o->transform());
    EXPECT_EQ(wo.get(), o);
    EXPECT_EQ(wt.get(), o->transform());
    // Takes effect at once, so the links must be empty without a world step in between.
    world.DestroyImmediate(o);
    EXPECT_EQ(wo.get(), nullptr);
    EXPECT_EQ(wv.get(), nullptr);
    EXPECT_EQ(wt.get(), nullptr);
    EXPECT_FALSE(wo);
}

}  // namespace
