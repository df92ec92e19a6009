// GameManager: level start, board layout, the free-tile refresh, score and counters.

#include "play/GameManager.h"

#include <charconv>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "base/Log.h"
#include "base/PlatformLog.h"
#include "base/Random.h"
#include "board/PuzzleLevelFileHandler.h"
#include "data/X.h"
#include "engine/BlurEffect.h"
#include "engine/Camera.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "gametools/ProgressBarSprite.h"
#include "gametools/ToolButtonSprite.h"
#include "localization/LocalizationManager.h"
#include "play/AutoZoomCamera.h"
#include "play/GameOptions.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "play/PlaySound.h"
#include "play/PuzzleTileView.h"
#include "results/WonPanel.h"
#include "ui/FocusRing.h"
#include "ui/SimpleAnimationPositionSprite.h"

// Turns a level id into a dealt, playable board and keeps the counters beside it. Start sets the
// theme's pictures and calls LoadLevel, which copies the record into currentLevel and starts
// DelayedLevelLoading; after a short wait, the end of the top panel's entrance runs InitGameField
// and then RefreshSelectable. InitGameField sizes the block templates for the view, deals, and has
// PlaceTileOnPosition clone one template per record, so singleBlockSize must be measured again
// after each change of template scale. Taps stay refused until the last tile has been placed and
// clears INPUT_LOCK. Score and tile counts go through SetHudCount, which animates the label once
// FULL_INIT is set.
std::int32_t GameManager::selectedLevel = 14;

namespace {

bool ClassicTheme() {
    // Without the app object the classic look is used, so a scene run on its own still has a
    // theme.
    return X::i == nullptr || X::i->classicTileset;
}

}  // namespace

// --- creation and start -----------------------------------------------------------------------

void GameManager::Awake() {
    // This renderer is the measure of a tile: ReloadSingleBlockSize reads its bounds, and the
    // layout follows from them. Both themes are measured by the classic block.
    if (classicBlock != nullptr)
        _tileMeshRenderer = classicBlock->GetComponentInChildren<engine::TileRenderer>(true);
    if (psUnlock != nullptr) psUnlock->gameObject()->SetActive(false);
    ReloadSingleBlockSize();
    if (blurEffect != nullptr) blurEffect->SetEnabled(false);
    if (objBlocker != nullptr) objBlocker->SetActive(false);
}

void GameManager::Start() {
    const bool classic = ClassicTheme();
    // Very wide views move the right panel's resting place and the last-move area. The panel's
    // place must be changed before DelayedLevelLoading shows it, and the area must move before its
    // position is stored below.
    if (gameCamera != nullptr && gameCamera->aspect() >= 2) {
        Log::State("Weird phone detected");
        if (rightPanelAnim != nullptr) rightPanelAnim->visiblePosition = {-2, 0, 0};
        if (lastMoveArea != nullptr) lastMoveArea->Translate({0.8f, 0, 0});
    }
    if (sprGameArea != nullptr) sprGameArea->SetSprite(classic ? 43 : 44);
    if (sprLastMove != nullptr) sprLastMove->SetSprite(classic ? 49 : 50);
    if (psUnlock != nullptr) psUnlock->material = classic ? matUnlockClassic : matUnlockSlovak;
    if (lastMoveArea != nullptr) {
        const engine::Vector3 p = lastMoveArea->position();
        // The stored point includes the wide-view shift above; its depth is flattened to 0.
        lastMoveAreaPosition = {p.x, p.y, 0};
    }
    scoreBonusTime = 0;
    scoreBonus = 0;
    scoreOverSession.clear();
    if (txtScoreTitle != nullptr)
        txtScoreTitle->SetText(LocalizationManager::i().GetLabel("SCORE"));
    if (objToolBlocker != nullptr) objToolBlocker->SetActive(false);
    if (selectedLevel == -1) {
        // Nothing to load: the board stays empty and play never starts.
        Log::Error("Nemas zvoleny ziadny level!");
        engine::PlatformLog::Write("Game scene: Nemas zvoleny ziadny level!");
        return;
    }
    LoadLevel(selectedLevel);
    if (AM::i != nullptr) AM::i->PlayGameMusic(0.5f);
}

// Hands the links to the clone map by reference, so that it can replace them with their
// counterparts in the copied scene. A new pointer to a scene object needs its own line here, or a
// copied controller would go on pointing at the object of its source. The options pointer is left
// out because those settings are shared by the program and do not belong to the scene.
void GameManager::RemapLinks(const engine::CloneMap& map) {
    map.Remap(focusRing);
    map.Remap(focused_);
    map.Remap(hovered_);
    map.Remap(autoCamera);
    map.Remap(gameCamera);
    map.Remap(uiCamera);
    map.Remap(autoZoomArea);
    map.Remap(tileArea);
    map.Remap(tileAreaUndo);
    map.Remap(classicBlock);
    map.Remap(slovakBlock);
    map.Remap(psUnlock);
    map.Remap(lastMoveArea);
    map.Remap(sprGameArea);
    map.Remap(sprLastMove);
    map.Remap(sprPanelPictogram);
    map.Remap(topPanelAnim);
    map.Remap(rightPanelAnim);
    map.Remap(progTime);
    map.Remap(txtRemainingTiles);
    map.Remap(txtTime);
    map.Remap(txtScore);
    map.Remap(txtScoreTitle);
    // The loop goes over the addresses of the members, because Remap has to change the button
    // pointers themselves and not copies of them.
    for (ToolButtonSprite** b : {&btnUndo, &btnShuffle, &btnHint, &btnDragon, &btnSmoke, &btnLuck})
        map.Remap(*b);
    map.Remap(trToolTips);
    map.Remap(txtToolTips);
    map.Remap(objToolBlocker);
    map.Remap(bottomPanel);
    map.Remap(btnPopupYes);
    map.Remap(panelFocusRing);
    map.Remap(btnPopupNo);
    map.Remap(btnPopupCancel);
    map.Remap(txtPopup);
    map.Remap(txtYes);
    map.Remap(txtNo);
    map.Remap(txtCancel);
    map.Remap(tutorialPanel);
    map.Remap(txtTutorial);
    map.Remap(pause);
    map.Remap(gameWon);
    map.Remap(noMoves);
    map.Remap(fullOverlay);
    map.Remap(blurEffect);
    map.Remap(objBlocker);
    map.Remap(_tileMeshRenderer);
    RemapDeadEndLinks(map);
}

// The size follows the template's current scale. With no renderer the earlier value stays.
void GameManager::ReloadSingleBlockSize() {
    if (_tileMeshRenderer == nullptr) return;
    singleBlockSize = _tileMeshRenderer->bounds().size;
}

// --- level start --------------------------------------------------------------------------------

void GameManager::LoadLevel(std::int32_t levelID) {
    // With FULL_INIT down, the counters set below are written without a punch; with GAME_RUNNING
    // down, AcceptsTaps refuses taps while the board is replaced.
    FULL_INIT = false;
    GAME_RUNNING = false;
    if (tileArea != nullptr) {
        // Taking child 0 until none is left relies on DestroyImmediate detaching the object at
        // once; a deferred destroy would never let this loop end.
        while (tileArea->childCount() > 0)
            world()->DestroyImmediate(tileArea->GetChild(0)->gameObject());
    }
    undoList.clear();
    Log::State("Loading level: " + std::to_string(levelID));
    _openLevel = fileHandler ? fileHandler(levelID) : PuzzleLevelFileHandler::LoadXML(levelID);
    // A failed load stops before the routine starts. The old tiles are already gone, GAME_RUNNING
    // stays false and currentLevel keeps what it held before.
    if (!_openLevel) {
        engine::PlatformLog::Write("Game scene: level " + std::to_string(levelID) +
                                   " could not be loaded; the board stays empty");
        return;
    }
    currentLevel = PuzzleOperations::CopyLevel(*_openLevel);
    // The medal times are raised on the working copy, while _openLevel keeps the loaded ones.
    // Loaded times of 60, 90 and 120 become 75, 110 and 165. MedalForTime, PauseTarget and the
    // time bar all use the raised values.
    currentLevel.goldTime += 15;
    currentLevel.silverTime += 20;
    currentLevel.bronzeTime += 45;
    StartRoutine(DelayedLevelLoading());
    // The counter follows the level's goal: in FIND mode it starts from the find tiles, otherwise
    // from the count of the whole board.
    SetRemainingTiles(currentLevel.gameModes == GameMode::FIND
                          ? PuzzleOperations::CountFindTiles(currentLevel)
                          : PuzzleOperations::CountTiles(currentLevel));
    SetScore(0);
}

engine::Routine GameManager::DelayedLevelLoading() {
    co_await engine::wait::seconds(0.5f);
    SetStartToolCount();
    // Without a top panel there is no entrance to wait for, so the board is built directly.
    if (topPanelAnim == nullptr) {
        InitGameField();
        RefreshSelectable();
        co_return;
    }
    // The handler is added before Show, since it is what builds the board; an animation that ended
    // with no handler would leave the scene empty. RefreshSelectable comes second because it walks
    // the tile objects InitGameField creates.
    topPanelAnim->onShowAnimationEnd.Add([this] {
        topPanelAnim->ShowAllChild();
        InitGameField();
        RefreshSelectable();
    });
    topPanelAnim->Show(0);
    if (rightPanelAnim != nullptr) rightPanelAnim->Show(0);
}

// Measures the blocks at scale 1, picks one scale for both templates, measures again, centres the
// tile area, then deals and places the tiles. It needs tileArea and classicBlock to be set. The
// input lock taken here outlives the call: the last tile's callback releases it.
void GameManager::InitGameField() {
    INPUT_LOCK = true;
    Log::State("Initializing game field");
    const auto [dimX, dimY] = PuzzleOperations::GetRealPuzzleDimensions(currentLevel);
    realPuzzleDimensions = {dimX, dimY};

    const float cameraWidth = X::i != nullptr ? X::i->cameraWidth : 0;
    const float cameraHeight = X::i != nullptr ? X::i->cameraHeight : 0;
    // The board may take 85% of the camera's view, and less beyond an aspect of 2. A 16 by 9 view
    // gives 13.6 by 7.65; a 20 by 9 view gives 17 by 7.65, cut to 12.75 by 6.12. The room left by
    // the HUD can lower either figure further.
    float camW = cameraWidth * 0.85f, camH = cameraHeight * 0.85f;
    const float aspect = cameraHeight > 0 ? cameraWidth / cameraHeight : 1;
    if (aspect > 2) {
        camH *= 0.8f;
        camW *= 0.75f;
    }
    // Never beyond the room the HUD leaves, so the board stays clear of it in any window shape.
    camW = std::min(camW, boardRoom.x);
    camH = std::min(camH, boardRoom.y);

    // The scale found below is absolute, so the blocks are measured at scale 1; measuring blocks
    // that were already scaled would shrink or grow the board again at each call.
    for (engine::Transform* block : {classicBlock, slovakBlock}) {
        if (block != nullptr) block->SetLocalScale({1, 1, 1});
    }
    ReloadSingleBlockSize();
    // Translate further down adds to the current place, so the area has to start from zero.
    tileArea->SetLocalPosition({0, 0, 0});
    tileArea->SetLocalRotation(engine::Quaternion::identity());
    // Rows and columns count half blocks, hence the 0.5: 30 columns of blocks 1.0 wide make a
    // board 15 wide.
    float W = realPuzzleDimensions.x * 0.5f * singleBlockSize.x;
    float H = realPuzzleDimensions.y * 0.5f * singleBlockSize.y;
    Log::Var("Game field WORLD size W: " + std::to_string(W) + " H: " + std::to_string(H) +
             " C/W: " + std::to_string(camW / W) + " C/H: " + std::to_string(camH / H));
    Log::State("Setting single block size");
    // The tighter direction decides the scale, and the factor 1.02 keeps a small margin. With room
    // 13.6 by 7.65 and a board 15 by 10.4, the ratios are about 0.91 and 0.74, so the height
    // limits and s is 7.65 / 10.608, about 0.72. The choice is kept because the camera's default
    // offset depends on it.
    fitWidthLimited_ = camW / W < camH / H;
    const float s = fitWidthLimited_ ? camW / (W * 1.02f) : camH / (H * 1.02f);
    for (engine::Transform* block : {classicBlock, slovakBlock}) {
        if (block != nullptr) block->SetLocalScale({s, s, s});
    }
    ReloadSingleBlockSize();
    W = realPuzzleDimensions.x * 0.5f * singleBlockSize.x;
    H = realPuzzleDimensions.y * 0.5f * singleBlockSize.y;
    // Tiles are laid out rightwards and downwards from the area's origin, so the origin goes half
    // a board left and up to centre them, and ends 0.2 below that.
    tileArea->Translate({-W / 2, H / 2 - 0.6f + 0.4f, 5});
    Log::State("Area size and positionset");
    Log::Var("MinColumn: " + std::to_string(currentLevel.pattern.minColumn) +
             " MinRow: " + std::to_string(currentLevel.pattern.minRow));

    // A level continued from the store is rebuilt as it was, without a fly-in.
    if (ResumeSavedBoard()) return;
    // Level 2 is not dealt while secondTutorial is unset: its tiles keep the values of the loaded
    // record, and the solution and seed are left untouched. Without X the level is dealt like the
    // others.
    if (!(selectedLevel == 2 && X::i != nullptr && !X::i->secondTutorial)) {
        // Every draw from here on follows the deal's seed, so a logged seed replays the board.
        std::uint32_t seed = 0;
        // A requested seed serves one deal and is then cleared, but it marks the options as seeded
        // for the deals that follow.
        if (options != nullptr && options->nextSeed) {
            seed = *options->nextSeed;
            options->nextSeed.reset();
            options->seeded = true;
        } else if (options != nullptr && options->seeded) {
            // In a seeded run the next seed is drawn from the engine's generator, which the
            // previous deal seeded, so a whole series of levels can be repeated from its first
            // seed.
            seed = static_cast<std::uint32_t>(engine::Random::Generator()());
        } else {
            seed = std::random_device{}();
        }
        dealSeed = seed;
        // Two generators are in use, the puzzle operations' and the engine's; both get the seed
        // before the first draw, or a logged seed would not bring the same board back.
        PuzzleOperations::SeedRandom(seed);
        engine::Random::Seed(seed);
        engine::PlatformLog::Write("Deal of level " + std::to_string(selectedLevel) +
                                   " with seed " + std::to_string(seed));
        currentSolution = PuzzleOperations::GenerateSolvablePuzzle(currentLevel, false);
        dealtSolution = currentSolution;
        // Shuffles which scissor pictures each lock group gets. The order of the draws is part of
        // what a seed means: moving this ahead of the deal could change the board a seed gives.
        PuzzleOperations::Randomize(pouziteNoznice);
        // Leaving here keeps INPUT_LOCK set and GAME_RUNNING false, so an empty board takes no
        // taps.
        if (!currentSolution) {
            engine::PlatformLog::Write("Game scene: no deal for level " +
                                       std::to_string(selectedLevel) + "; the board stays empty");
            return;
        }
    }
    PlaySound(S::LEVEL_START);

    // Finds the last record in placing order with a pass of its own, because the top layers may
    // hold no tiles. It is later recognised by address, not by content, so the layers' tile lists
    // must not change between the two passes.
    const PuzzleTile* last = nullptr;
    for (std::int32_t l = 0; l < currentLevel.LayersCount(); ++l) {
        for (const PuzzleTile& tile : currentLevel.GetLayer(l)->tiles)
            last = &tile;
    }
    const bool widthLimited = fitWidthLimited_;
    for (std::int32_t l = 0; l < currentLevel.LayersCount(); ++l) {
        for (const PuzzleTile& tile : currentLevel.GetLayer(l)->tiles) {
            if (&tile != last) {
                PlaceTileOnPosition(tile, nullptr);
                continue;
            }
            // The last tile carries the step that opens play: it releases the input, closes the
            // locked tiles and starts the lesson. The width flag is captured by value since the
            // callback can run after this method has returned.
            PlaceTileOnPosition(tile, [this, widthLimited] {
                INPUT_LOCK = false;
                LockLockedTiles();
                if (autoCamera != nullptr) autoCamera->SetDefaultOffset(widthLimited ? 0 : 1);
                StartTutorial();
                Log::State("Game ready");
            });
        }
    }
    if (progTime != nullptr)
        progTime->ResetCounter(currentLevel.bronzeTime, currentLevel.silverTime,
                               currentLevel.goldTime);
    Log::State("Game field initialized");
    if (currentLevel.gameModes == GameMode::FIND && sprPanelPictogram != nullptr)
        sprPanelPictogram->SetSprite(ClassicTheme() ? 52 : 51);
    // The counters punch on change from here on. Tiles may still be flying in, so it is INPUT_LOCK
    // that holds taps back until the callback above.
    FULL_INIT = true;
    GAME_RUNNING = true;
}

// Clones the theme's block, dresses it by tile type, and gives it a resting place and a starting
// place. The view holds its own copy of the record, so later changes to currentLevel do not reach
// it by themselves.
void GameManager::PlaceTileOnPosition(const PuzzleTile& tileData,
                                      std::function<void()> onComplete) {
    const bool classic = ClassicTheme();
    // A missing second template falls back to the classic block, even when the other theme is
    // chosen.
    engine::Transform* templ = classic || slovakBlock == nullptr ? classicBlock : slovakBlock;
    engine::GameObject* object = world()->Instantiate(*templ->gameObject(), tileArea);
    object->SetActive(true);
    auto* view = object->GetComponent<PuzzleTileView>();
    view->tileData = tileData;

    switch (tileData.type) {
        case TileType::IMMOBILE: {
            view->symbolSprite->SetEnabled(false);
            const engine::TextureRef texture = classic ? texImmobile : texSkImmobile;
            view->DoAnimation(PuzzleTileAnimation::IMMOBILE, nullptr, nullptr, &texture);
            break;
        }
        case TileType::FIND: {
            const engine::TextureRef& face = classic ? sprFind : sprSkFind;
            view->symbolSprite->SetEnabled(true);
            view->symbolSprite->SetSprite(face.collection, face.frame);
            break;
        }
        case TileType::UNLOCKING: {
            // The lock group indexes the shuffled picture list: if that list starts with 3, group
            // 0 shows picture pair 3. A negative group turns into a huge unsigned index, fails the
            // range check and gets id 0. The pair is set only if both picture lists reach that id.
            const auto group = static_cast<std::size_t>(tileData.lockGroup);
            const std::int32_t id = group < pouziteNoznice.size() ? pouziteNoznice[group] : 0;
            const auto k = static_cast<std::size_t>(id);
            if (k < sprNozniceLeft.size() && k < sprNozniceRight.size())
                view->SetNoznice(sprNozniceLeft[k], sprNozniceRight[k], id);
            view->symbolSprite->SetEnabled(false);
            view->DoAnimation(PuzzleTileAnimation::UNLOCKING_TILE);
            break;
        }
        default: {
            const engine::TextureRef face = GetSpriteForTileValue(tileData.tileValue);
            view->symbolSprite->SetEnabled(true);
            view->symbolSprite->SetSprite(face.collection, face.frame);
            // A reversed tile gets its real face first and is then hidden, so the face is already
            // in place when it is turned over.
            if (tileData.type == TileType::REVERSED) view->Hide();
            break;
        }
    }

    // A tile's centre lies half a block in from the board's corner, plus half a block per column
    // or row: with blocks 0.8 wide, column offset 3 gives 0.4 + 1.2 = 1.6. Both templates share
    // one scale, so the classic block's k serves either theme.
    const float bx = singleBlockSize.x, by = singleBlockSize.y;
    const float k = classicBlock->localScale().z;
    const auto L = static_cast<float>(tileData.layer);
    const float x =
        bx / 2 + bx / 2 * static_cast<float>(tileData.column - currentLevel.pattern.minColumn);
    const float y =
        by / 2 + by / 2 * static_cast<float>(tileData.row - currentLevel.pattern.minRow);
    // Each layer shifts the tile left and up by 0.15 and nearer by 0.53, times the scale, which
    // makes stacks look raised. Layer 2 at scale 1 moves by -0.3, 0.3 and -1.06.
    view->placementPosition = {x - k * L * 0.15f, k * (L * 0.15f) - y, k * (L * -0.53f)};
    const float cameraWidth = X::i != nullptr ? X::i->cameraWidth : 0;
    const float cameraHeight = X::i != nullptr ? X::i->cameraHeight : 0;
    // The flight starts up and to the left of the resting place, already at its final depth. For a
    // view 18 by 10 and a tile at x 1.6, y 1, it begins at -4.4, 14.
    object->transform()->SetLocalPosition(
        {x - cameraWidth / 3, 1.5f * cameraHeight - y, k * (L * -0.53f)});
    view->PlaceOnBoard(std::move(onComplete));
}

// A value is a suit letter followed by a number counted from 1: "C3" gives index 2, the third coin
// picture. The whole rest must be a number, so "C" and "C3x" are logged and show the first coin
// picture. An unknown letter falls back to the first bamboo picture.
engine::TextureRef GameManager::GetSpriteForTileValue(std::string_view tileValue) const {
    std::string letter = tileValue.empty() ? std::string() : std::string(tileValue.substr(0, 1));
    int n = 0;
    const std::string_view rest = tileValue.empty() ? std::string_view() : tileValue.substr(1);
    int parsed = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed);
    if (tileValue.empty() || ec != std::errc() || end != rest.data() + rest.size()) {
        const char* why = tileValue.empty()                      ? "the value is empty"
                          : ec == std::errc::result_out_of_range ? "the number is out of range"
                                                                 : "no whole number after the suit";
        Log::Error("Tile value probably empty! -> " + std::string(tileValue) + "\n" + why);
        n = 0;
    } else {
        n = parsed - 1;
    }
    const bool classic = ClassicTheme();
    const std::vector<engine::TextureRef>* suit = classic ? &symbolsBamboo : &symbolsSkBamboo;
    if (letter == "H") suit = classic ? &symbolsCharacters : &symbolsSkCharacters;
    if (letter == "C") suit = classic ? &symbolsCoins : &symbolsSkCoins;
    if (letter == "W") suit = classic ? &symbolsWinds : &symbolsSkWinds;
    if (letter == "D") suit = classic ? &symbolsDragons : &symbolsSkDragons;
    if (letter == "F") suit = classic ? &symbolsFlowers : &symbolsSkFlowers;
    if (letter == "S") suit = classic ? &symbolsSeasons : &symbolsSkSeasons;
    const bool known = letter == "B" || letter == "H" || letter == "C" || letter == "W" ||
                       letter == "D" || letter == "F" || letter == "S";
    if (!known) n = 0;
    // This check has to precede the fallback to index 0 below, which needs at least one picture.
    // An empty suit yields a default texture reference.
    if (suit->empty()) return {};
    // Also catches a number of 0, which became -1 above.
    if (n < 0 || static_cast<std::size_t>(n) >= suit->size()) {
        // A face number beyond the suit's pictures shows the first picture rather than
        // reading past the array.
        Log::Error("Tile value has no picture: " + std::string(tileValue));
        n = 0;
    }
    return (*suit)[static_cast<std::size_t>(n)];
}

// The sound plays once, however many tiles lock together.
void GameManager::LockLockedTiles() {
    bool sounded = false;
    for (PuzzleTileView* tile : BoardTiles()) {
        if (tile->tileData.type != TileType::LOCKED) continue;
        tile->DoAnimation(PuzzleTileAnimation::LOCK_TILE);
        if (!sounded) PlaySound(S::LOCK_TILE);
        sounded = true;
    }
}

// Judges each tile against currentLevel, so it has to run after the record has changed. Inactive
// tiles keep their earlier answer. While the lucky charm is at work the result is also shown:
// blocked tiles turn grey, except immobile ones, which keep their plain look.
void GameManager::RefreshSelectable() {
    for (PuzzleTileView* tile : BoardTiles()) {
        if (!tile->gameObject()->activeInHierarchy()) continue;
        tile->selectable = PuzzleOperations::IsSelectable(currentLevel, tile->tileData);
        if (!LUCK_ACTIVE) continue;
        if (tile->selectable || tile->tileData.type == TileType::IMMOBILE)
            tile->DoAnimation(PuzzleTileAnimation::DEFAULT);
        else
            tile->DoAnimation(PuzzleTileAnimation::GREY);
    }
}

// Builds a new list at each call, so a caller can remove tiles while walking it. The pointers do
// not own the tiles.
std::vector<PuzzleTileView*> GameManager::BoardTiles() const {
    std::vector<PuzzleTileView*> out;
    if (tileArea == nullptr) return out;
    for (int c = 0; c < tileArea->childCount(); ++c) {
        if (auto* view = tileArea->GetChild(c)->GetComponent<PuzzleTileView>()) out.push_back(view);
    }
    return out;
}

std::vector<PuzzleTileView*> GameManager::UndoTiles() const {
    std::vector<PuzzleTileView*> out;
    if (tileAreaUndo == nullptr) return out;
    for (int c = 0; c < tileAreaUndo->childCount(); ++c) {
        if (auto* view = tileAreaUndo->GetChild(c)->GetComponent<PuzzleTileView>())
            out.push_back(view);
    }
    return out;
}

// Searches the records the views hold, one by one, through a freshly built list; callers must
// expect null for a place with no tile object.
PuzzleTileView* GameManager::TileAt(std::int32_t row, std::int32_t column,
                                    std::int32_t layer) const {
    for (PuzzleTileView* tile : BoardTiles()) {
        const PuzzleTile& t = tile->tileData;
        if (t.row == row && t.column == column && t.layer == layer) return tile;
    }
    return nullptr;
}

// --- score and counters -----------------------------------------------------------------------

void GameManager::SetHudCount(engine::Label* label, std::int32_t value) {
    if (label == nullptr) return;
    if (FULL_INIT) {
        engine::Transform* t = label->transform();
        // Ends a punch still running on this label before starting another, so that quick changes
        // do not pile up their scaling; the reset on completion returns the label to its plain
        // size.
        world()->tweens().Kill(t, true);
        engine::DOPunchScale(*t, {0.2f, 0.2f, 0.2f}, 0.3f, 10, 1).OnComplete([t] {
            t->SetLocalScale({1, 1, 1});
        });
    }
    label->SetText(std::to_string(value));
}

void GameManager::SetScore(std::int32_t value) {
    scoreValue = value;
    SetHudCount(txtScore, value);
}

void GameManager::SetRemainingTiles(std::int32_t value) {
    remainingTilesValue = value;
    SetHudCount(txtRemainingTiles, value);
}

// Pays the current bonus by the whole seconds left of a five-second window, then renews the window
// and raises the bonus by 200. From zero the first call pays 0; a second with 3.2 seconds left
// pays 200 * 4 / 5 = 160 and sets the bonus to 400. As it changes state, call it once per scored
// move.
float GameManager::GetBonusScore() {
    const float k = std::ceil(scoreBonusTime);
    const float bonus = scoreBonus * k / 5;
    scoreBonusTime = 5;
    scoreBonus += 200;
    return bonus;
}

int GameManager::MedalForTime(float t) const {
    // The leading colons reach the free function; without them the name would find this member,
    // which takes a single argument.
    return ::MedalForTime(currentLevel, t);
}

// Compares strictly in whole seconds, so a medal is out of reach at its exact time. With 75, 110
// and 165, second 74 gives 75 and gold, second 75 gives 110 and silver, and 110 or later gives
// bronze, even after 165 has passed.
std::pair<float, int> GameManager::PauseTarget() const {
    const auto s = static_cast<float>(timeFromStartSeconds);
    if (currentLevel.goldTime > s) return {currentLevel.goldTime, 3};
    if (s < currentLevel.silverTime) return {currentLevel.silverTime, 2};
    return {currentLevel.bronzeTime, 1};
}
