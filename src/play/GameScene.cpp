/*
 * Builds the object tree of a play scene in code: two cameras, the board with its tile templates,
 * the HUD, the panels and the dead-end warning. BuildGameScene makes the GameManager and the
 * GameHudLayout first, then passes both down; the Build functions create objects through Builder
 * and store the resulting pointers in the manager, the layout and the panels. Clicks travel back
 * through button listeners that hold the manager by pointer or reference, so the manager must live
 * as long as the buttons can be clicked. Order matters: the board needs the manager's camera, the
 * dead-end warning needs the tool buttons, and the layout is applied last, when its fields are
 * filled.
 */
#include "play/GameScene.h"

#include <string>
#include <vector>

#include "assets/art/ArtCatalog.h"
#include "assets/art/FocusRingArt.h"
#include "assets/art/TileArt.h"
#include "engine/Animator.h"
#include "engine/BlurEffect.h"
#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/ClickDispatcher.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "engine/UIImage.h"
#include "engine/World.h"
#include "gametools/ProgressBarSprite.h"
#include "gametools/ToolButtonSprite.h"
#include "localization/LocalizationManager.h"
#include "play/AutoZoomCamera.h"
#include "play/CameraFixer.h"
#include "play/GameHudLayout.h"
#include "play/GameManager.h"
#include "play/NoMovesPanel.h"
#include "play/ObjectAABB.h"
#include "play/PausePanel.h"
#include "play/PuzzleTileView.h"
#include "results/WonPanel.h"
#include "results/WonPanelBuilder.h"
#include "ui/FocusRing.h"
#include "ui/SimpleAnimationPositionSprite.h"

using engine::Color;
using engine::GameObject;
using engine::TextureRef;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::World;

namespace {

// The size of one tile block. Its depth also places the flat parts around it: half of 0.3 is 0.15,
// so the face lies at z -0.16 and the shadow at 0.17. A smaller z is nearer, since both cameras
// stand at z -10.
constexpr float kBlockWidth = 1.0f, kBlockHeight = 1.3f, kBlockDepth = 0.3f;
// The whole screen, for blockers and tints.
constexpr float kCover = 400;
// The text size of the captions under buttons, HUD font units.
constexpr float kButtonCaptionSize = 3.2f;
// The bottom panel's round buttons are drawn at this scale.
constexpr float kPopupButtonScale = 0.75f;
// They stand a little above the panel's middle, leaving room for their captions below.
constexpr float kPopupButtonY = 0.2f;

// Shorthand for making objects and wiring their components. It holds nothing but a reference to
// the world, which is why its methods can be const and still create objects; it must not outlive
// that world. The raw pointers it returns are for wiring, and nothing here deletes them.
struct Builder {
    World& world;

    // The position is local, so a child is placed relative to its parent and shares the parent's
    // moves and scale. Names are more than labels: "Top" and "ArrowPivot" are looked up with Find,
    // and the lock clips address parts of a tile by path, so a rename here must be made there too.
    GameObject* Make(const std::string& name, GameObject* parent, int layer,
                     Vector3 at = {}) const {
        GameObject* o = world.CreateGameObject(name, parent);
        o->SetLayer(layer);
        o->transform()->SetLocalPosition(at);
        return o;
    }
    engine::Sprite* Picture(const std::string& name, GameObject* parent, int layer,
                            const char* collection, int id, Vector3 at = {}) const {
        auto* s = Make(name, parent, layer, at)->AddComponent<engine::Sprite>();
        s->collection = collection;
        s->spriteId = id;
        return s;
    }
    // The dimensions are in pixels, unlike collider sizes and positions, at 100 to a unit: the
    // bottom panel's background of {900, 200} goes with a collider of {9, 2}. When a picture is
    // resized, its collider has to be changed separately.
    engine::SlicedSprite* Sliced(const std::string& name, GameObject* parent, int layer,
                                 const char* collection, int id, Vector2 dims,
                                 Vector3 at = {}) const {
        auto* s = Make(name, parent, layer, at)->AddComponent<engine::SlicedSprite>();
        s->collection = collection;
        s->spriteId = id;
        s->dimensions = dims;
        return s;
    }
    // Takes no layer, as a label made here goes on the HUD layer. The text shrinks to fit its box
    // down to 40% of the asked size: a size of 3.6 may fall to 1.44. Changing the size later means
    // setting fontSize, fontSizeMin and fontSizeMax together. Wrapping starts off; callers with
    // longer texts turn it on afterwards.
    engine::Label* Text(const std::string& name, GameObject* parent, Vector3 at, Vector2 box,
                        float size, engine::HorizontalAlignment alignment,
                        const std::string& text = {}) const {
        auto* label = Make(name, parent, kHudLayer, at)->AddComponent<engine::Label>();
        label->size = box;
        label->fontSize = size;
        label->alignment = alignment;
        label->text = text;
        label->wordWrap = false;
        label->autoSize = true;
        label->fontSizeMin = size * 0.4f;
        label->fontSizeMax = size;
        return label;
    }
    // A round button of ui.buttons that runs `action` when clicked.
    engine::Button* RoundButton(const std::string& name, GameObject* parent, int picture,
                                Vector3 at, float scale, std::function<void()> action) const {
        return RoundButtonOf("ui.buttons", name, parent, picture, at, scale, std::move(action));
    }
    // The scale is set on the object that carries the collider, so the tap area shrinks with the
    // picture: 1.1 at a scale of 0.75 is 0.825 wide. Children of the button inherit the scale as
    // well, which is why the captions of the bottom panel divide their sizes by it.
    engine::Button* RoundButtonOf(const char* collection, const std::string& name,
                                  GameObject* parent, int picture, Vector3 at, float scale,
                                  std::function<void()> action) const {
        engine::Sprite* s = Picture(name, parent, kHudLayer, collection, picture, at);
        s->transform()->SetLocalScale({scale, scale, 1});
        auto* collider = s->gameObject()->AddComponent<engine::BoxCollider>();
        collider->size = {1.1f, 1.1f, 0.1f};
        auto* button = s->gameObject()->AddComponent<engine::Button>();
        button->onClick.AddListener(std::move(action));
        return button;
    }
    // A holder that a panel pops up by its scale, with a round button inside.
    Transform* PopButton(const std::string& name, GameObject* parent, int picture, Vector3 at,
                         float scale, std::function<void()> action) const {
        // Two objects, so that the pop-up can run the holder's scale from zero to one without
        // overwriting the button's own scale on the child. The holder is what is returned, and so
        // what OpenPanelButtons lists for the keyboard; the Button component and the collider are
        // on the child. A caption hung on the holder pops up with it yet is not enlarged by the
        // button's scale.
        GameObject* holder = Make(name, parent, kHudLayer, at);
        RoundButton("Button", holder, picture, {}, scale, std::move(action));
        return holder->transform();
    }
    // Catches the ray over the whole screen while it is on.
    GameObject* Blocker(const std::string& name, GameObject* parent, float z) const {
        // A collider without a picture; z, relative to the parent, decides which objects it
        // covers. The object comes back active, so a caller that wants it off at the start has to
        // switch it off, as DroppingPanel does.
        GameObject* o = Make(name, parent, kHudLayer, {0, 0, z});
        o->AddComponent<engine::BoxCollider>()->size = {kCover, kCover, 0.1f};
        return o;
    }
};

// Faces are numbered from 1 and the list from 0, so face n ends up at index n - 1. The length
// depends on the letter alone, not on the collection, so the lists of one suit in two themes are
// equally long and the same index means the same face in both.
std::vector<TextureRef> Suit(const std::string& collection, char letter) {
    std::vector<TextureRef> pictures;
    for (int n = 1; n <= art::SuitFaceCount(letter); ++n)
        pictures.push_back({collection, art::tilepiece::Face(letter, n)});
    return pictures;
}

// Takes a reference to an array of exactly three numbers, so an array of another length does not
// compile. The casts are needed because a braced list refuses to narrow double to float. Alpha is
// fixed at 1, making the sides opaque.
Color SideColour(const double (&rgb)[3]) {
    return {static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]), 1};
}

// A tile template: the tile object the board's tiles are cloned from.
//   tile (box collider, PuzzleTileView, Animator with the lock clips)
//     Content        turning part: Block (the block), Face (the face picture)
//     Shadow
//     Lock/Shackle   the lock of a locked tile, hidden until the lock clip shows it
//     Decoration     the lock-group decoration of an unlocking tile (Rock/Left, Rock/Right)
GameObject* BuildTemplate(const Builder& b, GameObject* parent, const std::string& name,
                          art::TileTheme theme) {
    // The theme picks art in two ways: faces, lock and decoration come from the theme's own tile
    // group, while both themes' block pictures lie in the one T::kCollection and differ by id.
    const std::string faces = art::TileGroupName(theme);
    const bool classic = theme == art::TileTheme::Classic;
    GameObject* tile = b.Make(name, parent, kBoardLayer);
    // The collider sits on the tile's root and not on Content, so turning Content leaves the tap
    // area where it is.
    auto* collider = tile->AddComponent<engine::BoxCollider>();
    collider->size = {kBlockWidth, kBlockHeight, kBlockDepth};

    GameObject* content = b.Make("Content", tile, kBoardLayer);
    GameObject* blockObject = b.Make("Block", content, kBoardLayer);
    auto* block = blockObject->AddComponent<engine::TileRenderer>();
    block->blockSize = {kBlockWidth, kBlockHeight, kBlockDepth};
    namespace T = engine::TileArt;
    block->material.SetTexture("_MainTex", {T::kCollection, classic ? T::kFront : T::kSecondFront});
    block->material.SetFloat("_ReversedHorizontalAngle", 1);
    block->back = {T::kCollection, classic ? T::kBack : T::kSecondBack};
    const art::SideColours sides = art::TileSideColours(theme);
    block->sideColor = SideColour(sides.face);
    block->backSideColor = SideColour(sides.back);
    block->darkBlock = !classic;
    // Face B 1 is just a picture to start with; the view gets this sprite as symbolSprite below,
    // and through it the face can be changed.
    engine::Sprite* face =
        b.Picture("Face", content, kBoardLayer, faces.c_str(), art::tilepiece::Face('B', 1),
                  {0, 0.02f, -kBlockDepth * 0.5f - 0.01f});

    engine::Sprite* shadow = b.Picture("Shadow", tile, kBoardLayer, T::kCollection, T::kShadow,
                                       {0.1f, -0.1f, kBlockDepth * 0.5f + 0.02f});
    // Parts in front of the block are kept apart by small steps in z so they cannot flicker or
    // cover each other wrongly: face -0.16, decoration -0.19, lock -0.2, and the shackle 0.005 in
    // front of the lock at -0.205. A new layer has to find its place in this order.
    engine::Sprite* lock =
        b.Picture("Lock", tile, kBoardLayer, faces.c_str(), art::tilepiece::kLock,
                  {0, 0.02f, -kBlockDepth * 0.5f - 0.05f});
    b.Picture("Shackle", lock->gameObject(), kBoardLayer, faces.c_str(),
              art::tilepiece::kLockShackle, {0, 0, -0.005f});
    lock->gameObject()->SetActive(false);

    // Decoration and Rock are separate objects because they have separate users: the view holds
    // Decoration as noznice, while the animation clips address Rock below it. The two halves start
    // 0.02 to either side of the middle, with the first of the six left and right pictures.
    GameObject* decoration =
        b.Make("Decoration", tile, kBoardLayer, {0, 0.02f, -kBlockDepth * 0.5f - 0.04f});
    GameObject* rock = b.Make("Rock", decoration, kBoardLayer);
    engine::Sprite* left = b.Picture("Left", rock, kBoardLayer, faces.c_str(),
                                     art::tilepiece::kNozniceLeft, {-0.02f, 0, 0});
    engine::Sprite* right = b.Picture("Right", rock, kBoardLayer, faces.c_str(),
                                      art::tilepiece::kNozniceRight, {0.02f, 0, 0});
    decoration->SetActive(false);

    auto* animator = tile->AddComponent<engine::Animator>();
    // These are paths from the tile's root to the objects made above. Renaming or re-parenting
    // Lock, Shackle, Decoration or Rock without changing the paths would leave the clips without
    // their targets.
    animator->clips = engine::MakeTileLockClips("Lock", "Decoration/Rock", "Lock/Shackle");
    auto* view = tile->AddComponent<PuzzleTileView>();
    view->boxCollider = collider;
    view->symbolSprite = face;
    view->sprNoznice = {left, right};
    view->sprShadow = shadow;
    view->meshRenderer = block;
    view->animator = animator;
    view->content = content->transform();
    view->noznice = decoration->transform();
    return tile;
}

// Fills the manager's picture lists, one set for each theme, with the Sk fields taking the second
// theme. Both sets use the same letters, so a face found at some index in symbolsBamboo has its
// counterpart at that index in symbolsSkBamboo.
void SetTileArt(GameManager& gm) {
    const std::string classic = art::TileGroupName(art::TileTheme::Classic);
    const std::string second = art::TileGroupName(art::TileTheme::Lacquer);
    gm.symbolsBamboo = Suit(classic, 'B');
    gm.symbolsCharacters = Suit(classic, 'H');
    gm.symbolsCoins = Suit(classic, 'C');
    gm.symbolsWinds = Suit(classic, 'W');
    gm.symbolsDragons = Suit(classic, 'D');
    gm.symbolsFlowers = Suit(classic, 'F');
    gm.symbolsSeasons = Suit(classic, 'S');
    gm.symbolsSkBamboo = Suit(second, 'B');
    gm.symbolsSkCharacters = Suit(second, 'H');
    gm.symbolsSkCoins = Suit(second, 'C');
    gm.symbolsSkWinds = Suit(second, 'W');
    gm.symbolsSkDragons = Suit(second, 'D');
    gm.symbolsSkFlowers = Suit(second, 'F');
    gm.symbolsSkSeasons = Suit(second, 'S');
    gm.sprFind = {classic, art::tilepiece::kFind};
    gm.sprSkFind = {second, art::tilepiece::kFind};
    // The block parts' pictures are numbered from kPartFront in the order of the BlockPart enum,
    // so reordering the enum without the art would pick a different picture here.
    const int immobile = art::tilepiece::kPartFront + static_cast<int>(art::BlockPart::Immobile);
    gm.texImmobile = {classic, immobile};
    gm.texSkImmobile = {second, immobile};
    // Six pairs: entry g of the left list and entry g of the right list are the two halves of one
    // decoration, so the lists must stay in step. They are appended to, not replaced; running this
    // twice on one manager would leave twelve entries in each.
    for (int g = 0; g < 6; ++g) {
        gm.sprNozniceLeft.push_back({classic, art::tilepiece::kNozniceLeft + g});
        gm.sprNozniceRight.push_back({classic, art::tilepiece::kNozniceRight + g});
    }
    // The refusal shake swings the tile and lets it settle; the hint glows and fades back.
    gm.unselectableRotationAnimation = engine::AnimationCurve(std::vector<Vector2>{
        {0, 0}, {0.12f, 1}, {0.3f, -0.9f}, {0.5f, 0.6f}, {0.7f, -0.3f}, {0.86f, 0.1f}, {1, 0}});
    // As in the other two curves here, the keys run from 0 to 1 and the value starts and ends at
    // 0, so the tile returns to rest however long the animation is played. This one peaks a fifth
    // of the way in, eases to 0.4 at 0.6 and then dies away.
    gm.unselectableScaleAnimation =
        engine::AnimationCurve(std::vector<Vector2>{{0, 0}, {0.2f, 1}, {0.6f, 0.4f}, {1, 0}});
    // Rises within the first 8%, holds full strength until 80% and fades over the last fifth, so
    // the hint is at its brightest for 72% of its time.
    gm.hintHighlightAnimation =
        engine::AnimationCurve(std::vector<Vector2>{{0, 0}, {0.08f, 1}, {0.8f, 1}, {1, 0}});
}

// Board, AutoZoomArea and TileArea are nested so that each has a transform of its own: the layout
// gets the outer one, AutoZoomCamera the middle one, and the tiles hang under the inner one, whose
// bounds ObjectAABB supplies. Merging two levels would make their users overwrite each other's
// position or scale. The manager's gameCamera must be set before this runs, as its pointer is
// copied into the ObjectAABB here.
void BuildBoard(const Builder& b, GameManager& gm, GameHudLayout& layout) {
    GameObject* board = b.Make("Board", nullptr, kBoardLayer);
    GameObject* zoom = b.Make("AutoZoomArea", board, kBoardLayer);
    GameObject* tiles = b.Make("TileArea", zoom, kBoardLayer);
    auto* aabb = tiles->AddComponent<ObjectAABB>();
    aabb->mainCamera = gm.gameCamera;
    auto* autoZoom = zoom->AddComponent<AutoZoomCamera>();
    autoZoom->tr = zoom->transform();
    autoZoom->boundingBox = aabb;
    gm.autoCamera = autoZoom;
    gm.autoZoomArea = zoom->transform();
    gm.tileArea = tiles->transform();
    // A root of its own, outside Board, so tiles moved here after leaving play no longer follow
    // the board's zoom and no longer count among TileArea's children. ResumeSavedBoard puts the
    // tiles of the saved undo list here.
    gm.tileAreaUndo = b.Make("TileAreaUndo", nullptr, kBoardLayer)->transform();
    layout.boardView = board->transform();

    // The shared parent is switched off below, which keeps both templates out of the scene, while
    // each template's own active flag stays on. Switching off the templates themselves instead
    // would change that flag on the objects the tiles are cloned from.
    GameObject* templates = b.Make("Templates", nullptr, kBoardLayer);
    gm.classicBlock =
        BuildTemplate(b, templates, "classicBlock", art::TileTheme::Classic)->transform();
    gm.slovakBlock =
        BuildTemplate(b, templates, "slovakBlock", art::TileTheme::Lacquer)->transform();
    templates->SetActive(false);
    SetTileArt(gm);

    // The keyboard focus: one ring that follows the focused tile (its theme's picture is chosen
    // when it shows).
    engine::Sprite* ring =
        b.Picture("FocusRing", nullptr, kBoardLayer,
                  art::TileGroupName(art::TileTheme::Classic).c_str(), art::tilepiece::kFocusRing);
    auto* focus = ring->gameObject()->AddComponent<FocusRing>();
    focus->ring = ring;
    // Comes to 0.19: past the face at 0.16 and short of the lock at 0.2.
    focus->lift = kBlockDepth * 0.5f + 0.04f;
    // Only the sprite is disabled. The object and its FocusRing component stay on, so the
    // component can show the ring again later.
    ring->SetEnabled(false);
    gm.focusRing = focus;
    // On the panels' buttons, drawn with the HUD, the focus follows the button's shape: rounded
    // brackets round its circle (or either side of a text switch), in the tiles' theme.
    engine::SlicedSprite* panelRing = b.Sliced(
        "PanelFocusRing", nullptr, kHudLayer, art::TileGroupName(art::TileTheme::Classic).c_str(),
        art::tilepiece::kButtonFocusRing,
        {static_cast<float>(art::kButtonRingSize), static_cast<float>(art::kButtonRingSize)});
    // The size and margin come from the same art constants as the picture, so the brackets keep
    // their fit if the art changes. PanelKeysStep later replaces the sprite's collection with that
    // of the tiles but leaves its id, so kButtonFocusRing must name the same picture in both
    // themes.
    auto* panelFocus = panelRing->gameObject()->AddComponent<FocusRing>();
    panelFocus->ring = panelRing;
    panelFocus->outlinePixels = static_cast<float>(art::kButtonRingSize);
    panelFocus->outlineMargin = static_cast<float>(art::kButtonRingMargin);
    panelFocus->lift = 0.2f;
    panelRing->SetEnabled(false);
    gm.panelFocusRing = panelFocus;

    engine::SlicedSprite* area =
        b.Sliced("GameArea", nullptr, kBoardLayer, "game.board", 43, {1000, 800});
    area->color = {1, 1, 1, 0.85f};
    gm.sprGameArea = area;
    layout.gameArea = area;

    // The holder marks the place of the last move and its frame stands 3 units behind it, which
    // leaves room in front for a tile shown there.
    GameObject* box = b.Make("LastMoveArea", nullptr, kBoardLayer);
    engine::SlicedSprite* boxSprite =
        b.Sliced("Frame", box, kBoardLayer, "game.board", 49, {120, 140}, {0, 0, 3});
    gm.lastMoveArea = box->transform();
    gm.sprLastMove = boxSprite;
    layout.lastMoveArea = box->transform();

    GameObject* particles = b.Make("UnlockParticles", nullptr, kBoardLayer);
    auto* ps = particles->AddComponent<engine::ParticleSystem>();
    // 160 particles a second living 0.8 s make about 128 at once while the system runs. Each
    // shrinks from 0.3 to a fifth of that, 0.06, by the end of its life.
    ps->emissionRate = 160;
    ps->startSpeed = 0.6f;
    ps->startLifetime = 0.8f;
    ps->startSize = 0.3f;
    ps->endSizeFactor = 0.2f;
    gm.matUnlockClassic.SetTexture("_MainTex", {"ui.particles", 2});
    gm.matUnlockClassic.SetColor("_TintColor", {1, 0.86f, 0.4f, 1});
    gm.matUnlockSlovak.SetTexture("_MainTex", {"ui.particles", 2});
    gm.matUnlockSlovak.SetColor("_TintColor", {1, 0.45f, 0.3f, 1});
    // Assigned after the texture and tint are in place, so the system starts with a finished
    // material. The two themes share one picture and differ in tint.
    ps->material = gm.matUnlockClassic;
    gm.psUnlock = ps;
}

// A panel that slides between its hidden and visible places in 0.35 s.
SimpleAnimationPositionSprite* SlidingPanel(GameObject* panel, Vector3 hidden, Vector3 visible,
                                            engine::Ease ease) {
    // Stores the two places and moves nothing by itself. They are local to the panel's parent,
    // which is why each sliding panel hangs under an anchor: the layout can move the anchor to a
    // screen edge while the panel slides relative to it.
    auto* motion = panel->AddComponent<SimpleAnimationPositionSprite>();
    motion->hiddenPosition = hidden;
    motion->visiblePosition = visible;
    motion->showTime = 0.35f;
    motion->hideTime = 0.35f;
    motion->ease = ease;
    return motion;
}

// A tool button: its picture in colour or greyed, the count badge, the refill mask and the arrow
// that points at it (under a pivot the layout turns to where the arrow has room).
ToolButtonSprite* BuildToolButton(const Builder& b, GameObject* parent, const std::string& name,
                                  int id, std::function<void()> use) {
    // The id runs from 0 to 5 and selects the pictures by offset: the coloured one is id + 1 and
    // the greyed one id + 11, so the hint with id 2 uses 3 and 13. Depth orders the parts: base at
    // 0.02, tool picture at 0, badges at -0.5 and the count just in front of them at -0.51.
    GameObject* object = b.Make(name, parent, kHudLayer);
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->size = {1.1f, 1.1f, 0.1f};
    object->AddComponent<engine::Button>()->onClick.AddListener(std::move(use));
    auto* button = object->AddComponent<ToolButtonSprite>();
    button->button = collider;
    b.Picture("Base", object, kHudLayer, "game.hud", 10, {0, 0, 0.02f})
        ->transform()
        ->SetLocalScale({0.8f, 0.8f, 1});
    button->sprActive = b.Picture("Active", object, kHudLayer, "game.tools", id + 1);
    button->sprActive->transform()->SetLocalScale({0.8f, 0.8f, 1});
    button->sprInactive =
        b.Picture("Inactive", object, kHudLayer, "game.tools", id + 11)->gameObject();
    button->sprInactive->transform()->SetLocalScale({0.8f, 0.8f, 1});
    engine::Sprite* mask = b.Picture("Mask", object, kHudLayer, "game.hud", 14,
                                     {ToolButtonSprite::kMaskRestX, 0, ToolButtonSprite::kMaskZ});
    mask->transform()->SetLocalScale({0.8f, 0.8f, 1});
    button->mask = mask->gameObject();
    const Vector3 badge{0.36f, -0.34f, -0.5f};
    button->sprCountActive =
        b.Picture("CountActive", object, kHudLayer, "game.hud", 12, badge)->gameObject();
    button->sprCountInactive =
        b.Picture("CountInactive", object, kHudLayer, "game.hud", 13, badge)->gameObject();
    engine::Label* count = b.Text("Count", object, badge + Vector3{0, 0, -0.01f}, {0.5f, 0.4f},
                                  3.0f, engine::HorizontalAlignment::Center, "0");
    count->fontStyle = engine::FontStyle::Bold;
    button->txtCount = count;
    // The arrow is placed 1.05 to the left of the pivot, not of the button, so turning the pivot
    // swings the arrow round the button and keeps its distance: half a turn puts it on the right.
    // It starts both inactive and at scale zero, so showing it takes both switching it on and
    // scaling it up.
    GameObject* pivot = b.Make("ArrowPivot", object, kHudLayer, {0, 0, -0.1f});
    engine::Sprite* arrow = b.Picture("Arrow", pivot, kHudLayer, "game.hud", 15, {-1.05f, 0, 0});
    arrow->transform()->SetLocalScale({0, 0, 0});
    arrow->gameObject()->SetActive(false);
    button->noMovesArrow = arrow->gameObject();
    // Out and back once a loop, easing in and out at both ends.
    button->arrowCurve = engine::AnimationCurve(
        std::vector<Vector2>{{0, 0}, {0.25f, 0.5f}, {0.5f, 1}, {0.75f, 0.5f}, {1, 0}});
    // In front of the no-moves panel, behind the tint of a question asked from it.
    button->noMovesZpos = -2.5f;
    // Comes last, once the sprites, badges, label and arrow are assigned, so that the button
    // starts out switched off with its parts in place.
    button->Deactivate();
    return button;
}

// Top is the anchor the layout places and TopPanel the part that slides 2 units up out of view.
// The dead-end line is later hung under Top and not under TopPanel, so it follows the screen edge
// but not the slide.
void BuildTopPanel(const Builder& b, GameManager& gm, GameHudLayout& layout, GameObject* hud) {
    GameObject* top = b.Make("Top", hud, kHudLayer);
    GameObject* panel = b.Make("TopPanel", top, kHudLayer);
    gm.topPanelAnim = SlidingPanel(panel, {0, 2, 0}, {0, 0, 0}, engine::Ease::OutBack);
    layout.topAnchor = top->transform();

    engine::SlicedSprite* back =
        b.Sliced("Background", panel, kHudLayer, "game.hud", 1, {1800, 130}, {0, 0.08f, 1});
    // The collider is far wider than the 18 units of the picture, so a tap on the bar's height is
    // caught at the screen's sides as well and does not reach the board behind.
    back->gameObject()->AddComponent<engine::BoxCollider>()->size = {kCover, 1.45f, 0.1f};
    layout.topBackground = back;

    using engine::HorizontalAlignment;
    // The parts of a block are laid out from the block's origin to the right, with positions
    // naming the middle of each box. The title, 1.5 wide at 0.75, covers 0 to 1.5; the score, 1.9
    // wide at 2.45, follows from 1.5 to 3.4. Widening one means shifting the next.
    GameObject* score = b.Make("ScoreBlock", panel, kHudLayer);
    gm.txtScoreTitle = b.Text("ScoreTitle", score, {0.75f, 0, 0}, {1.5f, 0.5f}, 3.2f,
                              HorizontalAlignment::Left, "SCORE:");
    // Room for six digits at full size, ending before the tile count's picture (which the
    // layout places past it).
    gm.txtScore =
        b.Text("Score", score, {2.45f, 0, 0}, {1.9f, 0.6f}, 4.2f, HorizontalAlignment::Left, "0");
    gm.txtScore->fontStyle = engine::FontStyle::Bold;
    gm.txtScore->color = {1, 0.9f, 0.55f, 1};
    layout.scoreBlock = score->transform();

    GameObject* tiles = b.Make("TilesBlock", panel, kHudLayer);
    engine::Sprite* pictogram = b.Picture("Pictogram", tiles, kHudLayer, "game.board", 48);
    pictogram->transform()->SetLocalScale({0.8f, 0.8f, 1});
    gm.sprPanelPictogram = pictogram;
    gm.txtRemainingTiles = b.Text("RemainingTiles", tiles, {0.9f, 0, 0}, {1.1f, 0.6f}, 4.2f,
                                  HorizontalAlignment::Left, "0");
    gm.txtRemainingTiles->fontStyle = engine::FontStyle::Bold;
    layout.tilesBlock = tiles->transform();

    GameObject* bar = b.Make("TimeBar", panel, kHudLayer);
    bar->transform()->SetLocalScale({0.82f, 0.82f, 1});
    auto* progress = bar->AddComponent<ProgressBarSprite>();
    b.Sliced("Frame", bar, kHudLayer, "game.timebar", 1, {620, 60}, {0, 0, 0.2f});
    // The fill grows from the bar's left end: its pivot side is moved there by the parent.
    GameObject* fillRoot = b.Make("FillRoot", bar, kHudLayer, {-2.81f, 0, 0.1f});
    // 564 pixels are 5.64 units, so a full bar reaches from the root at -2.81 to 2.83, inside the
    // frame's 3.1 on either side. The bar component gets both this sprite and the root that holds
    // its left end.
    engine::SlicedSprite* fill =
        b.Sliced("Fill", fillRoot, kHudLayer, "game.timebar", 2, {564, 26});
    progress->sprProgress = fill;
    progress->trProgress = fillRoot;
    // Names, pictures and the assignments below share the order bronze, silver, gold; the picture
    // ids run the other way, 5, 4 and 3. The coins are left in the middle of the bar here, as
    // their places depend on the level's times.
    const char* coinNames[] = {"Bronze", "Silver", "Gold"};
    GameObject* coins[3] = {};
    for (int k = 0; k < 3; ++k) {
        coins[k] = b.Picture(coinNames[k], bar, kHudLayer, "game.timebar", 5 - k, {0, 0, -0.1f})
                       ->gameObject();
        coins[k]->transform()->SetLocalScale({0.7f, 0.7f, 1});
    }
    progress->bronzeMinca = coins[0];
    progress->silverMinca = coins[1];
    progress->goldMinca = coins[2];
    gm.progTime = progress;
    layout.timeBar = bar->transform();

    GameObject* clock = b.Make("ClockBlock", panel, kHudLayer);
    b.Picture("ClockIcon", clock, kHudLayer, "game.hud", 4)
        ->transform()
        ->SetLocalScale({0.7f, 0.7f, 1});
    gm.txtTime =
        b.Text("Time", clock, {1.0f, 0, 0}, {1.5f, 0.6f}, 4.2f, HorizontalAlignment::Left, "00:00");
    gm.txtTime->color = {1, 0.92f, 0.7f, 1};
    layout.clockBlock = clock->transform();

    // The listener captures a reference to the manager itself, not to this function's local state,
    // so it stays valid after the return for as long as the manager lives.
    engine::Button* pause =
        b.RoundButton("PauseButton", panel, 2, {}, 0.8f, [&gm] { gm.PauseGame(); });
    layout.pauseButton = pause->transform();
}

// Fills the six tool buttons from parallel arrays. The background's collider keeps taps between
// the buttons from reaching the board; it lies at z 0.5, behind the buttons, so they still get
// theirs.
void BuildSidePanel(const Builder& b, GameManager& gm, GameHudLayout& layout, GameObject* hud) {
    GameObject* side = b.Make("Side", hud, kHudLayer);
    GameObject* panel = b.Make("RightPanel", side, kHudLayer);
    gm.rightPanelAnim = SlidingPanel(panel, {2.5f, 0, 0}, {0, 0, 0}, engine::Ease::OutBack);
    layout.sideAnchor = side->transform();

    engine::SlicedSprite* back =
        b.Sliced("Background", panel, kHudLayer, "game.hud", 2, {180, 700}, {0, 0, 0.5f});
    back->gameObject()->AddComponent<engine::BoxCollider>()->size = {1.8f, 7.2f, 0.1f};
    layout.sideBackground = back;
    // The order of the names is the tool id, and it must agree with the fields and actions below,
    // with the pictures BuildToolButton derives from the id, and with the layout's arrays.
    // ResumeSavedBoard restores the tool counts in this same order, so a swap here alone would
    // give a button the wrong count.
    const char* names[] = {"btnUndo", "btnShuffle", "btnHint", "btnDragon", "btnSmoke", "btnLuck"};
    // Pointers to the manager's own pointer fields, so the loop can store each new button straight
    // into its named field.
    ToolButtonSprite** fields[] = {&gm.btnUndo,   &gm.btnShuffle, &gm.btnHint,
                                   &gm.btnDragon, &gm.btnSmoke,   &gm.btnLuck};
    GameManager* m = &gm;
    const std::function<void()> uses[] = {
        [m] { m->ToolUndo(); },         [m] { m->ToolShuffle(); },   [m] { m->ToolHint(); },
        [m] { m->ToolDragonBreath(); }, [m] { m->ToolSmokeBomb(); }, [m] { m->ToolLuckyCharm(); }};
    for (int id = 0; id < 6; ++id) {
        *fields[id] = BuildToolButton(b, panel, names[id], id, uses[id]);
        const auto k = static_cast<std::size_t>(id);
        layout.toolButtons[k] = (*fields[id])->transform();
        layout.arrowPivots[k] = (*fields[id])->transform()->Find("ArrowPivot");
    }
}

// The full-screen tint of a panel or question; it also keeps taps from the board and the HUD.
engine::Sprite* Tint(const Builder& b, const std::string& name, GameObject* parent, float z) {
    // Unlike Blocker, this scales the object by 400 and leaves the collider at 1 by 1, since the
    // scale stretches both picture and collider. It starts inactive and fully transparent:
    // switching it on stops the taps at once, but nothing is seen until the alpha is raised.
    engine::Sprite* tint = b.Picture(name, parent, kHudLayer, "ui.overlay", 1, {0, 0, z});
    tint->transform()->SetLocalScale({kCover, kCover, 1});
    tint->gameObject()->AddComponent<engine::BoxCollider>()->size = {1, 1, 0.1f};
    tint->color = {0, 0, 0, 0};
    tint->gameObject()->SetActive(false);
    return tint;
}

engine::Label* PanelTitle(const Builder& b, GameObject* parent, Vector3 at, float width) {
    engine::Label* title =
        b.Text("Title", parent, at, {width, 0.8f}, 6, engine::HorizontalAlignment::Center);
    title->fontStyle = engine::FontStyle::Bold;
    title->color = {0.36f, 0.2f, 0.05f, 1};
    return title;
}

engine::Label* PanelText(const Builder& b, const std::string& name, GameObject* parent, Vector3 at,
                         Vector2 box) {
    engine::Label* text = b.Text(name, parent, at, box, 3.6f, engine::HorizontalAlignment::Center);
    text->wordWrap = true;
    text->color = {0.25f, 0.18f, 0.1f, 1};
    return text;
}

// A dropping panel's root in the middle of the HUD, with its component, its tint and the blocker
// of its motions; the part that drops starts above the screen.
template <class Panel>
Panel* DroppingPanel(const Builder& b, GameHudLayout& layout, GameObject* hud,
                     const std::string& name, const std::string& partName, Transform*& part) {
    // Works for a Panel type that has sprFullOverlay, fullscreenBlocker, kHiddenY and kHiddenZ.
    // The root goes to the layout to be centred and the part inside it does the dropping, so the
    // two motions do not disturb each other. The part is handed back through a reference because
    // the panel types keep it under different field names, which the caller fills in.
    GameObject* root = b.Make(name, hud, kHudLayer, {0, 0, 1});
    layout.centred.push_back(root->transform());
    auto* panel = root->AddComponent<Panel>();
    panel->sprFullOverlay = Tint(b, "Tint", root, -1.2f);
    panel->fullscreenBlocker = b.Blocker("Blocker", root, -1.3f);
    panel->fullscreenBlocker->SetActive(false);
    part = b.Make(partName, root, kHudLayer, {0, Panel::kHiddenY, Panel::kHiddenZ})->transform();
    return panel;
}

// The pause panel: the goal part on the left slides out from behind the main part, which holds
// the title, the play button and a row of restart, menu and the two sound switches.
void BuildPausePanel(const Builder& b, GameManager& gm, GameHudLayout& layout, GameObject* hud) {
    Transform* wholePart = nullptr;
    auto* panel = DroppingPanel<PausePanel>(b, layout, hud, "PausePanel", "Whole", wholePart);
    panel->wholePanel = wholePart;
    GameObject* whole = wholePart->gameObject();

    // The middle of the main part; the goal part is placed on its own. The row below uses plain
    // numbers, not this one: restart at 0.2, menu at 1.2, and the switches at 2.7 minus and plus
    // 0.5, so 2.2 and 3.2, one unit apart. Moving the main part means moving those as well. Its
    // background, 6.4 high around -0.5, reaches from 2.7 down to -3.7, which takes in the deal's
    // line at -3.05.
    constexpr float mainX = 1.6f;
    // Taller than the goal part, downwards: the dead-end switch and the deal's number sit below
    // the row of buttons.
    b.Sliced("Background", whole, kHudLayer, "ui.panels", 3, {500, 640}, {mainX, -0.5f, 0.05f});
    panel->txtTitle = PanelTitle(b, whole, {mainX, 2.0f, 0}, 4.4f);
    GameManager* m = &gm;
    panel->btnPlay = b.PopButton("btnPlay", whole, 1, {mainX, 0.55f, 0}, 1.1f,
                                 [m] { m->PauseContinueClicked(); });
    panel->txtPlay = b.Text("PlayCaption", panel->btnPlay->gameObject(), {0, -0.85f, 0},
                            {2.4f, 0.4f}, kButtonCaptionSize, engine::HorizontalAlignment::Center);
    panel->txtPlay->fontStyle = engine::FontStyle::Bold;
    panel->txtPlay->color = {0.25f, 0.18f, 0.1f, 1};
    panel->btnRestart = b.PopButton("btnRestart", whole, 3, {0.2f, -1.6f, 0}, 0.75f,
                                    [m] { m->PauseRestartClicked(); });
    panel->btnMenu =
        b.PopButton("btnMenu", whole, 4, {1.2f, -1.6f, 0}, 0.75f, [m] { m->PauseToMenuClicked(); });
    // The fourth part that pops up: the sound and music switches.
    GameObject* switches = b.Make("Switches", whole, kHudLayer, {2.7f, -1.6f, 0});
    // In spite of the field's name this is the holder of the two switches, so they pop up together
    // as one part.
    panel->btnQuit = switches->transform();
    // The panel keeps the sprite and not the button, since the picture shows the state of the
    // switch. OpenPanelButtons takes the sprite's object for the keyboard, so sprite, collider and
    // button must stay on one object.
    panel->sprSounds = b.RoundButtonOf("game.switches", "Sounds", switches, PausePanel::kSoundsOn,
                                       {-0.5f, 0, 0}, 0.8f, [m] { m->PauseSoundClicked(); })
                           ->GetComponent<engine::Sprite>();
    panel->sprMusic = b.RoundButtonOf("game.switches", "Music", switches, PausePanel::kMusicOn,
                                      {0.5f, 0, 0}, 0.8f, [m] { m->PauseMusicClicked(); })
                          ->GetComponent<engine::Sprite>();

    panel->txtDeadEndSwitch = b.Text("DeadEndSwitch", whole, {mainX, -2.5f, 0}, {4.2f, 0.45f}, 3,
                                     engine::HorizontalAlignment::Center);
    panel->txtDeadEndSwitch->fontStyle = engine::FontStyle::Bold;
    panel->txtDeadEndSwitch->color = {0.36f, 0.2f, 0.05f, 1};
    // A plain label becomes a button by getting a collider and a listener of its own. The collider
    // is a little higher than the text box, 0.5 against 0.45, and as wide, so a tap beside a short
    // text still counts.
    panel->txtDeadEndSwitch->gameObject()->AddComponent<engine::BoxCollider>()->size = {4.2f, 0.5f,
                                                                                        0.1f};
    panel->txtDeadEndSwitch->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(
        [m] { m->PauseDeadEndClicked(); });
    panel->txtDeal = b.Text("Deal", whole, {mainX, -3.05f, 0}, {4.2f, 0.35f}, 2.4f,
                            engine::HorizontalAlignment::Center);
    panel->txtDeal->color = {0.4f, 0.3f, 0.2f, 1};

    // Placed 0.1 further back than the main part, which puts its background at 0.15 behind the
    // main one at 0.05. That lets it hide behind the main part before it slides out.
    GameObject* left = b.Make("Goal", whole, kHudLayer, {PausePanel::kLeftRestX, 0, 0.1f});
    panel->leftPanel = left->transform();
    b.Sliced("Background", left, kHudLayer, "ui.panels", 3, {430, 380}, {0, 0, 0.05f});
    panel->txtGoalTitle = PanelTitle(b, left, {0, 1.2f, 0}, 3.6f);
    panel->txtGoal = PanelText(b, "GoalText", left, {0, -0.25f, 0}, {3.5f, 2.2f});
    gm.pause = panel;
}

// Within the 4.3 high box the title takes 1.0 to 1.8, the text -0.5 to 0.9 and the buttons stand
// at -1.3, so a taller text box would run into the title. The buttons have click handlers of their
// own, separate from those of the pause panel.
void BuildNoMovesPanel(const Builder& b, GameManager& gm, GameHudLayout& layout, GameObject* hud) {
    Transform* boxPart = nullptr;
    auto* panel = DroppingPanel<NoMovesPanel>(b, layout, hud, "NoMovesPanel", "Panel", boxPart);
    panel->panel = boxPart;
    GameObject* box = boxPart->gameObject();
    b.Sliced("Background", box, kHudLayer, "ui.panels", 3, {700, 430}, {0, 0, 0.05f});
    panel->txtNoMoves = PanelTitle(b, box, {0, 1.4f, 0}, 6);
    panel->txtUseTools = PanelText(b, "Text", box, {0, 0.2f, 0}, {6, 1.4f});
    GameManager* m = &gm;
    panel->btnRestart =
        b.PopButton("btnRestart", box, 3, {-0.8f, -1.3f, 0}, 0.9f, [m] { m->OnRestartClicked(); });
    panel->btnMenu =
        b.PopButton("btnMenu", box, 4, {0.8f, -1.3f, 0}, 0.9f, [m] { m->OnMenuClicked(); });
    gm.noMoves = panel;
}

// The dead-end warning: a line under the top panel that takes no taps, and a glow behind the
// undo and shuffle buttons; all hidden until the solver proves the board lost.
void BuildDeadEndWarning(const Builder& b, GameManager& gm, GameObject* top) {
    // The manager receives the label, while the object that is switched on and off is this parent
    // of label and background; showing the label alone would leave the warning hidden.
    GameObject* line = b.Make("DeadEnd", top, kHudLayer, {0, -1.3f, 0});
    b.Sliced("Background", line, kHudLayer, "ui.panels", 2, {900, 80}, {0, 0, 0.1f})->color = {
        1, 1, 1, 0.9f};
    gm.txtDeadEnd =
        b.Text("Text", line, {}, {8.6f, 0.62f}, 3.2f, engine::HorizontalAlignment::Center);
    gm.txtDeadEnd->color = {1, 0.92f, 0.7f, 1};
    line->SetActive(false);
    // Reads the two buttons without a null check, so BuildSidePanel must have run before this.
    for (ToolButtonSprite* button : {gm.btnUndo, gm.btnShuffle}) {
        // The same picture as the button's base, but at full size where the base is drawn at 0.8,
        // and at z 0.05 behind the base's 0.02. What shows is therefore a rim a quarter larger
        // than the base.
        engine::Sprite* glow = b.Picture("DeadEndGlow", button->gameObject(), kHudLayer, "game.hud",
                                         10, {0, 0, 0.05f});
        glow->color = {1, 0.78f, 0.3f, 0.85f};
        glow->gameObject()->SetActive(false);
        gm.deadEndGlows.push_back(glow);
    }
}

// Builds the message, lesson and tip panels, then the large panels. Depth in the HUD decides both
// what covers what and what gets a tap; from back to front: lesson -4.5, question tint -4.7,
// message background -4.8, message -5, general blocker -5.4, tip blocker -5.5, tips -6. A new
// object needs a place in this order.
void BuildPanels(const Builder& b, GameManager& gm, GameHudLayout& layout, GameObject* hud) {
    LocalizationManager& texts = LocalizationManager::i();
    using engine::HorizontalAlignment;
    GameManager* m = &gm;

    // In front of every panel, the level-complete panel too, so its questions can be answered.
    GameObject* bottomEdge = b.Make("BottomEdge", hud, kHudLayer, {0, -5, -5});
    layout.bottomEdge.push_back(bottomEdge->transform());
    GameObject* bottom = b.Make("BottomPanel", bottomEdge, kHudLayer);
    // Measured from the bottom edge. The background is 2 high, so at 1.1 it stands 0.1 clear of
    // the edge, and at -2.5 its top is 1.5 below it and out of sight.
    gm.bottomPanel = SlidingPanel(bottom, {0, -2.5f, 0}, {0, 1.1f, 0}, engine::Ease::OutQuad);
    b.Sliced("Background", bottom, kHudLayer, "ui.panels", 1, {900, 200}, {0, 0, 0.2f})
        ->gameObject()
        ->AddComponent<engine::BoxCollider>()
        ->size = {9, 2, 0.1f};
    gm.txtPopup =
        b.Text("Message", bottom, {-0.8f, 0, 0}, {6, 1.4f}, 3.4f, HorizontalAlignment::Left);
    gm.txtPopup->color = {0.25f, 0.18f, 0.1f, 1};
    gm.txtPopup->wordWrap = true;
    // Yes and No are the pair OpenPanelButtons offers the keyboard, with Enter on this one and
    // Escape on the next.
    gm.btnPopupYes =
        b.RoundButton("Yes", bottom, 7, {2.6f, kPopupButtonY, 0}, kPopupButtonScale, [m] {
             m->PopupYesClicked();
         })->gameObject();
    // Shares its place with the cancel button below, so the two must not be shown together.
    gm.btnPopupNo =
        b.RoundButton("No", bottom, 8, {3.6f, kPopupButtonY, 0}, kPopupButtonScale, [m] {
             m->PopupNoClicked();
         })->gameObject();
    // The dragon breath's prompt binds its cancel.
    gm.btnPopupCancel =
        b.RoundButton("Cancel", bottom, 14, {3.6f, kPopupButtonY, 0}, kPopupButtonScale, [] {
         })->gameObject();
    // Captions as big as the other buttons' (the buttons are scaled down, so the captions are
    // set larger inside them), under each button; yes and no stand a button's step apart, the
    // cancel button stands alone and its caption may run wider.
    auto caption = [&b](const char* name, GameObject* button, float width, std::string text) {
        // Dividing by the button's scale cancels it out: -0.62 / 0.75 is about -0.83 inside the
        // button, which is drawn at -0.62 again, and a size of 3.2 is set as about 4.27. Yes and
        // No stand 1 apart, so captions 0.95 wide leave a gap of 0.05.
        engine::Label* label =
            b.Text(name, button, {0, -0.62f / kPopupButtonScale, 0},
                   Vector2{width, 0.4f} / kPopupButtonScale, kButtonCaptionSize / kPopupButtonScale,
                   HorizontalAlignment::Center, std::move(text));
        label->fontStyle = engine::FontStyle::Bold;
        label->color = {0.25f, 0.18f, 0.1f, 1};
        return label;
    };
    // These three texts are looked up once, while the scene is built.
    gm.txtYes = caption("YesCaption", gm.btnPopupYes, 0.95f, texts.GetText("YES"));
    gm.txtNo = caption("NoCaption", gm.btnPopupNo, 0.95f, texts.GetText("NO"));
    gm.txtCancel = caption("CancelCaption", gm.btnPopupCancel, 1.15f, texts.GetText("CANCEL"));

    GameObject* lesson = b.Make("TutorialPanel", bottomEdge, kHudLayer, {0, 0, 0.5f});
    // Both places repeat the z of 0.5 because a slide sets the whole position; without it the
    // lesson would come forward to the depth of the message panel instead of staying behind it.
    gm.tutorialPanel =
        SlidingPanel(lesson, {0, -2.5f, 0.5f}, {0, 2.6f, 0.5f}, engine::Ease::OutQuad);
    layout.lessonPanel = gm.tutorialPanel;
    layout.messagePanel = gm.bottomPanel;
    b.Sliced("Background", lesson, kHudLayer, "ui.panels", 2, {800, 180}, {0, 0, 0.2f});
    gm.txtTutorial = b.Text("Text", lesson, {}, {7.4f, 1.4f}, 3.4f, HorizontalAlignment::Center);
    gm.txtTutorial->wordWrap = true;

    // The tips stand in front of everything, the buttons lifted over the no-moves panel too;
    // while one is open its blocker takes the tap that closes it.
    GameObject* tips = b.Make("ToolTips", hud, kHudLayer, {0, 0, -6});
    // Tips are stored by tool id in the manager's two lists and in the layout, so the order must
    // stay that of the tool buttons. They are hidden by a scale of zero and not by being inactive.
    // The text box of 4.6 by 2.1 leaves a margin of 0.3 and 0.25 within the background of 5.2 by
    // 2.6.
    for (int id = 0; id < 6; ++id) {
        GameObject* tip = b.Make("Tip" + std::to_string(id), tips, kHudLayer);
        b.Sliced("Background", tip, kHudLayer, "game.hud", 16, {520, 260}, {0, 0, 0.1f});
        engine::Label* label =
            b.Text("Text", tip, {}, {4.6f, 2.1f}, 3, HorizontalAlignment::Center);
        label->wordWrap = true;
        label->color = {0.25f, 0.18f, 0.1f, 1};
        tip->transform()->SetLocalScale({0, 0, 0});
        gm.trToolTips.push_back(tip->transform());
        gm.txtToolTips.push_back(label);
        layout.toolTips[static_cast<std::size_t>(id)] = tip->transform();
    }
    // The tips have no colliders, so a tap on the tip itself passes through to this blocker and
    // closes it, just like a tap beside it.
    gm.objToolBlocker = b.Blocker("ToolBlocker", hud, -5.5f);
    gm.objToolBlocker->AddComponent<engine::Button>()->onClick.AddListener(
        [m] { m->HideToolTip(); });
    // Without a button, so the taps it catches do nothing. It also stands in front of the message
    // panel's buttons, which cannot be clicked while it is on.
    gm.objBlocker = b.Blocker("Blocker", hud, -5.4f);

    // The tint behind a restart or menu question: in front of every panel, behind the bottom
    // message panel (whose background stands at -4.8; at the same depth the tint covered it).
    gm.fullOverlay = Tint(b, "FullOverlay", hud, -4.7f);

    BuildPausePanel(b, gm, layout, hud);
    BuildNoMovesPanel(b, gm, layout, hud);

    // Built elsewhere from the same world and HUD; its root is added to the centred list here, as
    // DroppingPanel does for the other two panels.
    WonPanel* won = BuildWonPanel(b.world, hud, kHudLayer, gm);
    gm.gameWon = won;
    layout.centred.push_back(won->transform());
}

}  // namespace

void BuildGameScene(World& world, const GameSceneSettings& settings) {
    const Builder b{world};

    GameObject* cameras = b.Make("Cameras", nullptr, kBoardLayer);
    GameObject* gameCameraObject = b.Make("GameCamera", cameras, kBoardLayer, {0, 0, -10});
    auto* gameCamera = gameCameraObject->AddComponent<engine::Camera>();
    gameCamera->orthographicSize = 5;
    // Each camera draws a single layer, the board here and the HUD below, so the layer passed to
    // Builder decides which camera shows an object. An object on the wrong layer would be drawn
    // with the other camera's size and order.
    gameCamera->cullingMask = 1 << kBoardLayer;
    gameCamera->backgroundColor = {0.05f, 0.2f, 0.14f, 1};
    // Sits on the game camera, so the blur is for the board and the HUD's panels stay sharp in
    // front of it.
    auto* blur = gameCameraObject->AddComponent<engine::BlurEffect>();
    blur->strength = 1;
    GameObject* uiCameraObject = b.Make("UICamera", cameras, kHudLayer, {0, 0, -10});
    auto* uiCamera = uiCameraObject->AddComponent<engine::Camera>();
    uiCamera->orthographicSize = 5;
    // The higher depth draws the HUD after the board, and not clearing the colour keeps the
    // board's picture underneath. With clearing on, the HUD camera would wipe out the board.
    uiCamera->depth = 1;
    uiCamera->clearColor = false;
    uiCamera->cullingMask = 1 << kHudLayer;
    uiCameraObject->AddComponent<CameraFixer>()->cam = uiCamera;

    GameObject* managers = b.Make("Managers", nullptr, kBoardLayer);
    // A dispatcher already in the world is used as it is; a second one is not added beside it.
    if (world.FindObjectOfType<engine::ClickDispatcher>(true) == nullptr)
        managers->AddComponent<engine::ClickDispatcher>();
    auto* gm = managers->AddComponent<GameManager>();
    gm->gameCamera = gameCamera;
    gm->uiCamera = uiCamera;
    gm->blurEffect = blur;
    // The manager keeps using these options during play, such as levelStateKept at each write of
    // the level, so they have to outlive the scene.
    gm->options = settings.options;
    gm->fileHandler = settings.loadLevel;

    GameObject* hud = b.Make("HUD", nullptr, kHudLayer);
    auto* layout = hud->AddComponent<GameHudLayout>();
    layout->gameCamera = gameCamera;
    layout->uiCamera = uiCamera;
    layout->manager = gm;

    // BuildBoard copies the manager's camera, so the fields above come first. The warning follows
    // the side panel, whose buttons it uses, and the top panel, whose "Top" object it finds by
    // name and uses without a null check.
    BuildBoard(b, *gm, *layout);
    BuildTopPanel(b, *gm, *layout, hud);
    BuildSidePanel(b, *gm, *layout, hud);
    BuildPanels(b, *gm, *layout, hud);
    BuildDeadEndWarning(b, *gm, hud->transform()->Find("Top")->gameObject());
    // Runs once the anchors, backgrounds, tool buttons and centred roots have been handed over, so
    // the first placement covers them all.
    layout->Apply();
}
