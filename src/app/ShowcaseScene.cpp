/*
 * Builds the whole showcase in one pass at start-up: camera and blur, the director, the optional
 * sound, the board, the side panel, the particles, the HUD, and last the layout. The builders hand
 * the director what it animates by writing tiles and labels straight into its fields. The layout
 * instead finds its objects by name, so it has to come after them, and their names are part of the
 * contract. Positions given here hold for a wide window; HUD rectangles are left unplaced until
 * the layout runs. After this the director and the layout do the work.
 */
#include "app/ShowcaseScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/ShowcaseArt.h"
#include "app/ShowcaseDirector.h"
#include "app/ShowcaseLayout.h"
#include "app/ShowcaseTile.h"
#include "audio/AM.h"
#include "data/X.h"
#include "engine/BlurEffect.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ClickDispatcher.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "engine/UIImage.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"

namespace {

// The game's art the showcase's panel, HUD and buttons are made of.
constexpr const char* kPanelArt = "ui.panels";
constexpr int kDarkPanel = 2;
constexpr const char* kHudArt = "game.hud";
constexpr int kTopPanel = 1;
constexpr const char* kTimeBarArt = "game.timebar";
constexpr int kBarFrame = 1, kBarFill = 2;
constexpr const char* kButtonArt = "ui.buttons";
constexpr int kGreenButton = 20, kGoldButton = 22;

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::World;

// Where things lie in the board camera's view (10 units high, about 17.8 wide at 16:9);
// ShowcaseLayout moves them for other shapes.
constexpr Vector2 kBoardCentre = ShowcaseLayout::kBoardBeside;
// World units the board is scaled to fill. ShowcaseLayout reckons with the same 11.2 x 8.4 when it
// stacks the board over the panel, so the two must change together.
constexpr Vector2 kBoardRoom{11.2f, 8.4f};
// Sits 0.35 below the layout's panel middle. ShowcaseLayout records each part's offset from that
// middle at its start and keeps it wherever the panel goes.
constexpr Vector2 kPanelCentre{ShowcaseLayout::kPanelBeside.x, -0.35f};

// Tiles in a pyramid with a base of cols x rows tiles: each layer up is 4 tiles narrower and 3
// rows shorter.
int PyramidCount(int cols, int rows) {
    // Adds layers until a side runs out: 12 x 8 gives 96 + 8 x 5 + 4 x 2 = 144.
    int n = 0;
    for (int layer = 0; cols - 4 * layer > 0 && rows - 3 * layer > 0; ++layer)
        n += (cols - 4 * layer) * (rows - 3 * layer);
    return n;
}

// The smallest of the usual board shapes that holds `tiles` (12 x 8 holds 144 in three layers).
std::pair<int, int> PyramidBase(int tiles) {
    // Must stay in rising order, as the first shape that is large enough wins. They hold 12, 26,
    // 48, 78 and 144 tiles, so 50 tiles get the 10 x 6 base and 0 tiles get 4 x 3.
    const std::pair<int, int> shapes[] = {{4, 3}, {6, 4}, {8, 5}, {10, 6}, {12, 8}};
    for (const auto& s : shapes) {
        if (PyramidCount(s.first, s.second) >= tiles) return s;
    }
    // Past 144 tiles the base grows by two columns and one row at a time: 14 x 9 holds 126 + 60 +
    // 18 = 204, enough for 200 tiles.
    int cols = 12, rows = 8;
    while (PyramidCount(cols, rows) < tiles) {
        cols += 2;
        rows += 1;
    }
    return {cols, rows};
}

// All faces the board deals from, in suit order.
std::vector<int> FaceIds() {
    // Gives 3 x 9 + 4 + 3 + 4 + 4 = 42 faces. Numbers within a suit start at 1, as ShowcaseFaceId
    // expects.
    std::vector<int> ids;
    const std::pair<char, int> suits[] = {{'B', 9}, {'C', 9}, {'H', 9}, {'W', 4},
                                          {'D', 3}, {'F', 4}, {'S', 4}};
    for (const auto& [suit, count] : suits) {
        for (int n = 1; n <= count; ++n)
            ids.push_back(ShowcaseFaceId(suit, n));
    }
    return ids;
}

// Fills the pyramid from the bottom layer up, row by row, and gives every tile to the director,
// whose taps and bursts work on that list.
void BuildBoard(World& world, ShowcaseDirector& director, int tileCount) {
    GameObject* board = world.CreateGameObject("Board");
    board->transform()->SetLocalPosition({kBoardCentre.x, kBoardCentre.y, 0});
    // Below zero means an empty board; the upper limit bounds the work done at start-up.
    tileCount = std::clamp(tileCount, 0, 2000);
    const auto [cols, rows] = PyramidBase(tileCount);
    // A board smaller than its shape leaves out the last tiles of the bottom layer.
    int skipBottom = PyramidCount(cols, rows) - tileCount;
    const float bx = ShowcaseTile::kWidth, by = ShowcaseTile::kHeight;
    // One scale for both directions, the smaller of the two, so the board fits the room without
    // distortion. The 0.6 is a margin in unscaled units, added to the width and the height.
    const float k = std::min(kBoardRoom.x / (cols * bx + 0.6f), kBoardRoom.y / (rows * by + 0.6f));
    const std::vector<int> faces = FaceIds();
    int layers = 0;
    // The layers are counted beforehand because the shade of a tile depends on how many lie above
    // its layer: with three layers the values are 0.44, 0.22 and 0, the top one staying bright.
    for (int layer = 0; cols - 4 * layer > 0 && rows - 3 * layer > 0; ++layer)
        layers = layer + 1;
    int placed = 0;
    for (int layer = 0; placed < tileCount; ++layer) {
        const int c = cols - 4 * layer, r = rows - 3 * layer;
        if (c <= 0 || r <= 0) break;
        // With 100 tiles on the 12 x 8 shape 44 are left out: the bottom layer gets 52, and the
        // upper two keep their full 40 and 8.
        const int layerTiles = layer == 0 ? c * r - skipBottom : c * r;
        // Each layer up sits 0.15 k left, 0.15 k up and 0.53 k nearer, as the game lays boards.
        for (int i = 0; i < layerTiles && placed < tileCount; ++i) {
            // Row 0 is the top row, since y falls as the row number rises. Positions are centred
            // on the board: 12 columns run from -5.5 to 5.5 tile widths.
            const int row = i / c, col = i % c;
            const float x = ((col - (c - 1) * 0.5f) * bx - layer * 0.15f) * k;
            const float y = (((r - 1) * 0.5f - row) * by + layer * 0.15f) * k;
            // Halving the count deals each face to two tiles in a row, so the board is made of
            // pairs. After 42 pairs, 84 tiles, the faces start over. An odd count leaves the last
            // tile without a partner.
            const int face = faces[static_cast<std::size_t>((placed / 2) % faces.size())];
            ShowcaseTile tile =
                ShowcaseTile::Build(world, board->transform(), {x, y, layer * -0.53f * k}, k, face);
            // Lower layers darker, so the stack reads at a glance.
            tile.block->material.SetFloat("_LayerColorVal", 0.22f * (layers - 1 - layer));
            director.board.push_back(tile);
            ++placed;
        }
    }
}

// Makes a label that stands in the world, with its box in world units. HUD labels go through
// AddCanvasLabel instead.
engine::Label* AddLabel(World& world, GameObject* parent, const std::string& name,
                        const std::string& text, Vector3 at, Vector2 box, float size,
                        Color colour = Color::white()) {
    GameObject* o = world.CreateGameObject(name, parent);
    o->transform()->SetLocalPosition(at);
    auto* label = o->AddComponent<engine::Label>();
    label->text = text;
    label->size = box;
    label->fontSize = size;
    label->alignment = engine::HorizontalAlignment::Left;
    label->color = colour;
    return label;
}

void BuildPanel(World& world, ShowcaseDirector& director) {
    GameObject* panel = world.CreateGameObject("Panel");
    // The camera looks from z = -10 towards larger z, so 3 puts the backing behind the special
    // tiles at 0 and the texts at -0.5.
    panel->transform()->SetLocalPosition({kPanelCentre.x, kPanelCentre.y, 3});
    auto* back = panel->AddComponent<engine::SlicedSprite>();
    back->collection = kPanelArt;
    back->spriteId = kDarkPanel;
    // In the picture's own units; ShowcaseLayout counts this panel as 5.2 x 8.8 world units.
    back->dimensions = {520, 880};
    back->color = {1, 1, 1, 0.9f};

    // Not a child of the panel: the backing, the texts and the special tiles are three separate
    // objects with their own depths, and ShowcaseLayout moves all three together.
    GameObject* texts = world.CreateGameObject("Texts");
    texts->transform()->SetLocalPosition({kPanelCentre.x, 0, -0.5f});
    const Vector2 line{4.6f, 0.42f};
    auto* title = AddLabel(world, texts, "Title", "Renderer showcase", {0, 3.72f, 0}, line, 4.0f,
                           {1, 0.9f, 0.55f, 1});
    title->fontStyle = engine::FontStyle::Bold;
    // One line each, shrunk where a language runs long.
    auto oneLine = [](engine::Label* label) {
        // The size the label already has becomes its upper limit, so this must be called after the
        // font size is set. Long text shrinks from there, down to 1.5 at the least.
        label->wordWrap = false;
        label->autoSize = true;
        label->fontSizeMax = label->fontSize;
        label->fontSizeMin = 1.5f;
        return label;
    };
    const char* const kLanguages[][2] = {
        {"English", "Level complete! Well played."},
        {"Deutsch", "Level geschafft! Gut gespielt."},
        {"Français", "Niveau terminé ! Bien joué."},
        {"Español", "¡Nivel completado! Bien jugado."},
        {"Português", "Nível concluído! Bem jogado."},
        {"Italiano", "Livello completato! Ben fatto."},
    };
    // Height of the next line, lowered after each one. Six languages bring it from 3.22 to 0.82
    // for the symbols, then 0.42 for the looked-up text and -0.2 for the auto-sized one. Another
    // language pushes all of these down towards the special tiles at -1.45.
    float y = 3.22f;
    // The language serves as the object's name only; the label shows just the sentence.
    for (const auto& [language, text] : kLanguages) {
        oneLine(AddLabel(world, texts, language, std::string(text), {0, y, 0}, line, 2.9f));
        y -= 0.4f;
    }
    oneLine(AddLabel(world, texts, "Symbols", "東 南 西 北 · 中 發 · 春 夏 秋 冬 · 一 二 三 萬",
                     {0, y, 0}, line, 2.9f, {0.95f, 0.85f, 0.7f, 1}));
    y -= 0.4f;
    // The game's own text lookup, in the language of the device (or --lang).
    AddLabel(world, texts, "Localized",
             LocalizationManager::i().GetLabel("SCORE") + " 1234  (" +
                 LocalizationManager::i().GetLanguage() + ")",
             {0, y, 0}, line, 2.9f, {0.7f, 0.95f, 0.75f, 1});
    y -= 0.62f;
    // Keeps word wrap, unlike the lines above, so it can use both lines of its taller box before
    // it has to shrink.
    auto* fitted = AddLabel(world, texts, "AutoSize",
                            "Auto-size: this long sentence shrinks until it fits its box of two "
                            "lines, whatever the language.",
                            {0, y, 0}, {4.6f, 0.7f}, 4.0f, {0.8f, 0.85f, 1, 1});
    fitted->autoSize = true;
    fitted->fontSizeMin = 1.2f;
    fitted->fontSizeMax = 4.0f;
    fitted->fontStyle = engine::FontStyle::Italic;

    GameObject* specials = world.CreateGameObject("Specials");
    specials->transform()->SetLocalPosition({kPanelCentre.x, 0, 0});
    constexpr float kScale = 0.58f;
    const float xs[] = {-1.8f, -1.08f, -0.36f, 0.36f, 1.08f, 1.8f};
    const float rowY[] = {-1.45f, -3.05f};
    // The slot points at a field of the director, and the tile built below is stored through it.
    // That is how the director gets to know which tile shows which effect.
    struct Special {
        ShowcaseTile* slot;
        int face;
        const char* caption;
    };
    // The order decides the place: the first six go in the upper row, the other six in the lower
    // one. The face is only what the tile carries; the effect depends on the slot.
    const Special specialsList[] = {
        {&director.turning[0], ShowcaseFaceId('B', 5), "turn"},
        {&director.turning[1], ShowcaseFaceId('H', 7), "turn"},
        {&director.turning[2], ShowcaseFaceId('D', 1), "turn"},
        {&director.faceDown, ShowcaseFaceId('W', 2), "face down"},
        {&director.highlighted, ShowcaseFaceId('C', 3), "select"},
        {&director.hint, ShowcaseFaceId('B', 9), "hint"},
        {&director.grey, ShowcaseFaceId('F', 1), "grey"},
        {&director.burning, ShowcaseFaceId('S', 2), "burn"},
        {&director.shaking, ShowcaseFaceId('D', 2), "shake"},
        {&director.locked, ShowcaseFaceId('H', 1), "lock"},
        {&director.unlocking, ShowcaseFaceId('C', 8), "unlock"},
        {&director.immobile, ShowcaseFaceId('W', 4), "stone"},
    };
    // The 12 has to match the length of the list, and the 6 the number of columns. Entry 8, the
    // shaking tile, lands in column 2 of the second row, at (-0.36, -3.05).
    for (int i = 0; i < 12; ++i) {
        const float x = xs[i % 6], yy = rowY[i / 6];
        *specialsList[i].slot = ShowcaseTile::Build(world, specials->transform(), {x, yy, 0},
                                                    kScale, specialsList[i].face);
        // Hangs 0.55 below the tile's middle and in front of it. It is a child of the specials,
        // not of the tile, so it stays still while the tile turns or shakes.
        auto* caption = AddLabel(world, specials, std::string("Caption ") + specialsList[i].caption,
                                 specialsList[i].caption, {x, yy - 0.55f, -0.5f}, {0.8f, 0.3f},
                                 1.7f, {0.85f, 0.9f, 0.85f, 1});
        // AddLabel aligns to the left, which would put short captions off the tile's middle.
        caption->alignment = engine::HorizontalAlignment::Center;
        oneLine(caption);
    }

    // The board-area, last-move and pictogram sprites of the game.
    GameObject* placeholders = world.CreateGameObject("Placeholders", specials);
    // Sprite numbers in the "game.board" collection, with a gap after 44, so they are listed one
    // by one.
    const int numbers[] = {43, 44, 49, 50, 51, 52};
    // One sprite under each tile column, using the same six x positions. As children of the
    // specials they move along when the layout shifts the panel.
    for (int i = 0; i < 6; ++i) {
        GameObject* o =
            world.CreateGameObject("Sprite " + std::to_string(numbers[i]), placeholders);
        o->transform()->SetLocalPosition({xs[i], -4.3f, -0.2f});
        o->transform()->SetLocalScale({0.3f, 0.3f, 1});
        auto* s = o->AddComponent<engine::Sprite>();
        s->collection = "game.board";
        s->spriteId = numbers[i];
    }
}

// For rectangles whose place never depends on the window's shape. With anchors from {0, 0} to {1,
// 1} and size zero, as its callers pass, the rectangle covers its parent whatever size that takes.
engine::RectTransform* AddRect(World& world, GameObject* parent, const std::string& name,
                               Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                               Vector2 position) {
    GameObject* o = world.CreateGameObject(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return r;
}

// A rectangle of the HUD that ShowcaseLayout places for the window's shape.
engine::RectTransform* Placed(World& world, GameObject* parent, const std::string& name) {
    // Its anchors and size keep their defaults until ShowcaseLayout writes them at its start.
    GameObject* o = world.CreateGameObject(name, parent);
    return o->AddComponent<engine::RectTransform>();
}

// A sliced picture of the game's art; its borders scaled to the canvas's smaller sizes.
engine::UIImage* AddImage(GameObject* o, const char* collection, int picture, Color colour,
                          float borderScale) {
    auto* image = o->AddComponent<engine::UIImage>();
    image->collection = collection;
    image->spriteId = picture;
    image->type = engine::ImageType::Sliced;
    image->color = colour;
    image->borderScale = borderScale;
    return image;
}

// Sets no box, unlike AddLabel: the object it is added to already carries a RectTransform.
// Wrapping is off, and ShowcaseLayout turns it on for the help line alone, in a tall window.
engine::Label* AddCanvasLabel(GameObject* o, const std::string& text, float size,
                              engine::HorizontalAlignment alignment) {
    auto* label = o->AddComponent<engine::Label>();
    label->text = text;
    label->fontSize = size;
    label->alignment = alignment;
    label->wordWrap = false;
    return label;
}

// Picture and button share one object, which the layout sizes later; the caption is a child
// stretched over it and so follows that size. The click action is left to the caller.
engine::Button* AddButton(World& world, GameObject* parent, const std::string& name,
                          const std::string& caption, int picture, Color captionColour) {
    auto* r = Placed(world, parent, name);
    AddImage(r->gameObject(), kButtonArt, picture, Color::white(), 0.48f);
    auto* button = r->gameObject()->AddComponent<engine::Button>();
    auto* text =
        AddRect(world, r->gameObject(), "Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label =
        AddCanvasLabel(text->gameObject(), caption, 24, engine::HorizontalAlignment::Center);
    label->fontStyle = engine::FontStyle::Bold;
    label->color = captionColour;
    return button;
}

// Creates the HUD's objects and hands the score, clock and time bar to the director. The object
// names matter, as the layout looks them up by path.
void BuildHud(World& world, ShowcaseDirector& director) {
    GameObject* hud = world.CreateGameObject("HUD");
    // Its reference resolution and the places of its bars and their parts are ShowcaseLayout's.
    hud->AddComponent<engine::Canvas>();

    auto* bar = Placed(world, hud, "TopBar");
    AddImage(bar->gameObject(), kHudArt, kTopPanel, Color::white(), 0.5f);

    auto* score = Placed(world, bar->gameObject(), "Score");
    // The same wording as in the director's Select, which replaces the whole text when points are
    // added.
    director.scoreLabel =
        AddCanvasLabel(score->gameObject(), "Score: 0", 28, engine::HorizontalAlignment::Left);
    director.scoreLabel->fontStyle = engine::FontStyle::Bold;

    auto* time = Placed(world, bar->gameObject(), "Time");
    // Shown until the director's first update, and left standing in still mode, where the clock
    // does not run.
    director.timeLabel =
        AddCanvasLabel(time->gameObject(), "00:00", 28, engine::HorizontalAlignment::Right);
    director.timeLabel->color = {1, 0.9f, 0.6f, 1};

    auto* timeBar = Placed(world, bar->gameObject(), "TimeBar");
    AddImage(timeBar->gameObject(), kTimeBarArt, kBarFrame, Color::white(), 0.5f);
    // A child of the frame and stretched over it, so the fill keeps to the frame in both HUD
    // shapes.
    auto* fill =
        AddRect(world, timeBar->gameObject(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->Stretch(9, 8, 9, 8);
    // The director empties this picture through its fill amount; the frame around it is not
    // touched.
    director.timeFill = AddImage(fill->gameObject(), kTimeBarArt, kBarFill, Color::white(), 1);

    engine::Button* blurButton =
        AddButton(world, bar->gameObject(), "BlurButton", "Blur", kGreenButton, Color::white());
    // The capture refers to the director itself, not to this function's parameter, so it stays
    // valid after the return. The director must live as long as the button can be clicked.
    blurButton->onClick.AddListener([&director] {
        // Without sound no AM is created by this scene, hence the check.
        if (AM::i != nullptr) AM::i->PlayButtonSound();
        director.ToggleBlur();
    });
    engine::Button* burstButton = AddButton(world, bar->gameObject(), "BurstButton", "Burst",
                                            kGoldButton, {0.22f, 0.12f, 0.02f, 1});
    burstButton->onClick.AddListener([&director] {
        if (AM::i != nullptr) AM::i->PlayButtonSound();
        director.Burst();
    });

    auto* help = Placed(world, hud, "Help");
    auto* helpLabel = AddCanvasLabel(help->gameObject(),
                                     "Tap a tile to select it · right-drag moves the board · wheel "
                                     "zooms · B blurs · Esc quits",
                                     18, engine::HorizontalAlignment::Left);
    helpLabel->color = {1, 1, 1, 0.75f};
}

}  // namespace

// Leaves a scene that needs nothing more: the director and the layout begin with their own Start.
// The order of the steps matters for the lookups by name at the end.
void BuildShowcaseScene(World& world, const ShowcaseOptions& options) {
    GameObject* cameras = world.CreateGameObject("Cameras");
    GameObject* cameraObject = world.CreateGameObject("BoardCamera", cameras);
    // Well in front of the board at z = 0, whose upper layers come nearer with negative z.
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Half the view's height, so 10 units in all. ShowcaseLayout replaces it with the size that
    // fits the window.
    camera->orthographicSize = 5;
    camera->backgroundColor = {0.05f, 0.22f, 0.15f, 1};
    auto* blur = cameraObject->AddComponent<engine::BlurEffect>();
    // The same strength the director's ToggleBlur fades up to, so a blur on from the start looks
    // like one switched on later.
    blur->strength = 3;
    blur->SetEnabled(options.blur);

    GameObject* root = world.CreateGameObject("Showcase");
    // Handles clicks on the HUD. The director asks it whether a button lies under the pointer
    // before it treats a press as a tap on the board.
    root->AddComponent<engine::ClickDispatcher>();
    auto* director = root->AddComponent<ShowcaseDirector>();
    director->camera = camera;
    director->blur = blur;
    director->still = options.still;
    // Sound needs both the audio and the clips; lacking either, the scene runs silently.
    if (options.audio != nullptr && options.clips != nullptr) {
        // AM reads the sound and music switches of the app object.
        X* x = world.CreateGameObject("X")->AddComponent<X>();
        x->store = options.store;
        // Comes after the X object, whose switches it reads.
        AM::AddTo(*world.CreateGameObject("AM"), *options.audio, *options.clips);
    }

    BuildBoard(world, *director, options.tiles);
    BuildPanel(world, *director);

    GameObject* particles = world.CreateGameObject("Particles");
    auto* ps = particles->AddComponent<engine::ParticleSystem>();
    // Nothing flows by itself: stars appear only when the director calls Emit.
    ps->emissionRate = 0;
    ps->startColor = {1, 0.88f, 0.35f, 1};
    // An alpha of 0 lets each star fade out over its 0.9 seconds while it shrinks from 0.26 to 0.3
    // of that, about 0.08.
    ps->endColor = {1, 0.35f, 0.1f, 0};
    ps->startSize = 0.26f;
    ps->endSizeFactor = 0.3f;
    ps->startSpeed = 2.4f;
    ps->startLifetime = 0.9f;
    ps->shapeRadius = 0.25f;
    ps->gravity = {0, -3, 0};
    ps->material.SetTexture("_MainTex", {"ui.particles", 3});  // the star
    director->particles = ps;

    // Must precede the layout, which picks up the HUD's parts below.
    BuildHud(world, *director);

    // Added last, when every object it refers to exists. It takes the panel parts' positions at
    // its start, so they must be in place by then.
    auto* layout = root->AddComponent<ShowcaseLayout>();
    layout->camera = camera;
    // Found by the names given in the builders above. The results are used without a check, so a
    // renamed object has to be renamed here as well.
    layout->board = world.Find("Board")->transform();
    // These three make up the side panel; a further root object belonging to it has to be added
    // here, or it would stay behind when the window changes shape.
    for (const char* part : {"Panel", "Texts", "Specials"})
        layout->panel.push_back(world.Find(part)->transform());
    layout->hud = world.Find("HUD")->GetComponent<engine::Canvas>();
    // A path names the parents from the root down, so moving a HUD part under another parent
    // changes its path here.
    auto rect = [&world](const char* path) {
        return world.Find(path)->GetComponent<engine::RectTransform>();
    };
    layout->bar = rect("HUD/TopBar");
    layout->score = rect("HUD/TopBar/Score");
    layout->time = rect("HUD/TopBar/Time");
    layout->timeBar = rect("HUD/TopBar/TimeBar");
    layout->blurButton = rect("HUD/TopBar/BlurButton");
    layout->burstButton = rect("HUD/TopBar/BurstButton");
    layout->help = rect("HUD/Help");
    // The same object as the help rectangle above: the layout needs the rectangle to place it and
    // the label to switch its wrapping.
    layout->helpLabel = world.Find("HUD/Help")->GetComponent<engine::Label>();
}
