/*
 * Builds the whole menu as one object tree: the home screen at the origin, three map pages of
 * level sets to its right, and a UI root 100 units above them for a second camera. BuildMenuScene
 * makes the cameras and manager components first, wires them together, then runs the builders,
 * which store the parts they make in MenuManager's fields for its later use. As parts are made,
 * their tall-window variants are handed to MenuLayout. The order matters: builders read
 * menu.layout, cam2 and levelPanels, so the managers precede them and the map precedes the UI. The
 * cameras look from z -10, so a smaller z lies in front.
 */
#include "menu/MenuScene.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/ViewFit.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "menu/LevelPanel.h"
#include "menu/LevelPrompt.h"
#include "menu/LevelSelectionButton.h"
#include "menu/MenuButton.h"
#include "menu/MenuDesktopInput.h"
#include "menu/MenuLayout.h"
#include "menu/MenuManager.h"
#include "menu/ParallaxScrolling.h"
#include "menu/PreviewFade.h"
#include "menu/ResumeOffer.h"
#include "menu/ViewAnchor.h"
#include "tutorials/TutorialMenu.h"
#include "ui/FocusRing.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// The art's collections and picture numbers.
constexpr const char* kHomeArt = "menu.home";
// Picture numbers count within their own collection, so the same number means different art
// elsewhere: 5 is the title plaque here and the near layer in the map's collection.
constexpr int kHomeBackground = 1, kClassicPreview = 2, kLacquerPreview = 3, kChest = 4,
              kTitlePlaque = 5, kThemeLeft = 6, kThemeRight = 7, kCoinsPlate = 8;
constexpr const char* kMapArt = "menu.map";
// Numbers 1 to 3 of this collection are the map pages themselves; BuildLevelMap passes its page
// counter straight in as the picture number, so those three must keep their order.
constexpr int kFarLayer = 4, kNearLayer = 5, kSetCaption = 6, kClosedSet = 7, kClosedLock = 8;
constexpr const char* kLevelArt = "menu.level";
constexpr int kLevelOpen = 1, kLevelLocked = 2, kSelector = 4, kSelectorRing = 5, kLockBody = 6,
              kLockDot = 7, kShackle = 9, kLevelFocusRing = 10;
constexpr const char* kPromptArt = "menu.prompt";
constexpr int kGoalPanel = 1, kShopPanel = 2, kShopSlot = 3, kPriceTag = 4, kCoin = 5,
              kPromptChest = 6, kLevelRibbon = 7;
constexpr const char* kToolArt = "menu.tools";
constexpr const char* kSwitchArt = "menu.switches";
constexpr const char* kMedalArt = "menu.medals";
constexpr const char* kGoalArt = "menu.goal";
constexpr const char* kPanelArt = "ui.panels";
constexpr int kBigPanel = 3, kTitleRibbon = 4, kInnerPlate = 5, kGameCompletePanel = 15,
              kTrophy = 16;
constexpr const char* kButtonArt = "ui.buttons";
constexpr int kInfoButton = 9, kCloseButton = 6, kHomeButton = 12, kWideGreen = 20, kBigPlay = 24;
constexpr const char* kOverlayArt = "ui.overlay";
constexpr int kTint = 1;
constexpr const char* kParticleArt = "ui.particles";
constexpr int kStar = 3, kGlint = 5;
constexpr const char* kLessonArt = "ui.lesson";
constexpr int kLessonRing = 1, kLessonArrow = 2, kLessonDim = 3, kLessonHole = 4, kLessonPanel = 5;

// One map page is as wide as the page pictures; the views fit a page's three level sets.
constexpr float kPageWidth = 19.2f;
constexpr Vector2 kViewContent{18.6f, 10};
// A tall window's view fits one level set across, and the stacked home screen and panels.
constexpr Vector2 kTallViewContent{6.4f, 11.4f};
// The panels' world lies this far above the strip, out of the moving camera's sight.
constexpr float kUiHeight = 100;
// The layer of everything under the UI object, which only the static camera draws.
constexpr int kUiLayer = 9;
// The tint square is this wide in world units; scaled up it covers any view.
constexpr float kTintSize = 0.16f;
// Edge length of the tints that have to reach past the view. Tint divides it by kTintSize, so such
// a square ends up scaled by 4000 / 0.16 = 25000.
constexpr float kCover = 4000;

constexpr Color Hex(unsigned rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255,
            static_cast<float>((rgb >> 8) & 0xff) / 255, static_cast<float>(rgb & 0xff) / 255,
            alpha};
}
constexpr Color kSkyTop = Hex(0x7EC3E6);
constexpr Color kInk = Hex(0x2A2118);
constexpr Color kGoldText = Hex(0xFFE58A);

// Level sets: their page and their place on it.
struct SetPlace {
    float x, y;
};
// Pages are centred at 19.2, 38.4 and 57.6. The first holds three sets 6.2 apart, the other two
// hold a pair at 4 to either side of the centre. The index here becomes the index in
// menu.levelPanels and decides the level numbers, so reordering entries renumbers levels.
constexpr std::array<SetPlace, 7> kSets{{{19.2f - 6.2f, 2.6f},
                                         {19.2f, 2.6f},
                                         {19.2f + 6.2f, 2.6f},
                                         {38.4f - 4, 2.6f},
                                         {38.4f + 4, 2.6f},
                                         {57.6f - 4, 2.6f},
                                         {57.6f + 4, 2.6f}}};
// Buttons of a set: three columns and three rows around the set's top middle.
constexpr float kColumnStep = 1.8f, kRowStep = 1.75f;
// Local to the set. With the set at y 2.6 the caption's centre starts at 2.6 - 8 = -5.4, just
// below the lower edge (-5) of a view 10 units tall.
constexpr float kCaptionStartY = -8;

// Base of the other helpers. The layer is copied from the parent at this moment, so a parent's
// layer must be set before its children are made; a later change does not reach them through here.
// The position is relative to the parent, or to the world for a null parent.
GameObject* Object(World& world, GameObject* parent, const std::string& name, Vector3 at) {
    GameObject* o = world.CreateGameObject(name, parent);
    if (parent != nullptr) o->SetLayer(parent->layer());
    o->transform()->SetLocalPosition(at);
    return o;
}

engine::Sprite* AddSprite(GameObject* o, const char* collection, int id) {
    auto* s = o->AddComponent<engine::Sprite>();
    s->collection = collection;
    s->spriteId = id;
    return s;
}

// Scales x and y alike but leaves z at 1, so children hung on a scaled picture keep their depth
// offsets.
engine::Sprite* Picture(World& world, GameObject* parent, const std::string& name,
                        const char* collection, int id, Vector3 at, float scale = 1) {
    GameObject* o = Object(world, parent, name, at);
    o->transform()->SetLocalScale({scale, scale, 1});
    return AddSprite(o, collection, id);
}

// The dimensions are hundredths of a world unit at scale 1: the {320, 96} buttons below are given
// tap areas of 3.2 by 0.96. Text boxes and positions use world units, so the two must not be
// mixed.
engine::SlicedSprite* Sliced(World& world, GameObject* parent, const std::string& name,
                             const char* collection, int id, Vector3 at, Vector2 dimensions) {
    GameObject* o = Object(world, parent, name, at);
    auto* s = o->AddComponent<engine::SlicedSprite>();
    s->collection = collection;
    s->spriteId = id;
    s->dimensions = dimensions;
    return s;
}

// A square of one colour, `size` world units large.
engine::Sprite* Tint(World& world, GameObject* parent, const std::string& name, Vector3 at,
                     Vector2 size, Color colour) {
    GameObject* o = Object(world, parent, name, at);
    o->transform()->SetLocalScale({size.x / kTintSize, size.y / kTintSize, 1});
    engine::Sprite* s = AddSprite(o, kOverlayArt, kTint);
    s->color = colour;
    return s;
}

// The text starts at `size` and may shrink to 45% of it to stay in its box, but does not grow
// beyond it. The title's 11, for instance, can drop to 4.95. A caption that may run long in some
// language therefore needs a box that holds it at the smaller size.
engine::Label* Text(World& world, GameObject* parent, const std::string& name,
                    const std::string& text, Vector3 at, Vector2 box, float size,
                    Color colour = Color::white(), bool bold = false) {
    GameObject* o = Object(world, parent, name, at);
    auto* label = o->AddComponent<engine::Label>();
    label->text = text;
    label->size = box;
    label->fontSize = size;
    label->fontSizeMax = size;
    label->fontSizeMin = size * 0.45f;
    label->autoSize = true;
    label->color = colour;
    if (bold) label->fontStyle = engine::FontStyle::Bold;
    return label;
}

// The part's place in a tall window (see MenuLayout); the rest stays as built.
void TallAt(MenuLayout& layout, GameObject* part, Vector2 at, float scale = 0) {
    // The part's depth is read from where it stands now, so it must already be at its final z when
    // this is called. A scale of 0 means that the tall window leaves the scale alone.
    MenuLayout::Tall tall;
    tall.position = Vector3{at.x, at.y, part->transform()->localPosition().z};
    if (scale > 0) tall.scale = Vector3{scale, scale, 1};
    layout.Add(part, tall);
}
void TallAt(MenuLayout& layout, engine::Component* part, Vector2 at, float scale = 0) {
    TallAt(layout, part->gameObject(), at, scale);
}

// A tap area on `o` that runs `onClick`; `graphic` darkens while pressed.
MenuButton* Clickable(GameObject* o, Vector2 size, engine::Sprite* graphic,
                      std::function<void()> onClick) {
    // The tap area is given in the object's own units, so it shrinks and grows with the object's
    // scale and with that of its parents.
    auto* collider = o->AddComponent<engine::BoxCollider>();
    collider->size = {size.x, size.y, 0.1f};
    auto* button = o->AddComponent<MenuButton>();
    button->graphic = graphic;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// Catches every tap on its area while it is active.
GameObject* Blocker(World& world, GameObject* parent, const std::string& name, Vector3 at,
                    Vector2 size) {
    GameObject* o = Object(world, parent, name, at);
    // There is a collider but no MenuButton, so a tap that ends here runs nothing.
    o->AddComponent<engine::BoxCollider>()->size = {size.x, size.y, 0.1f};
    return o;
}

// Filled by position at the places that use it, so the order of these fields is part of the
// contract: inserting or swapping one would silently shift the numbers in those lists. Rate is per
// second of the duration, burst is the count released at once.
struct ParticleLook {
    bool loop;
    float duration, rate;
    int burst;
    float radius, speed, lifetime, size;
    Color start, end;
    Vector3 gravity;
    int picture;  // of the particle collection
};

engine::ParticleSystem* Particles(World& world, GameObject* parent, const std::string& name,
                                  Vector3 at, const ParticleLook& look) {
    auto* ps = Object(world, parent, name, at)->AddComponent<engine::ParticleSystem>();
    ps->loop = look.loop;
    // Looping effects start by themselves; one-shot effects stay still until some code plays them.
    ps->playOnAwake = look.loop;
    ps->duration = look.duration;
    ps->emissionRate = look.rate;
    ps->burstCount = look.burst;
    ps->shapeRadius = look.radius;
    ps->startSpeed = look.speed;
    ps->startLifetime = look.lifetime;
    ps->startSize = look.size;
    ps->startColor = look.start;
    ps->endColor = look.end;
    ps->gravity = look.gravity;
    ps->material.SetTexture("_MainTex", {kParticleArt, look.picture});
    return ps;
}

engine::Camera* MakeCamera(World& world, GameObject* parent, const std::string& name, Vector3 at,
                           float depth) {
    GameObject* o = Object(world, parent, name, at);
    auto* camera = o->AddComponent<engine::Camera>();
    // The orthographic size is half the view's height, here 10 / 2 = 5. It is the starting value;
    // the ViewFit added below gets both the wide and the tall content to fit.
    camera->orthographicSize = kViewContent.y / 2;
    camera->depth = depth;
    camera->backgroundColor = kSkyTop;
    auto* fit = o->AddComponent<ViewFit>();
    fit->camera = camera;
    fit->content = kViewContent;
    fit->tallContent = kTallViewContent;
    return camera;
}

// The two layers behind the strip, each a row of its repeating picture long enough for every
// camera position, with the ground carried on below the picture for tall windows.
void BuildLayers(World& world, ParallaxScrolling& scroll) {
    GameObject* root = Object(world, nullptr, "Layers", {});
    struct L {
        const char* name;
        int picture;
        float z;
        Color ground;
    };
    // The name does more than label the object: the end of the loop body compares it with
    // "SecondLayer" to choose which scroll field receives the transform. Renaming that layer in
    // one place alone would put both layers into thirdLayer and leave secondLayer unset.
    for (const L& layer : {L{"SecondLayer", kNearLayer, 20, Hex(0x2E6B48)},
                           L{"ThirdLayer", kFarLayer, 30, Hex(0x7FA4A6)}}) {
        GameObject* o = Object(world, root, layer.name, {0, 0, layer.z});
        // Five copies, centred from -19.2 to 57.6. That is one page to the left of the home screen
        // and on to the last map page, with the pictures named from 1 to 5.
        for (int k = -1; k <= 3; ++k) {
            const float x = static_cast<float>(k) * kPageWidth;
            Picture(world, o, "Picture" + std::to_string(k + 2), kMapArt, layer.picture, {x, 0, 0});
            // The square is 20 tall and centred at -15, so it spans y -25 to -5. The extra 0.05 of
            // width makes neighbours overlap a little, which keeps a hairline gap from showing
            // between them.
            Tint(world, o, "Ground" + std::to_string(k + 2), {x, -15, 0}, {kPageWidth + 0.05f, 20},
                 layer.ground);
        }
        (std::string_view(layer.name) == "SecondLayer" ? scroll.secondLayer : scroll.thirdLayer) =
            o->transform();
    }
}

// Makes the home screen around the origin and stores in MenuManager the sprites and labels it has
// to change later: the two switches, the theme previews and the coin count. Needs menu.layout to
// be set.
void BuildHome(World& world, MenuManager& menu) {
    GameObject* home = Object(world, nullptr, "Home", {});
    // A little larger than a page, so that no edge shows at the widest view a page fits.
    Picture(world, home, "Background", kHomeArt, kHomeBackground, {0, 0, 10}, 1.08f);
    // The ground goes on below the picture for tall windows, as wide as the picture.
    Tint(world, home, "Ground", {0, -15.3f, 10}, {19.44f, 20}, Hex(0x245E37));

    MenuLayout& layout = *menu.layout;
    // A tall window stacks the home screen's controls down the middle.
    constexpr float kTallTitleY = 2.05f, kTallPlayY = 0.1f, kTallRowY = -1.55f;
    TallAt(layout,
           Sliced(world, home, "Plaque", kHomeArt, kTitlePlaque, {0, 3.35f, 0.2f}, {620, 170}),
           {0, kTallTitleY}, 0.92f);
    TallAt(layout,
           Text(world, home, "Title", "Mahjong", {0, 3.35f, 0}, {5.6f, 1.4f}, 11, kGoldText, true),
           {0, kTallTitleY}, 0.92f);

    engine::Sprite* play = Picture(world, home, "Play", kButtonArt, kBigPlay, {0, 1.15f, 0}, 1.25f);
    // The lambda captures the MenuManager that `menu` refers to, not the parameter itself, so it
    // stays valid after this function returns, for as long as that component lives. The same holds
    // for the other [&menu] handlers.
    Clickable(play->gameObject(), {3, 1.3f}, play, [&menu] { menu.OnPlayClicked(); });
    TallAt(layout, play, {0, kTallPlayY});

    engine::Sprite* info =
        Picture(world, home, "Info", kButtonArt, kInfoButton, {-1.8f, -0.75f, 0});
    Clickable(info->gameObject(), {1.2f, 1.2f}, info, [&menu] { menu.OnInfoClicked(); });
    // The "on" picture is a starting value. MenuManager keeps the sprite pointer, and the tap
    // handler below goes to it as well.
    menu.sprSound =
        Picture(world, home, "Sounds", kSwitchArt, MenuManager::kSoundOn, {0, -0.75f, 0}, 1.05f);
    Clickable(menu.sprSound->gameObject(), {1.1f, 1.1f}, menu.sprSound,
              [&menu] { menu.OnSoundsClicked(); });
    menu.sprMusic =
        Picture(world, home, "Music", kSwitchArt, MenuManager::kMusicOn, {1.8f, -0.75f, 0}, 1.05f);
    Clickable(menu.sprMusic->gameObject(), {1.1f, 1.1f}, menu.sprMusic,
              [&menu] { menu.OnMusicClicked(); });
    TallAt(layout, info, {-1.8f, kTallRowY});
    TallAt(layout, menu.sprSound, {0, kTallRowY});
    TallAt(layout, menu.sprMusic, {1.8f, kTallRowY});

    // The tile-theme switch: the preview of the theme in use between two arrows.
    GameObject* tiles = Object(world, home, "Tiles", {0, -3.05f, 0});
    Sliced(world, tiles, "Plate", kPanelArt, kInnerPlate, {0, 0, 0.3f}, {560, 300});
    GameObject* window = Object(world, tiles, "Window", {0, 0, 0});
    // PreviewFade sits on the parent of both previews and gets them as a list. The second one
    // starts kPreviewAside to the side, so at the start the classic preview is the one in place.
    auto* fade = window->AddComponent<PreviewFade>();
    engine::Sprite* classic = Picture(world, window, "Classic", kHomeArt, kClassicPreview, {});
    engine::Sprite* slovak = Picture(world, window, "Slovak", kHomeArt, kLacquerPreview,
                                     {MenuManager::kPreviewAside, 0, 0});
    fade->previews = {classic, slovak};
    menu.tilesClassic = classic->gameObject();
    menu.tilesSlovak = slovak->gameObject();
    engine::Sprite* left = Picture(world, tiles, "Left", kHomeArt, kThemeLeft, {-3.35f, 0, -0.1f});
    Clickable(left->gameObject(), {1.1f, 1.1f}, left, [&menu] { menu.TilesetLeftClicked(); });
    engine::Sprite* right =
        Picture(world, tiles, "Right", kHomeArt, kThemeRight, {3.35f, 0, -0.1f});
    Clickable(right->gameObject(), {1.1f, 1.1f}, right, [&menu] { menu.TilesetRightClicked(); });
    // Smaller, with the arrows drawn in, so the switch fits the narrow view.
    TallAt(layout, tiles, {0, -3.9f}, 0.8f);
    // These places are local to the switch, which is itself scaled by 0.8 in a tall window. The
    // arrow's tap area then ends at (3.3 + 0.55) * 0.8 = 3.08, inside the 3.2 that half a tall
    // view offers.
    TallAt(layout, left, {-3.3f, 0});
    TallAt(layout, right, {3.3f, 0});

    GameObject* chest = Object(world, home, "Chest", {-6.6f, 3.2f, 0});
    Picture(world, chest, "Picture", kHomeArt, kChest, {0, 0.25f, 0});
    Sliced(world, chest, "Plate", kHomeArt, kCoinsPlate, {0, -0.75f, 0.05f}, {220, 70});
    menu.txtChestCoins =
        Text(world, chest, "Coins", "0", {0, -0.75f, -0.05f}, {1.8f, 0.5f}, 4.2f, kGoldText, true);
    // At x -6.6 the chest would lie outside a tall view, which reaches 3.2 to either side, so it
    // moves to the middle above the title.
    TallAt(layout, chest, {0, 4.15f});

    // In front of the home screen's controls while the map is shown.
    menu.firstScreenBlocker =
        Blocker(world, home, "FirstScreenBlocker", {0, 0, -1}, {kPageWidth, 40});
}

// One level button, the template of all 63: its base, number, medal, selector and lock.
LevelSelectionButton* BuildLevelButton(World& world, GameObject* parent) {
    // Whatever is built here is copied into the other buttons, so the template must be complete
    // before BuildFirstSet clones it. Depths run from the selector at 0.1 behind the base, through
    // number and medal, to the lock at -0.3 in front.
    GameObject* o = Object(world, parent, "Level1", {});
    AddSprite(o, kLevelArt, kLevelOpen);
    auto* button = o->AddComponent<LevelSelectionButton>();
    button->btnCollider = o->AddComponent<engine::BoxCollider>();
    button->btnCollider->size = {1.3f, 1.3f, 0.1f};
    button->levelID = 1;
    // Must stay the one label inside a button: BuildLevelMap finds it by type, not by name, when
    // it writes the level's number.
    Text(world, o, "Number", "1", {0, 0.04f, -0.05f}, {1, 0.7f}, 5.6f, Color::white(), true);
    button->coinSprite = Picture(world, o, "Medal", kMedalArt, LevelSelectionButton::MedalSprite(0),
                                 {0, -0.66f, -0.1f}, 0.6f);

    GameObject* selector = Object(world, o, "Selector", {0, 0, 0.1f});
    AddSprite(selector, kLevelArt, kSelector);
    button->selectorObject = selector;
    button->selectorRing =
        Picture(world, selector, "Ring", kLevelArt, kSelectorRing, {0, 0, -0.35f})->gameObject();
    selector->SetActive(false);

    // The lock has two children that stand for its two states: "Locked" with the grey base, body
    // and dots, and "Unlocked" with a loose shackle, which starts inactive. Both objLock and
    // lockObject point to their common parent.
    GameObject* lock = Object(world, o, "Lock", {0, 0, -0.3f});
    button->objLock = lock;
    button->lockObject = lock;
    GameObject* closed = Object(world, lock, "Locked", {});
    button->objLocked = closed;
    AddSprite(Object(world, closed, "Grey", {}), kLevelArt, kLevelLocked);
    GameObject* body = Object(world, closed, "Body", {0, -0.1f, -0.05f});
    // The scale applies to the shackle and dots below as well, since they are children of the
    // body; their offsets are in the unscaled picture's units. The shackle's z of 0.01 puts it
    // just behind the body.
    body->transform()->SetLocalScale({0.55f, 0.55f, 1});
    AddSprite(body, kLevelArt, kLockBody);
    Picture(world, body, "Shackle", kLevelArt, kShackle, {0, 0.56f, 0.01f});
    // The dots over the body's holes: three columns of six.
    std::array<std::array<GameObject*, LevelSelectionButton::kDotsPerColumn>*, 3> columns{
        &button->lockDotsLeft, &button->lockDotsMiddle, &button->lockDotsRight};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < LevelSelectionButton::kDotsPerColumn; ++r) {
            // Columns stand at x -0.24, 0 and 0.24; rows go down from 0.4 in steps of 0.16, so the
            // sixth dot is at 0.4 - 0.8 = -0.4. Each dot is stored by column and row, with the top
            // row first.
            const Vector3 at{-0.24f + 0.24f * static_cast<float>(c),
                             0.4f - 0.16f * static_cast<float>(r), -0.01f};
            (*columns[static_cast<std::size_t>(c)])[static_cast<std::size_t>(r)] =
                Picture(world, body, "Dot" + std::to_string(c) + std::to_string(r), kLevelArt,
                        kLockDot, at)
                    ->gameObject();
        }
    }
    // Height and scale match the closed shackle, so the loose one can take its place without a
    // jump: the body is at -0.1 and the shackle 0.56 * 0.55 = 0.308 above it, which gives about
    // 0.21.
    GameObject* open = Object(world, lock, "Unlocked", {0, 0.21f, 0});
    button->objUnlocked = open;
    engine::Sprite* falling = Picture(world, open, "Picture", kLevelArt, kShackle,
                                      {0, 0, LevelSelectionButton::kUnlockedStartZ}, 0.55f);
    button->trUnlocked = falling->transform();
    button->sprUnlocked = falling;
    open->SetActive(false);
    return button;
}

// Builds one complete set, the template for the other six: nine buttons cloned from the first, the
// overlay of a closed set and the caption. A part added to the set after BuildLevelMap has cloned
// it would appear on the first set alone.
LevelPanel* BuildFirstSet(World& world, GameObject* map) {
    GameObject* set = Object(world, map, "Set1", {kSets[0].x, kSets[0].y, 0});
    auto* panel = set->AddComponent<LevelPanel>();
    LevelSelectionButton* first = BuildLevelButton(world, set);
    panel->levels.push_back(first);
    for (int i = 1; i < LevelPanel::kLevelsPerSet; ++i) {
        // Both this clone and the set's clone in BuildLevelMap rely on Instantiate pointing the
        // copied component's fields at the copy's own children. Otherwise the copies would share
        // the template's locks, selectors and buttons.
        GameObject* copy = world.Instantiate(*first->gameObject(), set->transform());
        copy->SetName("Level" + std::to_string(i + 1));
        panel->levels.push_back(copy->GetComponent<LevelSelectionButton>());
    }
    for (int i = 0; i < LevelPanel::kLevelsPerSet; ++i) {
        // Button 0 lands at (-1.8, 0), button 4 at (0, -1.75) and button 8 at (1.8, -3.5). The
        // set's own position is thus the place of its top middle button, and the grid grows
        // downwards from there.
        const float x = (static_cast<float>(i % 3) - 1) * kColumnStep;
        const float y = -static_cast<float>(i / 3) * kRowStep;
        panel->levels[static_cast<std::size_t>(i)]->transform()->SetLocalPosition({x, y, 0});
    }

    // Centred on the middle row, at -1.75, and 6 by 5.6 units large, which spans the whole grid.
    // Its z of -0.6 puts it in front of the buttons' closed locks.
    engine::SlicedSprite* overlay =
        Sliced(world, set, "Overlay", kMapArt, kClosedSet, {0, -kRowStep, -0.6f}, {600, 560});
    Picture(world, overlay->gameObject(), "Lock", kMapArt, kClosedLock, {0, 0.1f, -0.1f});
    panel->levelOverlay = overlay->gameObject();

    engine::SlicedSprite* caption = Sliced(world, set, "InfoPanel", kMapArt, kSetCaption,
                                           {0, kCaptionStartY, -0.2f}, {440, 84});
    panel->infoPanel = caption->gameObject();
    // One line on the plate, shrunk where a language runs long.
    panel->txtLevelInfo = Text(world, caption->gameObject(), "Caption", "", {0, 0.08f, -0.05f},
                               {3.9f, 0.62f}, 3.2f, Color::white(), true);
    panel->txtLevelInfo->wordWrap = false;
    return panel;
}

// Lays out the three pages and the seven sets and fills menu.levelPanels in the order of kSets.
// BuildLessons takes its target buttons from that list, so this has to run before BuildUi.
void BuildLevelMap(World& world, MenuManager& menu) {
    GameObject* map = Object(world, nullptr, "LevelMap", {});
    const Color grounds[] = {Hex(0x528C50), Hex(0x97682F), Hex(0xA6AEB6)};
    for (int page = 1; page <= 3; ++page) {
        const float x = kPageWidth * static_cast<float>(page);
        // Pages start one page width to the right, because the home screen occupies the page
        // around x 0. The page number serves as position, picture number and, less one, index of
        // the ground colour.
        Picture(world, map, "Page" + std::to_string(page), kMapArt, page, {x, 0, 5});
        Tint(world, map, "Ground" + std::to_string(page), {x, -15, 5}, {kPageWidth + 0.05f, 20},
             grounds[page - 1]);
    }
    // The night of the last page goes on above its picture.
    Tint(world, map, "Night", {kPageWidth * 3, 15, 5}, {kPageWidth + 0.05f, 20}, Hex(0x33537A));

    LevelPanel* first = BuildFirstSet(world, map);
    menu.levelPanels.push_back(first);
    for (std::size_t k = 1; k < kSets.size(); ++k) {
        // The clone takes along the template's place, so the position is set again from kSets
        // right after.
        GameObject* copy = world.Instantiate(*first->gameObject(), map->transform());
        copy->SetName("Set" + std::to_string(k + 1));
        copy->transform()->SetLocalPosition({kSets[k].x, kSets[k].y, 0});
        menu.levelPanels.push_back(copy->GetComponent<LevelPanel>());
    }
    // Each button shows its level's number; the set gives it its id on every build.
    for (std::size_t k = 0; k < menu.levelPanels.size(); ++k) {
        for (std::size_t i = 0; i < menu.levelPanels[k]->levels.size(); ++i) {
            LevelSelectionButton* button = menu.levelPanels[k]->levels[i];
            // Levels count through the sets from 1. With nine levels a set, button 4 of set 2 gets
            // 2 * 9 + 4 + 1 = 23.
            const int id =
                static_cast<int>(k) * LevelPanel::kLevelsPerSet + static_cast<int>(i) + 1;
            button->levelID = id;
            button->GetComponentInChildren<engine::Label>(true)->text = std::to_string(id);
        }
    }

    // Centred on the second page and three pages wide plus 0.2, it runs from 9.5 to 67.3, just
    // beyond the outer edges of the map at 9.6 and 67.2. At z -1 it lies in front of the sets.
    menu.secondScreenBlocker = Blocker(world, map, "SecondScreenBlocker", {kPageWidth * 2, 0, -1},
                                       {kPageWidth * 3 + 0.2f, 40});
}

// Builds the help panel: the goal's plate on the left and the tools' plate on the right in a wide
// window, one above the other in a tall one. The labels start empty and are stored in MenuManager,
// which holds the pointers to fill them.
void BuildInstructions(World& world, GameObject* ui, MenuManager& menu) {
    GameObject* panel = Object(world, ui, "InfoPanel", MenuManager::kInfoRest);
    menu.infoPanel = panel;
    // A tall window has the goal's plate above the tools' plate, the panel scaled to fit.
    MenuLayout& layout = *menu.layout;
    layout.Add(panel, {.scale = Vector3{0.66f, 0.66f, 1}});
    constexpr float kTallTopY = 7.9f;
    // The plates' places: wide left and right, tall top and bottom; their contents follow.
    constexpr Vector2 kGoalShift{3.75f, 3.95f}, kToolsShift{-3.75f, -3.45f};
    // Moves a part by its plate's shift, starting from where it stands now, so plate and contents
    // keep their arrangement. The goal's plate goes from (-3.75, -0.35) to (0, 3.6) and the tools'
    // plate from (3.75, -0.35) to (0, -3.8). New parts on either plate need this call too, or they
    // stay behind in a tall window.
    const auto column = [&layout](GameObject* part, Vector2 shift) {
        const Vector3 at = part->transform()->localPosition();
        TallAt(layout, part, {at.x + shift.x, at.y + shift.y});
    };
    engine::SlicedSprite* back =
        Sliced(world, panel, "Back", kPanelArt, kBigPanel, {0, 0, 0.2f}, {1560, 880});
    // Turned upright this measures 7.8 by 16.6 units. Under the panel's scale of 0.66 it becomes
    // about 5.15 by 10.96, which fits the tall view's 6.4 by 11.4.
    layout.Add(back->gameObject(), {.dimensions = Vector2{780, 1660}});
    TallAt(layout,
           Sliced(world, panel, "Ribbon", kPanelArt, kTitleRibbon, {0, 4.05f, 0}, {620, 90}),
           {0, kTallTopY});
    menu.txtInstructionsTitle = Text(world, panel, "Title", "", {0, 4.1f, -0.1f}, {5.4f, 0.62f},
                                     4.6f, Color::white(), true);
    TallAt(layout, menu.txtInstructionsTitle, {0, kTallTopY + 0.05f});

    column(Sliced(world, panel, "GoalPlate", kPanelArt, kInnerPlate, {-3.75f, -0.35f, 0.1f},
                  {700, 700})
               ->gameObject(),
           kGoalShift);
    menu.txtGoal =
        Text(world, panel, "Goal", "", {-3.75f, 2.45f, 0}, {6.4f, 0.6f}, 4.4f, kInk, true);
    column(menu.txtGoal->gameObject(), kGoalShift);
    menu.txtInstructions =
        Text(world, panel, "Instructions", "", {-3.75f, -0.6f, 0}, {6.4f, 5.2f}, 3.3f, kInk);
    column(menu.txtInstructions->gameObject(), kGoalShift);

    column(Sliced(world, panel, "ToolsPlate", kPanelArt, kInnerPlate, {3.75f, -0.35f, 0.1f},
                  {700, 700})
               ->gameObject(),
           kToolsShift);
    menu.txtTools =
        Text(world, panel, "Tools", "", {3.75f, 2.45f, 0}, {6.4f, 0.6f}, 4.4f, kInk, true);
    column(menu.txtTools->gameObject(), kToolsShift);
    struct Line {
        const char* name;
        int icon;
        // A pointer to the MenuManager field that receives the row's label, so one loop can fill
        // six differently named fields. A new tool needs a row in the table and a field to go with
        // it.
        engine::Label* MenuManager::*label;
    };
    const Line lines[] = {
        {"Undo", 20, &MenuManager::txtInstrUndo},   {"Shuffle", 21, &MenuManager::txtInstrShuffle},
        {"Hint", 23, &MenuManager::txtInstrHint},   {"Dragon", 54, &MenuManager::txtInstrDragon},
        {"Smoke", 55, &MenuManager::txtInstrSmoke}, {"Luck", 25, &MenuManager::txtInstrLuck}};
    // The rows step down by 0.8, so the sixth sits at 1.65 - 4.0 = -2.35.
    float y = 1.65f;
    for (const Line& line : lines) {
        column(Picture(world, panel, std::string(line.name) + "Icon", kToolArt, line.icon,
                       {0.95f, y, 0}, 0.62f)
                   ->gameObject(),
               kToolsShift);
        engine::Label* label =
            Text(world, panel, line.name, "", {4.2f, y, 0}, {5.2f, 0.72f}, 2.6f, kInk);
        label->alignment = engine::HorizontalAlignment::Left;
        column(label->gameObject(), kToolsShift);
        menu.*line.label = label;
        y -= 0.8f;
    }
    for (engine::Label* label : {menu.txtGoal, menu.txtTools})
        label->alignment = engine::HorizontalAlignment::Left;
    menu.txtInstructions->alignment = engine::HorizontalAlignment::Left;
    menu.txtInstructions->verticalAlignment = engine::VerticalAlignment::Top;

    engine::Sprite* close =
        Picture(world, panel, "Close", kButtonArt, kCloseButton, {7.45f, 4.0f, -0.3f}, 0.9f);
    // In a tall window the button's effective scale is 1.2 * 0.66 = about 0.79, against 0.9 in a
    // wide one.
    Clickable(close->gameObject(), {1.1f, 1.1f}, close, [&menu] { menu.InfoClosed(); });
    // Larger, so that the scaled-down panel's close button stays big enough for a finger.
    TallAt(layout, close, {3.55f, kTallTopY - 0.15f}, 1.2f);
}

// Builds the panel shown for a finished game, and its stars. The stars hang on the UI root, not on
// the panel, so the panel's scale and movement do not affect them. They do not loop, so they wait
// until played: 60 at once and 40 a second for 2.5 seconds make about 160, each fading to alpha 0.
void BuildGameComplete(World& world, GameObject* ui, MenuManager& menu) {
    GameObject* panel = Object(world, ui, "GameComplete", MenuManager::kGameCompleteRest);
    menu.gameComplete = panel;
    // At 0.55 the 11 units of the back come to 6.05, inside the tall view's width of 6.4. The
    // close button's larger tall scale makes up for it: 1.45 * 0.55 = about 0.8.
    menu.layout->Add(panel, {.scale = Vector3{0.55f, 0.55f, 1}});
    Sliced(world, panel, "Back", kPanelArt, kGameCompletePanel, {0, 0, 0.2f}, {1100, 720});
    Picture(world, panel, "Trophy", kPanelArt, kTrophy, {0, 1.6f, 0});
    menu.txtGameComplete =
        Text(world, panel, "Text", "", {0, -1.55f, 0}, {9.2f, 2.2f}, 4.2f, Color::white(), true);
    engine::Sprite* close =
        Picture(world, panel, "Close", kButtonArt, kCloseButton, {5.15f, 3.25f, -0.3f}, 0.9f);
    Clickable(close->gameObject(), {1.1f, 1.1f}, close, [&menu] { menu.GameCompleteClosed(); });
    TallAt(*menu.layout, close, {4.7f, 3.0f}, 1.45f);

    // Behind the panel, in front of the overlay: the stars rain around the panel.
    menu.psGameComplete = Particles(world, ui, "GameCompleteParticles", {0, 1, -11},
                                    {false,
                                     2.5f,
                                     40,
                                     60,
                                     3,
                                     2.2f,
                                     1.8f,
                                     0.35f,
                                     Hex(0xFFE58A),
                                     {1, 0.6f, 0.2f, 0},
                                     {0, -1.2f, 0},
                                     kStar});
}

// Builds the dialog that opens for a level: goal, shop, coin chest and play button over a tint.
// Goal, shop and chest start at LevelPrompt's rest places, whereas play and close are built where
// they belong beside the opened shop. The blocker is the one MenuManager uses too, so both
// components switch the same object.
void BuildPrompt(World& world, GameObject* ui, MenuManager& menu, GameObject* blocker) {
    GameObject* root = Object(world, ui, "LevelPrompt", {});
    auto* prompt = root->AddComponent<LevelPrompt>();
    menu.levelPrompt = prompt;
    prompt->fullscreenBlocker = blocker;

    prompt->sprFullOverlay =
        Tint(world, root, "Overlay", {0, 0, -3}, {kCover, kCover}, LevelPrompt::kOverlayRest);
    // The collider sits on the tint and is scaled with it, so a size of 1 by 1 grows to 25000
    // units across and the tint also holds back taps meant for what lies behind it.
    prompt->sprFullOverlay->gameObject()->AddComponent<engine::BoxCollider>()->size = {1, 1, 0};

    GameObject* whole = Object(world, root, "Panel", LevelPrompt::kPanelRest);
    prompt->wholePanel = whole;
    // A tall window has the goal above the shop, the coins and the play button below, all a
    // little smaller; the parts come apart upwards and downwards.
    MenuLayout& layout = *menu.layout;
    layout.prompt = prompt;
    layout.Add(whole, {.scale = Vector3{0.74f, 0.74f, 1}});
    constexpr float kTallRestY = 0.75f, kTallBottomY = -6.2f;
    // Three pairs for goal, shop and chest: first the place where the part starts, then where it
    // ends up. Goal and shop part from y 0.75 to 3.8 and -2.15; the chest slides sideways along
    // the bottom. The shop, 6.6 tall, then reaches up to 1.15, so the goal's back is cut to 5
    // units and ends at 1.3; at its full 6.2 it would reach down to 0.7 and overlap.
    layout.tallPrompt = {{0, kTallRestY, LevelPrompt::kGoalRest.z},
                         {0, 3.8f, LevelPrompt::kGoalRest.z},
                         {0, kTallRestY, LevelPrompt::kShopRest.z},
                         {0, -2.15f, LevelPrompt::kShopRest.z},
                         {LevelPrompt::kChestRest.x, kTallBottomY, LevelPrompt::kChestRest.z},
                         {-2.3f, kTallBottomY, LevelPrompt::kChestRest.z}};

    GameObject* goal = Object(world, whole, "Goal", LevelPrompt::kGoalRest);
    prompt->goalPanel = goal;
    // Shorter in a tall window, with its contents drawn together.
    layout.Add(
        Sliced(world, goal, "Back", kPromptArt, kGoalPanel, {0, 0, 0}, {560, 620})->gameObject(),
        {.dimensions = Vector2{560, 500}});
    TallAt(layout,
           Sliced(world, goal, "Ribbon", kPromptArt, kLevelRibbon, {0, 2.95f, -0.1f}, {440, 90}),
           {0, 2.35f});
    prompt->txtLevelId =
        Text(world, goal, "Level", "", {0, 3.0f, -0.2f}, {3.8f, 0.62f}, 5, Color::white(), true);
    TallAt(layout, prompt->txtLevelId, {0, 2.4f});
    prompt->sprCoinBig = Picture(world, goal, "Medal", kGoalArt, 6, {0, 1.2f, -0.1f});
    TallAt(layout, prompt->sprCoinBig, {0, 0.8f});
    prompt->txtGoalTitle =
        Text(world, goal, "GoalTitle", "", {0, -0.2f, -0.1f}, {4.6f, 0.55f}, 4.2f, kInk, true);
    TallAt(layout, prompt->txtGoalTitle, {0, -0.5f});
    prompt->txtGoal =
        Text(world, goal, "GoalText", "", {0, -1.55f, -0.1f}, {4.7f, 2.0f}, 3.4f, kInk);
    // The box gets lower together with the shortened back; the text's own place stays the same as
    // in a wide window.
    layout.Add(prompt->txtGoal->gameObject(),
               {.position = Vector3{0, -1.55f, -0.1f}, .box = Vector2{4.7f, 1.55f}});

    GameObject* shop = Object(world, whole, "Shop", LevelPrompt::kShopRest);
    // The shop starts squeezed in width. Its children are scaled along with it, so their positions
    // below are written for the full width.
    shop->transform()->SetLocalScale({LevelPrompt::kShopRestScaleX, 1, 1});
    prompt->shopPanel = shop;
    Sliced(world, shop, "Back", kPromptArt, kShopPanel, {0, 0, 0}, {760, 660});
    prompt->txtToolsShop =
        Text(world, shop, "Title", "", {0, 2.85f, -0.1f}, {5, 0.6f}, 4.6f, kGoldText, true);
    // Slot k is drawn from kShop[k], and its icon, count, price and trail go to index k of the
    // prompt's arrays, so one index means the same tool throughout. Slots fill two rows of three:
    // k = 4 stands at x 0 and y 1.15 - 2.55 = -1.4.
    for (int k = 0; k < LevelPrompt::kToolCount; ++k) {
        const LevelPrompt::ShopItem& item = LevelPrompt::kShop[static_cast<std::size_t>(k)];
        const Vector3 at{(static_cast<float>(k % 3) - 1) * 2.3f,
                         1.15f - static_cast<float>(k / 3) * 2.55f, -0.1f};
        GameObject* slot = Object(world, shop, item.name, at);
        engine::SlicedSprite* back =
            Sliced(world, slot, "Back", kPromptArt, kShopSlot, {0, 0, 0}, {190, 220});
        engine::Sprite* icon =
            Picture(world, slot, "Icon", kToolArt, item.spriteNone, {0, 0.28f, -0.1f});
        prompt->toolIcons[static_cast<std::size_t>(k)] = icon;
        prompt->toolCounts[static_cast<std::size_t>(k)] =
            Text(world, slot, "Count", "0", {0.62f, 0.86f, -0.2f}, {0.6f, 0.45f}, 3.6f, kInk, true);
        Sliced(world, slot, "Tag", kPromptArt, kPriceTag, {0, -0.72f, -0.1f}, {160, 54});
        Picture(world, slot, "Coin", kPromptArt, kCoin, {-0.5f, -0.72f, -0.2f}, 0.62f);
        engine::Label* price =
            Text(world, slot, "Price", std::to_string(item.price), {0.18f, -0.72f, -0.2f},
                 {1.05f, 0.42f}, 3.3f, LevelPrompt::kPriceClosed, true);
        prompt->toolPrices[static_cast<std::size_t>(k)] = price;

        // The trail circles the icon in front of it, from the top of its circle.
        GameObject* circle = Object(world, icon->gameObject(), "TrailCircle", {0, 0, -0.2f});
        // The offset of 0.5 is the radius: turning the parent circle about its centre carries the
        // emitter around the icon. As a one-shot effect it does not start by itself, and its
        // emission is switched off as well until the prompt wants it.
        engine::ParticleSystem* trail = Particles(world, circle, "Trail", {0, 0.5f, 0},
                                                  {false,
                                                   1,
                                                   70,
                                                   0,
                                                   0.05f,
                                                   0.2f,
                                                   0.45f,
                                                   0.24f,
                                                   Hex(0xFFF2B0),
                                                   {1, 0.75f, 0.2f, 0},
                                                   {},
                                                   kGlint});
        trail->SetEmissionEnabled(false);
        prompt->toolTrails[static_cast<std::size_t>(k)] = trail;

        // Must list the tools in the same order as LevelPrompt::kShop and have an entry for every
        // slot. Otherwise a tap would buy a different tool from the one whose icon and price are
        // shown.
        static constexpr void (LevelPrompt::*kBuy[])() = {
            &LevelPrompt::BuyHint,  &LevelPrompt::BuyUndo,    &LevelPrompt::BuyLuck,
            &LevelPrompt::BuySmoke, &LevelPrompt::BuyShuffle, &LevelPrompt::BuyDragon};
        const auto buy = kBuy[k];
        // The prompt pointer and the member pointer are copied into the lambda, since the loop's
        // locals are gone by the time of a tap. The slot is a bare parent of several pictures, so
        // no graphic is passed for darkening.
        Clickable(slot, {1.9f, 2.2f}, nullptr, [prompt, buy] { (prompt->*buy)(); });
        (void)back;
    }

    GameObject* chest = Object(world, whole, "CoinChest", LevelPrompt::kChestRest);
    prompt->coinChest = chest;
    Picture(world, chest, "Picture", kPromptArt, kPromptChest, {0, 0.35f, 0});
    Sliced(world, chest, "Plate", kHomeArt, kCoinsPlate, {0, -0.7f, 0.05f}, {220, 70});
    prompt->txtCoins =
        Text(world, chest, "Coins", "0", {0, -0.7f, -0.05f}, {1.8f, 0.5f}, 4.2f, kGoldText, true);

    GameObject* playButton = Object(world, whole, "Play", {LevelPrompt::kShopShownX, -4.2f, -1});
    engine::SlicedSprite* playBack = playButton->AddComponent<engine::SlicedSprite>();
    playBack->collection = kButtonArt;
    playBack->spriteId = kWideGreen;
    playBack->dimensions = {320, 96};
    prompt->txtPlay = Text(world, playButton, "Caption", "", {0, 0.04f, -0.1f}, {2.6f, 0.6f}, 4.8f,
                           Color::white(), true);
    // Play and close go to MenuManager rather than to the prompt; the tools' purchases go to the
    // prompt directly.
    Clickable(playButton, {3.2f, 0.96f}, playBack, [&menu] { menu.PlayLevel(); });
    prompt->btnPlay = playButton;
    TallAt(layout, playButton, {1.3f, kTallBottomY - 0.15f});

    // The shop is 7.6 wide, so 3.75 from its middle puts the button on the shop's right edge, at
    // the upper corner.
    engine::Sprite* close = Picture(world, whole, "Close", kButtonArt, kCloseButton,
                                    {LevelPrompt::kShopShownX + 3.75f, 3.0f, -1.5f}, 0.9f);
    Clickable(close->gameObject(), {1.1f, 1.1f}, close, [&menu] { menu.HideLevelPrompt(); });
    prompt->btnClose = close->gameObject();
    TallAt(layout, close, {2.75f, 6.3f});
}

// The offer to continue a level left unfinished: a question with two buttons over a tint that
// holds every tap back, in front of the whole menu (the blocker included).
void BuildResumeOffer(World& world, GameObject* ui, MenuManager& menu) {
    GameObject* root = Object(world, ui, "ResumeOffer", {});
    auto* offer = root->AddComponent<ResumeOffer>();
    offer->menu = &menu;
    // Taken over at build time, so menu.selectedLevel must be set before BuildUi runs.
    offer->selectedLevel = menu.selectedLevel;

    // The tint inside lies 0.5 further back, at -18.5, which is still in front of the full-screen
    // blocker at -18. Moving the panel back by more than that half unit would put the tint behind
    // the blocker.
    GameObject* panel = Object(world, root, "Panel", {0, 0, -19});
    offer->panel = panel;
    engine::Sprite* tint =
        Tint(world, panel, "Overlay", {0, 0, 0.5f}, {kCover, kCover}, {0, 0.09f, 0.02f, 0.7f});
    tint->gameObject()->AddComponent<engine::BoxCollider>()->size = {1, 1, 0};
    // A tall window has the question above the two answers, one under the other.
    MenuLayout& layout = *menu.layout;
    layout.Add(
        Sliced(world, panel, "Back", kPromptArt, kGoalPanel, {0, 0, 0}, {900, 440})->gameObject(),
        {.dimensions = Vector2{600, 560}});
    engine::Label* question =
        Text(world, panel, "Question", "", {0, 0.85f, -0.1f}, {7.6f, 1.7f}, 4.6f, kInk, true);
    question->wordWrap = true;
    offer->txtQuestion = question;
    layout.Add(question->gameObject(),
               {.position = Vector3{0, 1.35f, -0.1f}, .box = Vector2{5.4f, 2.2f}});
    // One answer button: its place in both window shapes and the ResumeOffer members that receive
    // its caption and object and handle its tap. Side by side at -2 and 2 the 3.2 wide buttons
    // leave a gap of 0.8; stacked at -0.55 and -1.85 they leave 0.34.
    struct Choice {
        const char* name;
        float x, tallY;
        engine::Label* ResumeOffer::*caption;
        engine::GameObject* ResumeOffer::*object;
        void (ResumeOffer::*click)();
    };
    const Choice choices[] = {{"Continue", -2, -0.55f, &ResumeOffer::txtContinue,
                               &ResumeOffer::btnContinue, &ResumeOffer::ContinueClicked},
                              {"Discard", 2, -1.85f, &ResumeOffer::txtDiscard,
                               &ResumeOffer::btnDiscard, &ResumeOffer::DiscardClicked}};
    for (const Choice& choice : choices) {
        GameObject* button = Object(world, panel, choice.name, {choice.x, -1.25f, -0.2f});
        auto* back = button->AddComponent<engine::SlicedSprite>();
        back->collection = kButtonArt;
        back->spriteId = kWideGreen;
        back->dimensions = {320, 96};
        offer->*choice.caption = Text(world, button, "Caption", "", {0, 0.04f, -0.1f}, {2.6f, 0.6f},
                                      4.8f, Color::white(), true);
        // Copied out because `choices` is a local array: a lambda that referred to `choice` would
        // be left dangling once this function returns.
        const auto click = choice.click;
        Clickable(button, {3.2f, 0.96f}, back, [offer, click] { (offer->*click)(); });
        offer->*choice.object = button;
        // One under the other there is room for wider buttons, and for long words on them.
        layout.Add(button, {.position = Vector3{0, choice.tallY, -0.2f},
                            .dimensions = Vector2{440, 96},
                            .tapArea = Vector3{4.4f, 0.96f, 0.1f}});
        layout.Add((offer->*choice.caption)->gameObject(), {.box = Vector2{3.9f, 0.6f}});
    }
    // The keyboard's ring, as on the map.
    engine::Sprite* ring = Picture(world, root, "FocusRing", kLevelArt, kLevelFocusRing, {});
    auto* focus = ring->gameObject()->AddComponent<FocusRing>();
    focus->ring = ring;
    focus->lift = 0.5f;
    // Disables the sprite alone. The object stays active, so its FocusRing component is still
    // there to show the ring when focus arrives.
    ring->SetEnabled(false);
    offer->focusRing = focus;
}

// The menu's lessons over the level map: a ring with an arrow beside it, the dim overlay around
// the ring (a soft hole and four wide pieces beyond it) and a text panel at the bottom of the
// view. Taps pass only through the hole, onto the ringed button.
void BuildLessons(World& world, GameObject* ui, MenuManager& menu) {
    GameObject* lessons = Object(world, ui, "Lessons", {0, 0, -16});
    auto* tutorial = lessons->AddComponent<TutorialMenu>();
    // Both cameras are needed: the levels to be ringed are in the moving camera's part of the
    // world, the lesson itself in the static camera's.
    tutorial->_camMoving = menu.cam1;
    tutorial->_camStatic = menu.cam2;

    GameObject* ring = Object(world, lessons, "Circle", {});
    tutorial->circle = ring;
    tutorial->sprCircle =
        Picture(world, ring, "Ring", kLessonArt, kLessonRing, {0, 0, -0.1f}, 0.8f);
    tutorial->sprAroundCircle.push_back(
        Picture(world, ring, "Hole", kLessonArt, kLessonHole, {0, 0, 0}, 0.8f));
    // Beyond the hole (2.048 units across at this scale) the overlay goes on to any view's edge.
    constexpr float kHole = 2.048f / 2, kFar = 400;
    // The four pieces meet without overlapping, since an overlap would look darker. "Above" starts
    // at 1.024, runs to 401.024 and is 800 wide, so it covers the corners; "Left" and "Right" are
    // just 2.048 tall and fill the band beside the hole.
    struct Piece {
        const char* name;
        Vector3 at;
        Vector2 size;
    };
    const Piece pieces[] = {{"Above", {0, kHole + kFar / 2, 0}, {2 * kFar, kFar}},
                            {"Below", {0, -kHole - kFar / 2, 0}, {2 * kFar, kFar}},
                            {"Left", {-kHole - kFar / 2, 0, 0}, {kFar, 2 * kHole}},
                            {"Right", {kHole + kFar / 2, 0, 0}, {kFar, 2 * kHole}}};
    for (const Piece& piece : pieces) {
        GameObject* o = Object(world, ring, piece.name, piece.at);
        o->transform()->SetLocalScale({piece.size.x / kTintSize, piece.size.y / kTintSize, 1});
        // The list holds the hole first and then the four pieces, so the overlay can be treated as
        // one. The hole gets no collider; that gap is what lets a tap through.
        tutorial->sprAroundCircle.push_back(AddSprite(o, kLessonArt, kLessonDim));
        // The map and the home button wait behind it: the way on is the ringed button.
        o->AddComponent<engine::BoxCollider>()->size = {kTintSize, kTintSize, 0.1f};
    }
    GameObject* arrow = Object(world, ring, "Arrow", {1.45f, 0, -0.2f});
    AddSprite(arrow, kLessonArt, kLessonArrow);
    tutorial->arrow = arrow;
    // Out and back in one loop, slow at both ends.
    tutorial->arrowCurve = engine::AnimationCurve(
        std::vector<engine::Keyframe>{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});

    // Two nested objects split the work: the anchor follows the bottom middle of the view, and the
    // panel has its own place relative to it. The panel can then slide while the anchor keeps up
    // with a changing window.
    GameObject* bottom = Object(world, lessons, "PanelAnchor", {0, 0, -0.5f});
    auto* anchor = bottom->AddComponent<ViewAnchor>();
    anchor->camera = menu.cam2;
    anchor->viewport = {0.5f, 0};
    anchor->offset = {0, 1.15f};
    GameObject* panel = Object(world, bottom, "Panel", TutorialMenu::kPanelRest);
    tutorial->panel = panel;
    engine::SlicedSprite* back =
        Sliced(world, panel, "Back", kLessonArt, kLessonPanel, {0, 0, 0.1f}, {1000, 180});
    engine::Label* text = Text(world, panel, "Text", "", {0, 0, 0}, {9.4f, 1.4f}, 3.6f, kInk);
    text->wordWrap = true;
    tutorial->txtPanel = text;
    // A tall window's panel is narrower and taller, and still hidden below the view at rest.
    MenuLayout& layout = *menu.layout;
    layout.Add(bottom, {.anchorOffset = Vector2{0, 1.25f}});
    layout.Add(back->gameObject(), {.dimensions = Vector2{600, 250}});
    layout.Add(text->gameObject(), {.box = Vector2{5.6f, 2.1f}});

    if (!menu.levelPanels.empty()) {
        const std::vector<LevelSelectionButton*>& first = menu.levelPanels[0]->levels;
        GameObject** targets[] = {&tutorial->firstLevel, &tutorial->secondLevel,
                                  &tutorial->thirdLevel};
        // With fewer than three levels the remaining targets are left as they were.
        for (std::size_t k = 0; k < 3 && k < first.size(); ++k)
            *targets[k] = first[k]->gameObject();
    }
    lessons->SetActive(false);
    menu.tutorial = tutorial;
    menu.tutorialObject = lessons;
}

// Builds what belongs to the static camera. The depths under the root decide what covers what:
// tint -5, stars -11, home button -12, lessons -16, blocker -18 and the resume offer -19. Cameras
// and layout must already be in `menu`.
void BuildUi(World& world, MenuManager& menu) {
    GameObject* ui = Object(world, nullptr, "UI", {0, kUiHeight, 20});
    // Everything made under it is on the UI layer (Object passes the layer on).
    ui->SetLayer(kUiLayer);

    GameObject* home = Object(world, ui, "HomeButton", {0, 0, -12});
    engine::Sprite* homeSprite = AddSprite(home, kButtonArt, kHomeButton);
    Clickable(home, {1.2f, 1.2f}, homeSprite, [&menu] { menu.OnHomeClicked(); });
    auto* anchor = home->AddComponent<ViewAnchor>();
    anchor->camera = menu.cam2;
    // The upper left corner of the view; the offset then brings the button 0.95 inwards on both
    // axes.
    anchor->viewport = {0, 1};
    anchor->offset = {0.95f, -0.95f};
    // Starts at zero size, so the button cannot be seen until it is scaled up.
    home->transform()->SetLocalScale({0, 0, 0});
    menu.btnHome = home;

    menu.sprFullOverlay =
        Tint(world, ui, "FullOverlay", {0, 0, -5}, {kCover, kCover}, {0, 0.2f, 0, 0});
    // As in the prompt, the collider grows with the tint. The object starts inactive, which keeps
    // it from catching taps; being transparent alone would not.
    menu.sprFullOverlay->gameObject()->AddComponent<engine::BoxCollider>()->size = {1, 1, 0};
    menu.sprFullOverlay->gameObject()->SetActive(false);

    BuildInstructions(world, ui, menu);
    BuildGameComplete(world, ui, menu);

    // Made before the prompt, which receives it as an argument.
    GameObject* blocker = Blocker(world, ui, "Blocker", {0, 0, -18}, {kCover, kCover});
    menu.fullscreenBlocker = blocker;
    BuildPrompt(world, ui, menu, blocker);
    BuildResumeOffer(world, ui, menu);

    BuildLessons(world, ui, menu);
}

}  // namespace

// Entry point of the scene. The managers are fully wired before the first builder runs, because
// the builders read menu's layout, cameras and selected level while they work. After the last
// builder, MenuManager, MenuLayout and the prompt refer to one another.
void BuildMenuScene(World& world, const MenuSceneOptions& options) {
    GameObject* cameras = Object(world, nullptr, "Cameras", {0, 0, -10});
    engine::Camera* moving = MakeCamera(world, cameras, "MenuCamera", {}, 0);
    // Depth 1 draws this camera after the moving one. It therefore must not clear the picture, or
    // the map and home screen drawn before it would vanish.
    engine::Camera* fixed = MakeCamera(world, cameras, "StaticCamera", {0, kUiHeight, 0}, 1);
    fixed->clearColor = false;
    // The UI's tints reach far enough to come into the moving camera's view; drawn there too,
    // they would dim the layers behind the home screen twice and leave the home screen's own
    // pictures looking bright under the tint.
    moving->cullingMask = ~(1 << kUiLayer);

    GameObject* managers = Object(world, nullptr, "Managers", {});
    auto* menu = managers->AddComponent<MenuManager>();
    auto* scroll = managers->AddComponent<ParallaxScrolling>();
    menu->scroll = scroll;
    auto* layout = managers->AddComponent<MenuLayout>();
    layout->menu = menu;
    layout->scroll = scroll;
    layout->camera = moving;
    menu->layout = layout;
    menu->cam1 = moving;
    menu->cam2 = fixed;
    menu->selectedLevel = options.selectedLevel;
    scroll->cam = moving->transform();

    // The map comes before the UI because the lessons point at buttons of the first set. The UI
    // comes before the desktop part below, which needs menu->levelPrompt.
    BuildLayers(world, *scroll);
    BuildHome(world, *menu);
    BuildLevelMap(world, *menu);
    BuildUi(world, *menu);

    // Keyboard and mouse support is added last, when the prompt and the map exist. The map is
    // looked up by its object name, so renaming "LevelMap" in BuildLevelMap means changing it here
    // as well. As a child of the map the ring takes the map's layer, which the moving camera
    // draws.
    if (menu->desktop) {
        auto* desktop = managers->AddComponent<MenuDesktopInput>();
        desktop->menu = menu;
        desktop->prompt = menu->levelPrompt;
        // The keyboard focus on the map, in front of a button's selector and lock.
        engine::Sprite* ring =
            Picture(world, world.Find("LevelMap"), "FocusRing", kLevelArt, kLevelFocusRing, {});
        auto* focus = ring->gameObject()->AddComponent<FocusRing>();
        focus->ring = ring;
        focus->lift = 0.5f;
        ring->SetEnabled(false);
        desktop->focusRing = focus;
    }
}
