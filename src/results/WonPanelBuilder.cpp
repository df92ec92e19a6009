/*
 * Builds the object tree of the level-complete panel and stores pointers to its parts in a new
 * WonPanel component. BuildWonPanel puts that component on the root first, so the left plate,
 * right plate and rate-us builders can fill its fields as they create objects. All of them create
 * objects through Parts, which carries the world and the layer. Button clicks go to the
 * GameManager, star clicks to the panel itself; both are held by reference or plain pointer, so
 * they must outlive the buttons. A smaller z is nearer the viewer throughout.
 */
#include "results/WonPanelBuilder.h"

#include <functional>
#include <string>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/UIImage.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "results/WonPanel.h"

using engine::Color;
using engine::GameObject;
using engine::HorizontalAlignment;
using engine::Vector2;
using engine::Vector3;

namespace {

// The whole screen, for the tint and the blocker.
constexpr float kCover = 400;
// The default of Parts::Text, used on the awards and rate-us plates; the left plate passes gold or
// white instead.
const Color kInk{0.25f, 0.18f, 0.1f, 1};
const Color kGoldText{1, 0.9f, 0.55f, 1};

// Holds the world by reference and is only needed while building; no listener may capture it.
struct Parts {
    engine::World& world;
    int layer;

    // The layer is set on each object here, so a part created without Make would miss it. The
    // position is relative to the parent.
    GameObject* Make(const std::string& name, GameObject* parent, Vector3 at = {}) const {
        GameObject* o = world.CreateGameObject(name, parent);
        o->SetLayer(layer);
        o->transform()->SetLocalPosition(at);
        return o;
    }
    // The scale also applies to children added below the picture. Depth stays at 1, so the small z
    // offsets that order those children keep their size.
    engine::Sprite* Picture(const std::string& name, GameObject* parent, const char* collection,
                            int id, Vector3 at = {}, float scale = 1) const {
        auto* s = Make(name, parent, at)->AddComponent<engine::Sprite>();
        s->collection = collection;
        s->spriteId = id;
        s->transform()->SetLocalScale({scale, scale, 1});
        return s;
    }
    // The plate sits 0.2 behind its parent's origin, which leaves contents placed at z 0 in front
    // of it.
    void Plate(GameObject* parent, int id, Vector2 dims) const {
        auto* s = Make("Background", parent, {0, 0, 0.2f})->AddComponent<engine::SlicedSprite>();
        s->collection = "ui.panels";
        s->spriteId = id;
        s->dimensions = dims;
    }
    // The text stays on one line and shrinks to fit its box. Callers with longer text turn
    // wordWrap on afterwards.
    engine::Label* Text(const std::string& name, GameObject* parent, Vector3 at, Vector2 box,
                        float size, HorizontalAlignment alignment = HorizontalAlignment::Center,
                        Color colour = kInk) const {
        auto* label = Make(name, parent, at)->AddComponent<engine::Label>();
        label->size = box;
        label->fontSize = size;
        label->alignment = alignment;
        label->wordWrap = false;
        label->autoSize = true;
        // A title of size 5.5 may shrink to 2.2 but no further.
        label->fontSizeMin = size * 0.4f;
        label->fontSizeMax = size;
        label->color = colour;
        return label;
    }
    GameObject* Button(const std::string& name, GameObject* parent, const char* collection,
                       int picture, Vector3 at, float scale, std::function<void()> action) const {
        engine::Sprite* s = Picture(name, parent, collection, picture, at, scale);
        // The collider is in the picture's own units, so it scales with the button: at scale 0.9
        // it is 0.99 across.
        s->gameObject()->AddComponent<engine::BoxCollider>()->size = {1.1f, 1.1f, 0.1f};
        auto* button = s->gameObject()->AddComponent<engine::Button>();
        // An empty action adds no listener, which lets a caller attach one later that needs the
        // finished button.
        if (action) button->onClick.AddListener(std::move(action));
        return s->gameObject();
    }
};

// A short burst of sparks around an award icon as it is counted.
engine::ParticleSystem* AwardSparks(const Parts& p, GameObject* parent, Vector3 at, int picture,
                                    Color tint) {
    auto* ps = p.Make("Sparks", parent, at)->AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.1f;
    // With no steady emission and no loop, the 22 sparks of the burst are all that one play gives.
    ps->emissionRate = 0;
    ps->burstCount = 22;
    ps->shapeRadius = 0.15f;
    ps->startSpeed = 1.8f;
    ps->startLifetime = 0.6f;
    ps->startSize = 0.22f;
    ps->endSizeFactor = 0.2f;
    ps->startColor = tint;
    // The same tint at alpha 0 makes the sparks fade out without changing hue.
    ps->endColor = {tint.r, tint.g, tint.b, 0};
    ps->material.SetTexture("_MainTex", {"ui.particles", picture});
    ps->material.SetColor("_TintColor", tint);
    return ps;
}

// The big medal's animations: a glow that swells behind it and, for gold and silver, a slowly
// turning burst of rays; bronze glows once; no medal only dims the glow.
std::vector<engine::AnimationClip> MedalClips() {
    using engine::AnimatedProperty;
    using engine::AnimationClip;
    using engine::AnimationCurve;
    // Keys are time and value: up from 0 to the peak at 0.25, then down to the resting value at
    // 0.6. Bronze peaks at 0.6 and settles at 0.3.
    auto glow = [](float peak, float rest) {
        return AnimationCurve(std::vector<Vector2>{{0, 0}, {0.25f, peak}, {0.6f, rest}});
    };
    // A raysAlpha above 0 selects the steady glow with turning rays; 0 selects the single swell
    // without rays. The tracks find their targets by name, so "Glow" and "Rays" must match the
    // medal's children made in BuildLeftPanel.
    auto clip = [&](const char* name, float glowAlpha, float glowScale, float raysAlpha,
                    float turnSeconds) {
        AnimationClip c{name, turnSeconds, raysAlpha > 0, {}};
        // The glow is built inactive, so each clip has to switch it on.
        c.tracks.push_back({"Glow", AnimatedProperty::Active, AnimationCurve::Linear(0, 1, 1, 1)});
        c.tracks.push_back({"Glow", AnimatedProperty::SpriteAlpha,
                            raysAlpha > 0 ? AnimationCurve::Linear(0, glowAlpha, 1, glowAlpha)
                                          : glow(glowAlpha, glowAlpha * 0.5f)});
        // The glow breathes by 8 percent: for gold, 3.2 grows to 3.456 at 4 seconds and is back at
        // 3.2 at 8. Equal ends keep a repeat from jumping.
        c.tracks.push_back(
            {"Glow", AnimatedProperty::LocalScale,
             AnimationCurve(std::vector<Vector2>{{0, glowScale},
                                                 {turnSeconds * 0.5f, glowScale * 1.08f},
                                                 {turnSeconds, glowScale}})});
        // Clips without rays still write 0 here, so rays left on by another clip are switched off.
        c.tracks.push_back(
            {"Rays", AnimatedProperty::Active,
             AnimationCurve::Linear(0, raysAlpha > 0 ? 1.f : 0.f, 1, raysAlpha > 0 ? 1.f : 0.f)});
        c.tracks.push_back({"Rays", AnimatedProperty::SpriteAlpha,
                            AnimationCurve::Linear(0, raysAlpha, 1, raysAlpha)});
        // One full turn ends at the angle it began with, so repeats join smoothly. Gold turns 45
        // degrees a second, silver 30.
        c.tracks.push_back({"Rays", AnimatedProperty::LocalRotationZ,
                            AnimationCurve::Linear(0, 0, turnSeconds, -360)});
        return c;
    };
    return {clip("gold", 0.95f, 3.2f, 0.55f, 8), clip("silver", 0.7f, 2.9f, 0.35f, 12),
            clip("bronze", 0.6f, 2.7f, 0, 1), clip("nomedals", 0.25f, 2.4f, 0, 1)};
}

// The position repeats WonPanel::Placement's leftAtRest, so change both together. At z -3 this
// plate covers the awards' plate, which rests folded at the same x and y.
void BuildLeftPanel(const Parts& p, GameObject* whole, WonPanel& panel, GameManager& gm) {
    LocalizationManager& texts = LocalizationManager::i();
    GameObject* left = p.Make("LeftPanel", whole, {-2.75f, -0.3f, -3});
    panel.leftPanel = left;
    p.Plate(left, 15, {500, 660});
    engine::Label* title = p.Text("Title", left, {0, 2.8f, 0}, {4.4f, 0.7f}, 5.5f,
                                  HorizontalAlignment::Center, kGoldText);
    title->text = texts.GetText("LEVEL_COMPLETE_1");
    title->fontStyle = engine::FontStyle::Bold;

    // The holder carries the 0.85 scale so that the medal's own scale stays at 1. Glow and rays
    // inherit it: a glow of 3.2 appears as 2.72.
    GameObject* holder = p.Make("CoinBigHolder", left, {0, 1.2f, 0});
    holder->transform()->SetLocalScale({0.85f, 0.85f, 1});
    engine::Sprite* medal = p.Picture("CoinBig", holder, "ui.panels", 11);
    panel.sprCoinBig = medal;
    // Glow and rays lie just behind the medal, the rays farthest back. Both start inactive and
    // fully transparent, and the medal's clips bring them in.
    engine::Sprite* glow =
        p.Picture("Glow", medal->gameObject(), "ui.particles", 1, {0, 0.1f, 0.05f}, 2.4f);
    glow->color = {1, 0.93f, 0.6f, 0};
    glow->gameObject()->SetActive(false);
    engine::Sprite* rays =
        p.Picture("Rays", medal->gameObject(), "ui.particles", 3, {0, 0.1f, 0.06f}, 5);
    rays->color = {1, 0.95f, 0.75f, 0};
    rays->gameObject()->SetActive(false);
    auto* animator = medal->gameObject()->AddComponent<engine::Animator>();
    animator->clips = MedalClips();
    panel.animCoinBig = animator;

    panel.txtMedal = p.Text("txtMedal", left, {0, -0.2f, 0}, {4.4f, 0.6f}, 4.8f,
                            HorizontalAlignment::Center, kGoldText);
    panel.txtMedal->fontStyle = engine::FontStyle::Bold;
    panel.txtTime = p.Text("txtTime", left, {0, -0.8f, 0}, {4.4f, 0.5f}, 3.8f,
                           HorizontalAlignment::Center, Color::white());
    panel.txtScore = p.Text("txtScore", left, {0, -1.3f, 0}, {4.4f, 0.5f}, 3.8f,
                            HorizontalAlignment::Center, Color::white());

    // The buttons and the caption under Next stand clear of the plate's bottom border.
    panel.btnRestart = p.Button("btnRestart", left, "ui.buttons", 3, {-1.1f, -2.2f, -0.1f}, 0.9f,
                                [&gm] { gm.OnRestartClicked(); });
    panel.btnNext = p.Button("btnNext", left, "ui.buttons", 5, {1.1f, -2.2f, -0.1f}, 0.9f,
                             [&gm] { gm.OnNextClicked(); });
    // As a child of the button, the caption moves, hides and scales with it: size 2.6 shows as
    // 2.34.
    panel.txtNext = p.Text("txtNext", panel.btnNext, {0, -0.58f, 0}, {1.6f, 0.34f}, 2.6f,
                           HorizontalAlignment::Center, Color::white());
    panel.txtNext->text = texts.GetText("NEXT");
}

// Position and scale repeat rightAtRest and rightScaleAtRest of WonPanel::Placement. Folded, the
// plate's width of 460 shrinks to 368, within the 500 of the left plate in front. The title and
// the no-awards text get no words here.
void BuildRightPanel(const Parts& p, GameObject* whole, WonPanel& panel) {
    GameObject* right = p.Make("RightPanel", whole, {-2.75f, -0.3f, 0});
    right->transform()->SetLocalScale({0.8f, 1, 1});
    panel.rightPanel = right;
    p.Plate(right, 3, {460, 600});
    panel.txtAwardsTitle = p.Text("txtAwardsTitle", right, {0.15f, 2.45f, 0}, {3.2f, 0.6f}, 4.8f);
    panel.txtAwardsTitle->fontStyle = engine::FontStyle::Bold;

    GameObject* received = p.Make("AwardsReceived", right, {0.1f, 0, 0});
    panel.awardsReceived = received;
    // The double pointers name the panel fields to fill, so one loop can build each slot and store
    // its parts. The spark number is a picture of "ui.particles".
    struct Slot {
        const char* name;
        engine::Sprite** icon;
        engine::Label** label;
        engine::ParticleSystem** sparks;
        Vector2 at;
        int spark;
        Color tint;
    };
    const Color gold{1, 0.85f, 0.35f, 1}, jade{0.6f, 1, 0.75f, 1};
    // The order must follow WonPanel::kIconAtRest, because the loop pairs them by index: Shuffle,
    // at index 5, takes picture 27. Keep exactly kAwardCount rows, with coins first.
    const Slot slots[] = {
        {"Coins",
         &panel.sprAwardsCoins,
         &panel.txtCoins,
         &panel.psAwardsCoins,
         {-0.2f, 1.35f},
         5,
         gold},
        {"Hint", &panel.sprAwardsHint, &panel.txtHint, &panel.psAwardsHint, {-1.0f, 0.2f}, 3, jade},
        {"Undo", &panel.sprAwardsUndo, &panel.txtUndo, &panel.psAwardsUndo, {0.75f, 0.2f}, 3, jade},
        {"Luck",
         &panel.sprAwardsLuck,
         &panel.txtLuck,
         &panel.psAwardsLuck,
         {-1.0f, -0.9f},
         3,
         jade},
        {"Smoke",
         &panel.sprAwardsSmoke,
         &panel.txtSmoke,
         &panel.psAwardsSmoke,
         {0.75f, -0.9f},
         3,
         jade},
        {"Shuffle",
         &panel.sprAwardsShuffle,
         &panel.txtShuffle,
         &panel.psAwardsShuffle,
         {-1.0f, -2.0f},
         3,
         jade},
        {"Dragon",
         &panel.sprAwardsDragon,
         &panel.txtDragon,
         &panel.psAwardsDragon,
         {0.75f, -2.0f},
         3,
         jade},
    };
    for (std::size_t k = 0; k < std::size(slots); ++k) {
        const Slot& s = slots[k];
        // Only the first row gets the larger amount text, set a little farther right.
        const bool coins = k == 0;
        GameObject* slot = p.Make(s.name, received, {s.at.x, s.at.y, 0});
        *s.icon = p.Picture("Icon", slot, WonPanel::kIconCollection, WonPanel::kIconAtRest[k],
                            {-0.45f, 0, 0}, 0.8f);
        *s.label = p.Text("Amount", slot, {coins ? 0.75f : 0.55f, 0, 0}, {1.2f, 0.55f},
                          coins ? 4.8f : 3.8f, HorizontalAlignment::Left);
        (*s.label)->fontStyle = engine::FontStyle::Bold;
        (*s.label)->text = "+0";
        *s.sparks = AwardSparks(p, slot, {-0.45f, 0, -0.1f}, s.spark, s.tint);
    }

    // This group takes the same space on the plate as AwardsReceived, so only one of the two
    // should be active at a time.
    GameObject* notReceived = p.Make("AwardsNotReceived", right, {0.15f, 0, 0});
    panel.awardsNotReceived = notReceived;
    panel.txtNoAwards = p.Text("txtNoAwards", notReceived, {0, 0, 0}, {3.2f, 3.6f}, 4.2f);
    panel.txtNoAwards->wordWrap = true;
    notReceived->SetActive(false);
}

// The prompt hangs from the root, not from WholePanel, so it moves independently of the plates.
// Its y of 14 is the default parkDistance, above the screen.
void BuildRateUs(const Parts& p, GameObject* root, WonPanel& panel, GameManager& gm) {
    GameObject* rate = p.Make("RateUsPanel", root, {0, 14, -1});
    panel.rateUsPanel = rate;
    p.Plate(rate, 3, {760, 460});
    panel.txtRateUs = p.Text("txtRateUs", rate, {0, 1.55f, 0}, {6, 0.8f}, 6);
    panel.txtRateUs->fontStyle = engine::FontStyle::Bold;
    panel.txtLikeIt = p.Text("txtLikeIt", rate, {0, 0.55f, 0}, {6.6f, 1}, 3.6f);
    panel.txtLikeIt->wordWrap = true;
    WonPanel* target = &panel;
    for (int k = 0; k < WonPanel::kStarCount; ++k) {
        // Centres the row: the stars stand at -2.4, -1.2, 0, 1.2 and 2.4. The 2 is the middle
        // index of five stars and must change if kStarCount does.
        const float x = (static_cast<float>(k) - 2) * 1.2f;
        GameObject* star = p.Button("Star" + std::to_string(k + 1), rate, "ui.panels", 7,
                                    {x, -0.9f, -0.1f}, 1, {});
        // The listener is added after creation because it passes the star itself, which does not
        // exist yet while Button is being called.
        star->GetComponent<engine::Button>()->onClick.AddListener(
            [target, star] { target->ClickedStars(star); });
        // The lit picture lies just in front of the unlit one, so activating it is enough to light
        // the star. The array keeps them from left to right.
        engine::Sprite* lit = p.Picture("Lit", star, "ui.panels", 6, {0, 0, -0.02f});
        lit->gameObject()->SetActive(false);
        panel.rateUsVisibleStars[static_cast<std::size_t>(k)] = lit->gameObject();
    }
    p.Button("btnClose", rate, "ui.buttons", 6, {3.45f, 1.95f, -0.1f}, 0.7f,
             [&gm] { gm.OnCloseRateUsClicked(); });
}

}  // namespace

// The order matters: the component comes before the builders that fill it, and ResetStuff comes
// after all of them.
WonPanel* BuildWonPanel(engine::World& world, GameObject* parent, int layer, GameManager& gm) {
    const Parts p{world, layer};
    GameObject* root = p.Make("WonPanel", parent, {0, 0, -4});
    auto* panel = root->AddComponent<WonPanel>();
    panel->GM = &gm;

    engine::Sprite* overlay = p.Picture("FullOverlay", root, "ui.overlay", 1, {0, 0, 1}, kCover);
    // The overlay's scale of 400 turns this 1 by 1 collider into one of 400 by 400. The blocker
    // below is unscaled and so states its full size.
    overlay->gameObject()->AddComponent<engine::BoxCollider>()->size = {1, 1, 0.1f};
    overlay->gameObject()->SetActive(false);
    panel->sprFullOverlay = overlay;

    // Starts at the default parkDistance of 14 above the root.
    GameObject* whole = p.Make("WholePanel", root, {0, 14, 0});
    panel->wholePanel = whole;
    BuildLeftPanel(p, whole, *panel, gm);
    BuildRightPanel(p, whole, *panel);
    BuildRateUs(p, root, *panel, gm);

    // In front of every button of the panel and the prompt.
    GameObject* blocker = p.Make("FullscreenBlocker", root, {0, 0, -4.5f});
    // It has no picture, so it stays invisible even when active. The nearest buttons, on the left
    // plate, lie at -3 - 0.1 = -3.1, behind its -4.5.
    blocker->AddComponent<engine::BoxCollider>()->size = {kCover, kCover, 0.1f};
    blocker->SetActive(false);
    panel->fullscreenBlocker = blocker;
    // Must stay last: it places and hides the parts through the panel's pointers, which are null
    // until the builders have run.
    panel->ResetStuff();
    return panel;
}
