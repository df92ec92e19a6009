#include "play/GameScene.h"

#include <string>
#include <vector>

#include "assets/art/ArtCatalog.h"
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
#include "localization/LocalizationManager.h"
#include "play/AutoZoomCamera.h"
#include "play/CameraFixer.h"
#include "play/GameHudLayout.h"
#include "play/GameManager.h"
#include "play/ObjectAABB.h"
#include "play/ProgressBarSprite.h"
#include "play/PuzzleTileView.h"
#include "play/ToolButtonLook.h"
#include "results/WonPanel.h"
#include "results/WonPanelBuilder.h"
#include "ui/SimpleAnimationPositionSprite.h"

using engine::Color;
using engine::GameObject;
using engine::TextureRef;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::World;

namespace {

constexpr float kBlockWidth = 1.0f, kBlockHeight = 1.3f, kBlockDepth = 0.3f;
// The whole screen, for blockers and tints.
constexpr float kCover = 400;

struct Builder {
    World& world;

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
    engine::SlicedSprite* Sliced(const std::string& name, GameObject* parent, int layer,
                                 const char* collection, int id, Vector2 dims,
                                 Vector3 at = {}) const {
        auto* s = Make(name, parent, layer, at)->AddComponent<engine::SlicedSprite>();
        s->collection = collection;
        s->spriteId = id;
        s->dimensions = dims;
        return s;
    }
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
        engine::Sprite* s = Picture(name, parent, kHudLayer, "ui.buttons", picture, at);
        s->transform()->SetLocalScale({scale, scale, 1});
        auto* collider = s->gameObject()->AddComponent<engine::BoxCollider>();
        collider->size = {1.1f, 1.1f, 0.1f};
        auto* button = s->gameObject()->AddComponent<engine::Button>();
        button->onClick.AddListener(std::move(action));
        return button;
    }
    // Catches the ray over the whole screen while it is on.
    GameObject* Blocker(const std::string& name, GameObject* parent, float z) const {
        GameObject* o = Make(name, parent, kHudLayer, {0, 0, z});
        o->AddComponent<engine::BoxCollider>()->size = {kCover, kCover, 0.1f};
        return o;
    }
};

std::vector<TextureRef> Suit(const std::string& collection, char letter) {
    std::vector<TextureRef> pictures;
    for (int n = 1; n <= art::SuitFaceCount(letter); ++n)
        pictures.push_back({collection, art::tilepiece::Face(letter, n)});
    return pictures;
}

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
    const std::string faces = art::TileGroupName(theme);
    const bool classic = theme == art::TileTheme::Classic;
    GameObject* tile = b.Make(name, parent, kBoardLayer);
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
    engine::Sprite* face =
        b.Picture("Face", content, kBoardLayer, faces.c_str(), art::tilepiece::Face('B', 1),
                  {0, 0.02f, -kBlockDepth * 0.5f - 0.01f});

    engine::Sprite* shadow = b.Picture("Shadow", tile, kBoardLayer, T::kCollection, T::kShadow,
                                       {0.1f, -0.1f, kBlockDepth * 0.5f + 0.02f});
    engine::Sprite* lock =
        b.Picture("Lock", tile, kBoardLayer, faces.c_str(), art::tilepiece::kLock,
                  {0, 0.02f, -kBlockDepth * 0.5f - 0.05f});
    b.Picture("Shackle", lock->gameObject(), kBoardLayer, faces.c_str(),
              art::tilepiece::kLockShackle, {0, 0, -0.005f});
    lock->gameObject()->SetActive(false);

    GameObject* decoration =
        b.Make("Decoration", tile, kBoardLayer, {0, 0.02f, -kBlockDepth * 0.5f - 0.04f});
    GameObject* rock = b.Make("Rock", decoration, kBoardLayer);
    engine::Sprite* left = b.Picture("Left", rock, kBoardLayer, faces.c_str(),
                                     art::tilepiece::kNozniceLeft, {-0.02f, 0, 0});
    engine::Sprite* right = b.Picture("Right", rock, kBoardLayer, faces.c_str(),
                                      art::tilepiece::kNozniceRight, {0.02f, 0, 0});
    decoration->SetActive(false);

    auto* animator = tile->AddComponent<engine::Animator>();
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
    const int immobile = art::tilepiece::kPartFront + static_cast<int>(art::BlockPart::Immobile);
    gm.texImmobile = {classic, immobile};
    gm.texSkImmobile = {second, immobile};
    for (int g = 0; g < 6; ++g) {
        gm.sprNozniceLeft.push_back({classic, art::tilepiece::kNozniceLeft + g});
        gm.sprNozniceRight.push_back({classic, art::tilepiece::kNozniceRight + g});
    }
    // The refusal shake swings the tile and lets it settle; the hint glows and fades back.
    gm.unselectableRotationAnimation = engine::AnimationCurve(std::vector<Vector2>{
        {0, 0}, {0.12f, 1}, {0.3f, -0.9f}, {0.5f, 0.6f}, {0.7f, -0.3f}, {0.86f, 0.1f}, {1, 0}});
    gm.unselectableScaleAnimation =
        engine::AnimationCurve(std::vector<Vector2>{{0, 0}, {0.2f, 1}, {0.6f, 0.4f}, {1, 0}});
    gm.hintHighlightAnimation =
        engine::AnimationCurve(std::vector<Vector2>{{0, 0}, {0.08f, 1}, {0.8f, 1}, {1, 0}});
}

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
    gm.tileAreaUndo = b.Make("TileAreaUndo", nullptr, kBoardLayer)->transform();
    layout.boardView = board->transform();

    GameObject* templates = b.Make("Templates", nullptr, kBoardLayer);
    gm.classicBlock =
        BuildTemplate(b, templates, "classicBlock", art::TileTheme::Classic)->transform();
    gm.slovakBlock =
        BuildTemplate(b, templates, "slovakBlock", art::TileTheme::Lacquer)->transform();
    templates->SetActive(false);
    SetTileArt(gm);

    engine::SlicedSprite* area =
        b.Sliced("GameArea", nullptr, kBoardLayer, "game.board", 43, {1000, 800});
    area->color = {1, 1, 1, 0.85f};
    gm.sprGameArea = area;
    layout.gameArea = area;

    GameObject* box = b.Make("LastMoveArea", nullptr, kBoardLayer);
    engine::SlicedSprite* boxSprite =
        b.Sliced("Frame", box, kBoardLayer, "game.board", 49, {120, 140}, {0, 0, 3});
    gm.lastMoveArea = box->transform();
    gm.sprLastMove = boxSprite;
    layout.lastMoveArea = box->transform();

    GameObject* particles = b.Make("UnlockParticles", nullptr, kBoardLayer);
    auto* ps = particles->AddComponent<engine::ParticleSystem>();
    ps->emissionRate = 160;
    ps->startSpeed = 0.6f;
    ps->startLifetime = 0.8f;
    ps->startSize = 0.3f;
    ps->endSizeFactor = 0.2f;
    gm.matUnlockClassic.SetTexture("_MainTex", {"ui.particles", 2});
    gm.matUnlockClassic.SetColor("_TintColor", {1, 0.86f, 0.4f, 1});
    gm.matUnlockSlovak.SetTexture("_MainTex", {"ui.particles", 2});
    gm.matUnlockSlovak.SetColor("_TintColor", {1, 0.45f, 0.3f, 1});
    ps->material = gm.matUnlockClassic;
    gm.psUnlock = ps;
}

// A panel that slides between its hidden and visible places in 0.35 s.
SimpleAnimationPositionSprite* SlidingPanel(GameObject* panel, Vector3 hidden, Vector3 visible,
                                            engine::Ease ease) {
    auto* motion = panel->AddComponent<SimpleAnimationPositionSprite>();
    motion->hiddenPosition = hidden;
    motion->visiblePosition = visible;
    motion->showTime = 0.35f;
    motion->hideTime = 0.35f;
    motion->ease = ease;
    return motion;
}

GameObject* BuildToolButton(const Builder& b, GameObject* parent, const std::string& name, int id) {
    GameObject* button = b.Make(name, parent, kHudLayer);
    button->AddComponent<engine::BoxCollider>()->size = {1.1f, 1.1f, 0.1f};
    b.Picture("Base", button, kHudLayer, "game.hud", 10, {0, 0, 0.02f})
        ->transform()
        ->SetLocalScale({0.8f, 0.8f, 1});
    b.Picture(toolbutton::kActive, button, kHudLayer, "game.tools", id + 1)
        ->transform()
        ->SetLocalScale({0.8f, 0.8f, 1});
    b.Picture(toolbutton::kInactive, button, kHudLayer, "game.tools", id + 11)
        ->transform()
        ->SetLocalScale({0.8f, 0.8f, 1});
    const Vector3 badge{0.36f, -0.34f, -0.02f};
    b.Picture(toolbutton::kCountActive, button, kHudLayer, "game.hud", 12, badge);
    b.Picture(toolbutton::kCountInactive, button, kHudLayer, "game.hud", 13, badge);
    engine::Label* count = b.Text(toolbutton::kCount, button, badge + Vector3{0, 0, -0.01f},
                                  {0.5f, 0.4f}, 3.0f, engine::HorizontalAlignment::Center, "0");
    count->fontStyle = engine::FontStyle::Bold;
    ShowToolCount(button, 0);
    return button;
}

void BuildTopPanel(const Builder& b, GameManager& gm, GameHudLayout& layout, GameObject* hud) {
    GameObject* top = b.Make("Top", hud, kHudLayer);
    GameObject* panel = b.Make("TopPanel", top, kHudLayer);
    gm.topPanelAnim = SlidingPanel(panel, {0, 2, 0}, {0, 0, 0}, engine::Ease::OutBack);
    layout.topAnchor = top->transform();

    engine::SlicedSprite* back =
        b.Sliced("Background", panel, kHudLayer, "game.hud", 1, {1800, 130}, {0, 0.08f, 1});
    back->gameObject()->AddComponent<engine::BoxCollider>()->size = {kCover, 1.45f, 0.1f};
    layout.topBackground = back;

    using engine::HorizontalAlignment;
    GameObject* score = b.Make("ScoreBlock", panel, kHudLayer);
    gm.txtScoreTitle = b.Text("ScoreTitle", score, {0.75f, 0, 0}, {1.5f, 0.5f}, 3.2f,
                              HorizontalAlignment::Left, "SCORE:");
    gm.txtScore =
        b.Text("Score", score, {2.4f, 0, 0}, {1.8f, 0.6f}, 4.2f, HorizontalAlignment::Left, "0");
    gm.txtScore->fontStyle = engine::FontStyle::Bold;
    gm.txtScore->color = {1, 0.9f, 0.55f, 1};
    layout.scoreBlock = score->transform();

    GameObject* tiles = b.Make("TilesBlock", panel, kHudLayer);
    engine::Sprite* pictogram = b.Picture("Pictogram", tiles, kHudLayer, "game.board", 48);
    pictogram->transform()->SetLocalScale({0.8f, 0.8f, 1});
    gm.sprPanelPictogram = pictogram;
    gm.txtRemainingTiles = b.Text("RemainingTiles", tiles, {1.0f, 0, 0}, {1.4f, 0.6f}, 4.2f,
                                  HorizontalAlignment::Left, "0");
    gm.txtRemainingTiles->fontStyle = engine::FontStyle::Bold;
    layout.tilesBlock = tiles->transform();

    GameObject* bar = b.Make("TimeBar", panel, kHudLayer);
    bar->transform()->SetLocalScale({0.82f, 0.82f, 1});
    auto* progress = bar->AddComponent<ProgressBarSprite>();
    b.Sliced("Frame", bar, kHudLayer, "game.timebar", 1, {620, 60}, {0, 0, 0.2f});
    // The fill grows from the bar's left end: its pivot side is moved there by the parent.
    GameObject* fillRoot = b.Make("FillRoot", bar, kHudLayer, {-2.81f, 0, 0.1f});
    engine::SlicedSprite* fill =
        b.Sliced("Fill", fillRoot, kHudLayer, "game.timebar", 2, {564, 26});
    progress->sprProgress = fill;
    progress->trProgress = fillRoot;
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

    engine::Button* pause =
        b.RoundButton("PauseButton", panel, 2, {}, 0.8f, [&gm] { gm.PauseGame(); });
    layout.pauseButton = pause->transform();
}

void BuildSidePanel(const Builder& b, GameManager& gm, GameHudLayout& layout, GameObject* hud) {
    GameObject* side = b.Make("Side", hud, kHudLayer);
    GameObject* panel = b.Make("RightPanel", side, kHudLayer);
    gm.rightPanelAnim = SlidingPanel(panel, {2.5f, 0, 0}, {0, 0, 0}, engine::Ease::OutBack);
    layout.sideAnchor = side->transform();

    engine::SlicedSprite* back =
        b.Sliced("Background", panel, kHudLayer, "game.hud", 2, {180, 700}, {0, 0, 0.5f});
    back->gameObject()->AddComponent<engine::BoxCollider>()->size = {1.8f, 7.2f, 0.1f};
    layout.sideBackground = back;
    const char* names[] = {"btnUndo", "btnShuffle", "btnHint", "btnDragon", "btnSmoke", "btnLuck"};
    engine::GameObject** fields[] = {&gm.btnUndo,   &gm.btnShuffle, &gm.btnHint,
                                     &gm.btnDragon, &gm.btnSmoke,   &gm.btnLuck};
    for (int id = 0; id < 6; ++id) {
        *fields[id] = BuildToolButton(b, panel, names[id], id);
        layout.toolButtons[static_cast<std::size_t>(id)] = (*fields[id])->transform();
    }
}

// A panel of the middle of the screen, hidden until play asks for it, with a title, a text and
// buttons along its bottom.
struct CentrePanel {
    GameObject* root;
    engine::Label* title;
    engine::Label* text;
};

CentrePanel BuildCentrePanel(const Builder& b, GameObject* hud, const std::string& name,
                             int background, const std::string& titleKey, GameHudLayout& layout) {
    LocalizationManager& texts = LocalizationManager::i();
    GameObject* root = b.Make(name, hud, kHudLayer, {0, 0, -4});
    b.Blocker("Blocker", root, 0.5f);
    engine::Sprite* tint = b.Picture("Tint", root, kHudLayer, "ui.overlay", 1, {0, 0, 0.4f});
    tint->transform()->SetLocalScale({kCover, kCover, 1});
    tint->color = {6 / 255.0f, 23 / 255.0f, 6 / 255.0f, 200 / 255.0f};
    b.Sliced("Background", root, kHudLayer, "ui.panels", background, {760, 520}, {0, 0, 0.2f});
    engine::Label* title = b.Text("Title", root, {0, 1.8f, 0}, {6.5f, 0.8f}, 6,
                                  engine::HorizontalAlignment::Center, texts.GetText(titleKey));
    title->fontStyle = engine::FontStyle::Bold;
    title->color = {0.36f, 0.2f, 0.05f, 1};
    engine::Label* text = b.Text("Text", root, {0, 0.35f, 0}, {6.5f, 1.8f}, 3.6f,
                                 engine::HorizontalAlignment::Center);
    text->wordWrap = true;
    text->color = {0.25f, 0.18f, 0.1f, 1};
    root->SetActive(false);
    layout.centred.push_back(root->transform());
    return {root, title, text};
}

void BuildPanels(const Builder& b, GameManager& gm, GameHudLayout& layout, GameObject* hud) {
    LocalizationManager& texts = LocalizationManager::i();
    using engine::HorizontalAlignment;

    GameObject* bottomEdge = b.Make("BottomEdge", hud, kHudLayer, {0, -5, -3});
    layout.bottomEdge.push_back(bottomEdge->transform());
    GameObject* bottom = b.Make("BottomPanel", bottomEdge, kHudLayer);
    gm.bottomPanel = SlidingPanel(bottom, {0, -2.5f, 0}, {0, 1.1f, 0}, engine::Ease::OutQuad);
    b.Sliced("Background", bottom, kHudLayer, "ui.panels", 1, {900, 200}, {0, 0, 0.2f})
        ->gameObject()
        ->AddComponent<engine::BoxCollider>()
        ->size = {9, 2, 0.1f};
    gm.txtPopup =
        b.Text("Message", bottom, {-0.8f, 0, 0}, {6, 1.4f}, 3.4f, HorizontalAlignment::Left);
    gm.txtPopup->color = {0.25f, 0.18f, 0.1f, 1};
    gm.btnPopupYes = b.RoundButton("Yes", bottom, 7, {2.6f, 0, 0}, 0.75f, [] {})->gameObject();
    gm.btnPopupNo = b.RoundButton("No", bottom, 8, {3.6f, 0, 0}, 0.75f, [] {})->gameObject();
    gm.btnPopupCancel =
        b.RoundButton("Cancel", bottom, 14, {3.6f, 0, 0}, 0.75f, [] {})->gameObject();
    gm.txtYes = b.Text("YesCaption", gm.btnPopupYes, {0, -0.62f, 0}, {1, 0.3f}, 2,
                       HorizontalAlignment::Center, texts.GetText("YES"));
    gm.txtNo = b.Text("NoCaption", gm.btnPopupNo, {0, -0.62f, 0}, {1, 0.3f}, 2,
                      HorizontalAlignment::Center, texts.GetText("NO"));
    gm.txtCancel = b.Text("CancelCaption", gm.btnPopupCancel, {0, -0.62f, 0}, {1, 0.3f}, 2,
                          HorizontalAlignment::Center, texts.GetText("CANCEL"));

    GameObject* lesson = b.Make("TutorialPanel", bottomEdge, kHudLayer, {0, 0, 0.5f});
    gm.tutorialPanel =
        SlidingPanel(lesson, {0, -2.5f, 0.5f}, {0, 2.6f, 0.5f}, engine::Ease::OutQuad);
    b.Sliced("Background", lesson, kHudLayer, "ui.panels", 2, {800, 180}, {0, 0, 0.2f});
    gm.txtTutorial = b.Text("Text", lesson, {}, {7.4f, 1.4f}, 3.4f, HorizontalAlignment::Center);
    gm.txtTutorial->wordWrap = true;

    GameObject* tips = b.Make("ToolTips", hud, kHudLayer, {0, 0, -2});
    static constexpr const char* kTipKeys[] = {"INSTR_UNDO",   "INSTR_SHUFFLE", "INSTR_HINT",
                                               "INSTR_DRAGON", "INSTR_SMOKE",   "INSTR_LUCK"};
    for (int id = 0; id < 6; ++id) {
        GameObject* tip = b.Make("Tip" + std::to_string(id), tips, kHudLayer);
        b.Sliced("Background", tip, kHudLayer, "game.hud", 16, {520, 260}, {0, 0, 0.1f});
        engine::Label* label = b.Text("Text", tip, {}, {4.8f, 2.2f}, 3, HorizontalAlignment::Center,
                                      texts.GetText(kTipKeys[id]));
        label->wordWrap = true;
        label->color = {0.25f, 0.18f, 0.1f, 1};
        tip->transform()->SetLocalScale({0, 0, 0});
        gm.trToolTips.push_back(tip->transform());
        gm.txtToolTips.push_back(label);
    }
    gm.objToolBlocker = b.Blocker("ToolBlocker", hud, -1.5f);
    gm.objBlocker = b.Blocker("Blocker", hud, -1.6f);

    engine::Sprite* overlay =
        b.Picture("FullOverlay", hud, kHudLayer, "ui.overlay", 1, {0, 0, -2.8f});
    overlay->transform()->SetLocalScale({kCover, kCover, 1});
    overlay->color = {0, 0, 0, 0};
    overlay->gameObject()->SetActive(false);
    gm.fullOverlay = overlay;

    CentrePanel pause = BuildCentrePanel(b, hud, "PausePanel", 3, "GAME_PAUSED", layout);
    gm.pause = pause.root;
    gm.txtPauseGoal = pause.text;
    b.RoundButton("btnPlay", pause.root, 1, {-1.3f, -1.4f, 0}, 0.9f,
                  [&gm] { gm.PauseContinueClicked(); });
    b.RoundButton("btnRestart", pause.root, 3, {0, -1.4f, 0}, 0.9f,
                  [&gm] { gm.OnRestartClicked(); });
    b.RoundButton("btnMenu", pause.root, 4, {1.3f, -1.4f, 0}, 0.9f, [&gm] { gm.OnMenuClicked(); });

    WonPanel* won = BuildWonPanel(b.world, hud, kHudLayer, gm);
    gm.gameWon = won;
    layout.centred.push_back(won->transform());

    CentrePanel stuck = BuildCentrePanel(b, hud, "NoMovesPanel", 3, "NO_MOVES_1", layout);
    stuck.text->SetText(texts.GetText("NO_MOVES_2"));
    gm.noMoves = stuck.root;
    b.RoundButton("btnRestart", stuck.root, 3, {-0.8f, -1.4f, 0}, 0.9f,
                  [&gm] { gm.OnRestartClicked(); });
    b.RoundButton("btnMenu", stuck.root, 4, {0.8f, -1.4f, 0}, 0.9f, [&gm] { gm.OnMenuClicked(); });
}

}  // namespace

void BuildGameScene(World& world, const GameSceneSettings& settings) {
    const Builder b{world};

    GameObject* cameras = b.Make("Cameras", nullptr, kBoardLayer);
    GameObject* gameCameraObject = b.Make("GameCamera", cameras, kBoardLayer, {0, 0, -10});
    auto* gameCamera = gameCameraObject->AddComponent<engine::Camera>();
    gameCamera->orthographicSize = 5;
    gameCamera->cullingMask = 1 << kBoardLayer;
    gameCamera->backgroundColor = {0.05f, 0.2f, 0.14f, 1};
    auto* blur = gameCameraObject->AddComponent<engine::BlurEffect>();
    blur->strength = 1;
    GameObject* uiCameraObject = b.Make("UICamera", cameras, kHudLayer, {0, 0, -10});
    auto* uiCamera = uiCameraObject->AddComponent<engine::Camera>();
    uiCamera->orthographicSize = 5;
    uiCamera->depth = 1;
    uiCamera->clearColor = false;
    uiCamera->cullingMask = 1 << kHudLayer;
    uiCameraObject->AddComponent<CameraFixer>()->cam = uiCamera;

    GameObject* managers = b.Make("Managers", nullptr, kBoardLayer);
    if (world.FindObjectOfType<engine::ClickDispatcher>(true) == nullptr)
        managers->AddComponent<engine::ClickDispatcher>();
    auto* gm = managers->AddComponent<GameManager>();
    gm->gameCamera = gameCamera;
    gm->uiCamera = uiCamera;
    gm->blurEffect = blur;
    gm->options = settings.options;
    gm->fileHandler = settings.loadLevel;

    GameObject* hud = b.Make("HUD", nullptr, kHudLayer);
    auto* layout = hud->AddComponent<GameHudLayout>();
    layout->gameCamera = gameCamera;
    layout->uiCamera = uiCamera;
    layout->manager = gm;

    BuildBoard(b, *gm, *layout);
    BuildTopPanel(b, *gm, *layout, hud);
    BuildSidePanel(b, *gm, *layout, hud);
    BuildPanels(b, *gm, *layout, hud);
    layout->Apply();
}
