#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "base/PlatformLog.h"
#include "engine/AudioSource.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "engine/TransformTweens.h"
#include "engine/UIImage.h"

// Every tween dies with its owner, whatever kind of tween it is and whatever it targets. The
// cases run under the sanitizer build, where a tween that outlives its owner writes freed memory.

namespace {

using namespace engine;

// A component with plain fields, for getter/setter tweens and callbacks.
class Part : public Cloneable<Part> {
  public:
    float value = 0;
    int calls = 0;
};

// A kill group: the cases retarget their tweens to it, as a panel does to stop a set of tweens
// together, so that only the owner ties a tween to the object it writes.
const int kGroup = 0;

constexpr Color kRed{1, 0, 0, 1};

struct DestroyCase {
    const char* name;
    std::function<Tween(GameObject&)> start;
};

void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

Part& NewPart(GameObject& o) {
    return *o.AddComponent<Part>();
}

const DestroyCase kDestroyCases[] = {
    {"TransformMove",
     [](GameObject& o) {
         return DOLocalMove(*o.transform(), {1, 2, 3}, 1);
     }},
    {"TransformRotate",
     [](GameObject& o) {
         return DOLocalRotate(*o.transform(), {0, 90, 0}, 1);
     }},
    {"TransformPunch",
     [](GameObject& o) {
         return DOPunchScale(*o.transform(), {0.5f, 0.5f, 0}, 1);
     }},
    {"TransformShake",
     [](GameObject& o) {
         return DOShakePosition(*o.transform(), 1, {1, 1, 0});
     }},
    {"TransformPath",
     [](GameObject& o) {
         return DOPath(*o.transform(), {{1, 0, 0}, {1, 1, 0}}, 1);
     }},
    {"SpriteColour", [](GameObject& o) { return DOColor(*o.AddComponent<Sprite>(), kRed, 1); }},
    {"SpriteAlpha", [](GameObject& o) { return DOFade(*o.AddComponent<Sprite>(), 0, 1); }},
    {"SlicedSpriteSize",
     [](GameObject& o) {
         return DODimensions(*o.AddComponent<SlicedSprite>(), {4, 4}, 1);
     }},
    {"LabelAlpha", [](GameObject& o) { return DOFade(*o.AddComponent<Label>(), 0, 1); }},
    {"ImageFill", [](GameObject& o) { return DOFillAmount(*o.AddComponent<UIImage>(), 0, 1); }},
    {"LayoutRectangle",
     [](GameObject& o) {
         return DOAnchorPos(*o.AddComponent<RectTransform>(), {50, 0}, 1);
     }},
    {"LayoutRectanglePunch",
     [](GameObject& o) {
         return DOPunchAnchorPos(*o.AddComponent<RectTransform>(), {9, 0}, 1);
     }},
    {"AudioVolume", [](GameObject& o) { return DOFade(*o.AddComponent<AudioSource>(), 0, 1); }},
    {"ParticleMaterial",
     [](GameObject& o) {
         auto* ps = o.AddComponent<ParticleSystem>();
         return DOColor(ps->material, *ps, "_TintColor", kRed, 1);
     }},
    {"TileMaterial",
     [](GameObject& o) {
         auto* tile = o.AddComponent<TileRenderer>();
         return DOFloat(tile->material, *tile, "_ColorMix", 1, 1);
     }},
    {"GetterSetter",
     [](GameObject& o) {
         Part* p = &NewPart(o);
         return Tweens::To(
             *p, [p] { return p->value; }, [p](float v) { p->value = v; }, 1.0f, 1);
     }},
    {"DelayedCall",
     [](GameObject& o) {
         Part* p = &NewPart(o);
         return Tweens::DelayedCall(*p, 0.5f, [p] { ++p->calls; });
     }},
    {"Sequence",
     [](GameObject& o) -> Tween {
         Part* p = &NewPart(o);
         return Tweens::NewSequence(*p)
             .AppendInterval(0.3f)
             .AppendCallback([p] { ++p->calls; })
             .Append(Tweens::FromTo<float>(
                 *p, [p](float v) { p->value = v; }, 0, 1, 1));
     }},
    {"TweenInASequence",
     [](GameObject& o) -> Tween {
         // The sequence is another object's; only the nested tween is this one's.
         GameObject* director = o.world()->CreateGameObject("Director");
         Tween nested = DOLocalMoveX(*o.transform(), 5, 1);
         Tweens::NewSequence(*director).AppendInterval(0.1f).Append(nested).AppendInterval(0.2f);
         return nested;
     }},
};

class TweenOwnerDestroyTest : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(TweenOwnerDestroyTest, DestroyingTheObjectKillsItsRunningTween) {
    World world;
    GameObject* object = world.CreateGameObject("Tile");
    Tween tween = GetParam().start(*object);
    tween.SetTarget(&kGroup);
    enginetest::StepFrames(world, 2, 0.1f);
    ASSERT_TRUE(tween.IsActive());

    world.DestroyImmediate(object);  // frees the object at once: no step is running
    EXPECT_FALSE(tween.IsActive());
    const bool nested = std::string(GetParam().name) == "TweenInASequence";
    EXPECT_EQ(world.tweens().ActiveCount(), nested ? 1 : 0);
    EXPECT_FALSE(world.tweens().IsTweening(&kGroup));
    enginetest::StepFrames(world, 20, 0.1f);  // would write the freed object
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TweenOwnerDestroyTest, ::testing::ValuesIn(kDestroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using TweenOwnerTest = enginetest::OneTileWorld;

TEST_F(TweenOwnerTest, DestroyingAComponentKillsItsTweensAndSparesItsObjects) {
    auto* sprite = tile->AddComponent<Sprite>();
    Tween fade = DOFade(*sprite, 0, 1).SetTarget(&kGroup);
    Tween move = DOLocalMoveX(tr, 1, 1).SetEase(Ease::Linear);
    Step(2);
    world.DestroyImmediate(sprite);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(move.IsActive());
    Step(8);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_EQ(tr.localPosition().x, 1.0f);
}

TEST_F(TweenOwnerTest, ASequencePlaysOnWhenTheOwnerOfOneOfItsTweensGoes) {
    GameObject* other = world.CreateGameObject("Other");
    GameObject* director = world.CreateGameObject("Director");
    int calls = 0;
    Sequence s = Tweens::NewSequence(*director)
                     .Append(DOLocalMoveX(tr, 1, 0.4f).SetTarget(&kGroup))
                     .Append(DOLocalMoveX(*other->transform(), 2, 0.4f).SetEase(Ease::Linear))
                     .AppendCallback([&calls] { ++calls; });
    Step(2);
    world.DestroyImmediate(tile);
    EXPECT_TRUE(s.IsActive());
    Step(4);  // 0.6 s: halfway through the second tween, on time
    EXPECT_NEAR(other->transform()->localPosition().x, 1.0f, 1e-4f);
    Step(2);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other->transform()->localPosition().x, 2.0f);
}

TEST_F(TweenOwnerTest, DestroyingASequencesOwnerMidwayStopsEverythingInIt) {
    GameObject* director = world.CreateGameObject("Director");
    Part& part = NewPart(*director);
    Tween first = DOLocalMoveX(tr, 1, 0.4f);
    Tween second = DOLocalMoveY(tr, 1, 0.4f);
    Sequence s = Tweens::NewSequence(part).Append(first).Append(second).AppendCallback(
        [&part] { ++part.calls; });
    Step(2);
    const Vector3 halfway = tr.localPosition();
    world.DestroyImmediate(director);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    Step(10);
    EXPECT_EQ(tr.localPosition(), halfway);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

// Each callback destroys the tween's owner the first time it runs; nothing of the tween may run
// after that.
struct CallbackCase {
    const char* name;
    // Sets the callback that destroys; the tween runs 1 s from 0 to 1 on the part.
    std::function<void(Tween&, std::function<void()>)> hook;
};

TEST_F(TweenOwnerTest, AnOwnerDestroyedInsideItsTweensOwnCallback) {
    const CallbackCase cases[] = {
        {"OnStart", [](Tween& t, std::function<void()> fn) { t.OnStart(std::move(fn)); }},
        {"OnUpdate", [](Tween& t, std::function<void()> fn) { t.OnUpdate(std::move(fn)); }},
        {"OnComplete", [](Tween& t, std::function<void()> fn) { t.OnComplete(std::move(fn)); }},
    };
    for (const CallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = world.CreateGameObject("Owner");
        Part* p = &NewPart(*o);
        int writes = 0;
        Tween t = Tweens::To(
            *p, [p] { return p->value; },
            [p, &writes](float v) {
                p->value = v;
                ++writes;
            },
            1.0f, 0.3f);
        bool died = false;
        c.hook(t, [this, o, &died] {
            died = true;
            world.DestroyImmediate(o);
        });
        Step(5);
        ASSERT_TRUE(died);
        const int writesAtDeath = writes;
        Step(5);
        EXPECT_EQ(writes, writesAtDeath);
        EXPECT_FALSE(t.IsActive());
    }
    // The same from a call inside a sequence: the rest of its timeline never plays.
    GameObject* o = world.CreateGameObject("Owner");
    Part* p = &NewPart(*o);
    Sequence s = Tweens::NewSequence(*p)
                     .AppendInterval(0.2f)
                     .AppendCallback([this, o] { world.DestroyImmediate(o); })
                     .Append(Tweens::FromTo<float>(
                         *p, [p](float v) { p->value = v; }, 0, 1, 0.2f));
    Step(6);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(s.IsComplete());
}

TEST_F(TweenOwnerTest, ATweenForAnOwnerAlreadyDestroyedNeverRuns) {
    // A director destroys a tile, then starts a fade on it in the same step: the tile's memory
    // lives until the step ends, its life does not.
    auto* sprite = tile->AddComponent<Sprite>();
    Part& director = NewPart(*world.CreateGameObject("Director"));
    Tween late;
    Tween viaOwner;
    ScopedLogCapture log;
    auto* hook = world.CreateGameObject("Hook")->AddComponent<enginetest::Recorder>();
    bool done = false;
    hook->onUpdate = [&](enginetest::Recorder&) {
        if (std::exchange(done, true)) return;
        world.DestroyImmediate(tile);
        late = DOFade(*sprite, 0, 0.5f);
        viaOwner = Tweens::To(
            Tweens::On(sprite->color, *tile), [] { return 0.0f; }, [](float) {}, 1.0f, 0.5f);
        Tweens::DelayedCall(director, 0.1f, [&director] { ++director.calls; });
    };
    Step(5);
    EXPECT_FALSE(late.IsActive());
    EXPECT_FALSE(viaOwner.IsActive());
    EXPECT_TRUE(log.Contains("Tween made for a destroyed owner"));
    EXPECT_EQ(director.calls, 1) << "tweens of live owners are unaffected";
}

TEST_F(TweenOwnerTest, OnGivesTheTweenItsPartAsTargetAndItsObjectAsOwner) {
    auto* image = tile->AddComponent<UIImage>();
    Tween move = DOLocalMoveX(tr, 1, 1);
    Tween fill = DOFillAmount(*image, 0, 1);
    Tween custom = Tweens::To(
        Tweens::On(*image), [image] { return image->color; },
        [image](Color c) { image->color = c; }, kRed, 1);
    EXPECT_EQ(move.Target(), &tr);
    EXPECT_EQ(fill.Target(), image);
    EXPECT_EQ(custom.Target(), image);
    EXPECT_EQ(world.tweens().Kill(image), 2);
    EXPECT_TRUE(move.IsActive());
    // A transform's tweens belong to its object: destroying the object, not a component, ends
    // them.
    Part& other = NewPart(*tile);
    world.DestroyImmediate(&other);
    EXPECT_TRUE(move.IsActive());
    world.DestroyImmediate(tile);
    EXPECT_FALSE(move.IsActive());
}

}  // namespace
