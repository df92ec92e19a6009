// GameManager: the six tools at work (undo, shuffle, hint, dragon breath, smoke bomb, lucky
// charm), their desktop keys, counts, sounds and animations.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/Log.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/TweenManager.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "gametools/ProgressBarSprite.h"
#include "gametools/ToolButtonSprite.h"
#include "localization/LocalizationManager.h"
#include "play/AutoZoomCamera.h"
#include "play/GameManager.h"
#include "play/NoMovesPanel.h"
#include "play/PlaySound.h"
#include "play/PuzzleTileView.h"
#include "ui/SimpleAnimationPositionSprite.h"

using engine::Ease;
using engine::Vector3;

namespace {

using A = PuzzleTileAnimation;

void ButtonSound() {
    if (AM::i != nullptr) AM::i->PlayButtonSound();
}

std::int32_t* CountOf(int id) {
    X* x = X::i;
    if (x == nullptr) return nullptr;
    switch (id) {
        case GameManager::kUndo:
            return &x->undoCount;
        case GameManager::kShuffle:
            return &x->shuffleCount;
        case GameManager::kHint:
            return &x->hintCount;
        case GameManager::kDragon:
            return &x->dragonCount;
        case GameManager::kSmoke:
            return &x->smokeCount;
        case GameManager::kLuck:
            return &x->luckCount;
        default:
            return nullptr;
    }
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

bool SamePlace(const PuzzleTile& a, const PuzzleTile& b) {
    return a.row == b.row && a.column == b.column && a.layer == b.layer;
}

// A burn takes every tile of the tapped face: any season for a season, any flower for a flower.
bool Burns(const std::string& tapped, const std::string& value) {
    if (!tapped.empty() && (tapped[0] == 'S' || tapped[0] == 'F'))
        return !value.empty() && value[0] == tapped[0];
    return value == tapped;
}

}  // namespace

// --- buttons, keys and counts ------------------------------------------------------------------

std::int32_t GameManager::ToolCount(int id) const {
    const std::int32_t* count = CountOf(id);
    return count != nullptr ? *count : 0;
}

bool GameManager::PressTool(int id) {
    if (ToolCount(id) <= 0 || !FULL_INIT) return false;
    const bool stuck = noMoves != nullptr && noMoves->onScreen();
    if (!GAME_RUNNING && !stuck) return false;
    switch (id) {
        case kUndo:
            ToolUndo();
            break;
        case kShuffle:
            ToolShuffle();
            break;
        case kHint:
            ToolHint();
            break;
        case kDragon:
            ToolDragonBreath();
            break;
        case kSmoke:
            ToolSmokeBomb();
            break;
        case kLuck:
            ToolLuckyCharm();
            break;
        default:
            return false;
    }
    return true;
}

// The tools a desktop player reaches for most: Ctrl+Z or U undo, H hint, S shuffle. Their tips
// name these keys (the "KEYS_" texts).
void GameManager::ToolKeys() {
    const engine::Input& input = world()->input();
    using engine::KeyCode;
    const bool ctrl = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
    if (input.GetKeyDown(KeyCode::U) || (ctrl && input.GetKeyDown(KeyCode::Z))) PressTool(kUndo);
    if (input.GetKeyDown(KeyCode::H) && !ctrl) PressTool(kHint);
    if (input.GetKeyDown(KeyCode::S) && !ctrl) PressTool(kShuffle);
}

// The refusal shake of a button; it takes no press while it shakes.
void GameManager::ShakeToolButton(int id) {
    if (ToolButtonSprite* button = ToolButton(id)) button->Shake();
}

void GameManager::SetPopupTexts(const char* key) {
    LocalizationManager& texts = LocalizationManager::i();
    if (txtPopup != nullptr) txtPopup->SetText(texts.GetText(key));
    if (txtYes != nullptr) txtYes->SetText(texts.GetText("YES"));
    if (txtNo != nullptr) txtNo->SetText(texts.GetText("NO"));
    if (txtCancel != nullptr) txtCancel->SetText(texts.GetText("CANCEL"));
}

// Shows a question or prompt that waits for an answer. A message shown just before would slide
// the panel away with its delayed hide, leaving the board locked with nothing to answer; so the
// panel's pending motions stop first.
void GameManager::AskOnBottomPanel() {
    if (bottomPanel == nullptr) return;
    engine::Transform* moved =
        bottomPanel->tr != nullptr ? bottomPanel->tr : bottomPanel->transform();
    world()->tweens().Kill(moved);
    bottomPanel->Show(0);
}

// A tool pressed while the no-moves panel is up takes the player back into play.
void GameManager::ResumeFromNoMoves() {
    HideNoMoves();
    GAME_RUNNING = true;
}

// Every scored move holds one entry of scoreOverSession; a pair is two undo entries, a found
// tile one, burned tiles none. More moves listed than scored: a removal routine still runs.
bool GameManager::RemovalInFlight() const {
    std::size_t single = 0, paired = 0;
    for (const PuzzleTileView* view : undoList) {
        if (view->burned) continue;
        (view->tileData.type == TileType::FIND ? single : paired) += 1;
    }
    return single + paired / 2 > scoreOverSession.size();
}

bool GameManager::SolutionStillFree() const {
    if (!currentSolution || currentSolution->empty()) return false;
    const std::size_t shown = currentSolution->size() == 1 ? 1 : 2;
    for (std::size_t k = 0; k < shown; ++k) {
        const PuzzleTile& entry = (*currentSolution)[k];
        const PuzzleTileView* view = TileAt(entry.row, entry.column, entry.layer);
        if (view == nullptr || !view->selectable) return false;
    }
    return true;
}

// Running play time only: a frame adds its time when the game was running at the last wait.
engine::Routine GameManager::CountPlayTime(float seconds, std::function<void()> onComplete) {
    float t = 0;
    bool running = GAME_RUNNING;
    while (t < seconds + 0.5f) {
        co_await engine::wait::next_frame();
        if (running) t += world()->time().deltaTime();
        running = GAME_RUNNING;
    }
    if (onComplete) onComplete();
}

// --- undo ----------------------------------------------------------------------------------------

void GameManager::ToolUndo() {
    // A removal not yet scored would be scored after its tiles came back.
    if (UI_LOCK || PAIR_MOVING || RemovalInFlight()) return;
    if (!GAME_RUNNING) ResumeFromNoMoves();
    if (undoList.empty()) {
        ShakeToolButton(kUndo);
        return;
    }
    UNDO_ACTIVE = true;
    UI_LOCK = true;
    ButtonSound();
    if (hitTile != nullptr) hitTile->DoAnimation(A::DEFAULT);
    if (previousHitTile != nullptr && previousHitTile != hitTile)
        previousHitTile->DoAnimation(A::DEFAULT);
    hitTile = nullptr;
    previousHitTile = nullptr;
    PlaySound(S::TOOL_UNDO);

    PuzzleTileView* newest = undoList.back();
    if (newest->burned)
        UndoBurnedGroup();
    else if (newest->tileData.type == TileType::FIND)
        UndoFoundTile();
    else
        UndoPair();

    ConsumeTool(kUndo);
    ShowToolMessage("TOOL_UNDO", 2);
}

void GameManager::UndoBurnedGroup() {
    std::int32_t n = 0;
    while (!undoList.empty() && undoList.back()->burned) {
        PuzzleTileView* view = undoList.back();
        // The burn may still be finishing; its end would shrink the tile back to nothing.
        engine::TweenManager& tweens = world()->tweens();
        tweens.Kill(view->transform());
        tweens.Kill(&view->material());
        if (view->symbolSprite != nullptr) tweens.Kill(view->symbolSprite);
        if (view->sprShadow != nullptr) tweens.Kill(view->sprShadow);
        view->transform()->SetParent(tileArea, false);
        view->transform()->SetLocalScale(classicBlock->localScale());
        view->transform()->SetLocalPosition(view->placementPosition);
        view->DoAnimation(A::FIRE_UNDESTROY);
        PuzzleOperations::AddTileAtLocation(currentLevel, view->tileData);
        if (view->boxCollider != nullptr) view->boxCollider->SetEnabled(true);
        undoList.pop_back();
        ++n;
    }
    RefreshSelectable();
    // The count moves when the tiles have burned back. It is added to what the counter shows
    // then, so a pair matched meanwhile is not undone on the counter.
    const std::int32_t added = currentLevel.gameModes == GameMode::FIND ? 0 : n;
    engine::Tweens::DelayedCall(engine::TweenOwner(*this), 2.5f, [this, added] {
        SetRemainingTiles(RemainingTiles() + added);
        UI_LOCK = false;
        if (autoCamera != nullptr) autoCamera->ZoomIn();
    });
}

// Flies a tile from the last-move box back to its place; it takes taps again on arrival.
void GameManager::ReturnToBoard(PuzzleTileView* tile, std::function<void()> onArrival) {
    engine::Transform& t = *tile->transform();
    world()->tweens().Kill(&t);
    t.SetParent(tileArea, true);
    engine::DOScale(t, classicBlock->localScale(), 0.3f);
    engine::DOLocalMove(t, tile->placementPosition, 0.5f)
        .OnComplete([tile, done = std::move(onArrival)] {
            if (tile->boxCollider != nullptr) tile->boxCollider->SetEnabled(true);
            if (done) done();
        });
}

void GameManager::ShowNewestInLastMoveBox() {
    for (auto it = undoList.rbegin(); it != undoList.rend(); ++it) {
        if ((*it)->burned) continue;
        engine::DOScale(*(*it)->transform(), Vector3{0.6f, 0.6f, 0.6f}, 0.2f).SetDelay(0.3f);
        return;
    }
    if (!undoList.empty()) Log::Warning("No more tiles in undo area");
}

void GameManager::WindScoreBack() {
    if (scoreOverSession.empty()) return;
    SetScore(scoreValue - static_cast<std::int32_t>(scoreOverSession.back()));
    scoreOverSession.pop_back();
}

void GameManager::UndoFoundTile() {
    PuzzleTileView* tile = undoList.back();
    ReturnToBoard(tile, [this] {
        UI_LOCK = false;
        if (autoCamera != nullptr) autoCamera->ZoomIn();
    });
    undoList.pop_back();
    PuzzleOperations::AddTileAtLocation(currentLevel, tile->tileData);
    RefreshSelectable();
    SetRemainingTiles(remainingTilesValue + 1);
    // Whatever the entry now newest is, it shows again in the box.
    if (!undoList.empty())
        engine::DOScale(*undoList.back()->transform(), Vector3{0.6f, 0.6f, 0.6f}, 0.2f)
            .SetDelay(0.3f);
    WindScoreBack();
}

void GameManager::UndoPair() {
    PuzzleTileView* tile0 = undoList.back();
    PuzzleTileView* tile1 = undoList.size() >= 2 ? undoList[undoList.size() - 2] : nullptr;
    if (tile1 == nullptr) return;
    undoList.resize(undoList.size() - 2);
    if (tile0->tileData.type == TileType::UNLOCKING &&
        tile1->tileData.type == TileType::UNLOCKING) {
        // Another pair of the group still off the board keeps the group open.
        bool groupStillOpen = false;
        for (const PuzzleTileView* view : undoList) {
            groupStillOpen =
                groupStillOpen || (view->tileData.type == TileType::UNLOCKING &&
                                   view->tileData.lockGroup == tile0->tileData.lockGroup);
        }
        if (!groupStillOpen) {
            LockUnlocked(tile0->tileData.lockGroup);
            PlaySound(S::LOCK_TILE);
        }
    }
    tile0->DoAnimation(A::DEFAULT);
    tile1->DoAnimation(A::DEFAULT);
    ReturnToBoard(tile0, nullptr);
    ReturnToBoard(tile1, [this] {
        UI_LOCK = false;
        if (autoCamera != nullptr) autoCamera->ZoomIn();
    });
    PuzzleOperations::AddTileAtLocation(currentLevel, tile0->tileData);
    PuzzleOperations::AddTileAtLocation(currentLevel, tile1->tileData);
    RefreshSelectable();
    if (currentLevel.gameModes != GameMode::FIND) SetRemainingTiles(remainingTilesValue + 2);
    ShowNewestInLastMoveBox();
    WindScoreBack();
}

// --- shuffle -------------------------------------------------------------------------------------

void GameManager::ToolShuffle() {
    // A removal still on the board model would be dealt a face and then leave it.
    if (UI_LOCK || RemovalInFlight()) return;
    INPUT_LOCK = true;
    UI_LOCK = true;
    if (!GAME_RUNNING) ResumeFromNoMoves();
    ButtonSound();
    if (TUTORIAL_ACTIVE) {
        ShuffleConfirmed();
        return;
    }
    SetShown(btnPopupNo, true);
    SetShown(btnPopupYes, true);
    SetShown(btnPopupCancel, false);
    SetPopupTexts("TOOL_SHUFFLE_1");
    AskOnBottomPanel();
}

void GameManager::ShuffleDenied() {
    INPUT_LOCK = false;
    UI_LOCK = false;
    ButtonSound();
    if (bottomPanel != nullptr) bottomPanel->Hide(0);
    CheckIfComplete();
}

void GameManager::ShuffleConfirmed() {
    GAME_RUNNING = true;
    UI_LOCK = true;
    SHUFFLE_ACTIVE = true;
    ButtonSound();
    if (bottomPanel != nullptr) bottomPanel->Hide(0);
    SetShown(btnPopupNo, false);
    SetShown(btnPopupYes, false);
    SetShown(btnPopupCancel, false);
    SetPopupTexts("TOOL_SHUFFLE_2");
    if (bottomPanel != nullptr) {
        bottomPanel->Show(1);
        // Runs when the hide started above completes, before the later one.
        auto token = std::make_shared<HookList::Token>(0);
        *token = bottomPanel->onHideAnimationEnd.Add([this, token] {
            UI_LOCK = false;
            bottomPanel->onHideAnimationEnd.Remove(*token);
        });
        bottomPanel->Hide(3.5f);
    }
    PlaySound(S::TOOL_SHUFFLE);
    StartRoutine(enShuffle([this] { INPUT_LOCK = false; }));
    ConsumeTool(kShuffle);
}

engine::Routine GameManager::enShuffle(std::function<void()> onComplete) {
    const std::int32_t minRow = currentLevel.pattern.minRow;
    const std::int32_t minColumn = currentLevel.pattern.minColumn;
    for (PuzzleTileView* view : BoardTiles()) {
        const PuzzleTile& t = view->tileData;
        const Vector3 offset{
            (static_cast<float>(t.column - minColumn) - 0.5f * realPuzzleDimensions.x) * 0.2f,
            -0.25f - (static_cast<float>(t.row - minRow) - 0.5f * realPuzzleDimensions.y) * 0.2f,
            static_cast<float>(t.layer) * -0.55f};
        engine::Transform& tr = *view->transform();
        const float y = tr.localEulerAngles().y;
        engine::Tweens::NewSequence(engine::TweenOwner(tr))
            .Append(engine::DOLocalMove(tr, tr.localPosition() + offset, 0.3f))
            .Join(engine::DOLocalRotate(tr, {0, y - 180, 0}, 0.2f, engine::RotateMode::Full)
                      .SetDelay(0.1f));
    }
    currentSolution = PuzzleOperations::GenerateSolvablePuzzle(currentLevel, true);
    co_await engine::wait::seconds(0.35f);

    const bool classic = X::i == nullptr || X::i->classicTileset;
    for (PuzzleTileView* view : BoardTiles()) {
        const PuzzleTile& old = view->tileData;
        if (const PuzzleTile* now = PuzzleOperations::GetTileDataAtLocation(currentLevel, old.row,
                                                                            old.column, old.layer))
            view->tileData = *now;
        engine::Sprite* face = view->symbolSprite;
        switch (view->tileData.type) {
            case TileType::IMMOBILE:
            case TileType::UNLOCKING:
                if (face != nullptr) face->SetEnabled(false);
                break;
            case TileType::FIND: {
                const engine::TextureRef& picture = classic ? sprFind : sprSkFind;
                if (face != nullptr) {
                    face->SetEnabled(true);
                    face->SetSprite(picture.collection, picture.frame);
                }
                break;
            }
            default: {
                const engine::TextureRef picture = GetSpriteForTileValue(view->tileData.tileValue);
                if (face != nullptr) {
                    face->SetEnabled(true);
                    face->SetSprite(picture.collection, picture.frame);
                }
                break;
            }
        }
        engine::Transform& tr = *view->transform();
        const float y = tr.localEulerAngles().y;
        engine::Tweens::NewSequence(engine::TweenOwner(tr))
            .Append(engine::DOLocalRotate(tr, {0, y + 180, 0}, 0.2f, engine::RotateMode::Full))
            .Join(engine::DOLocalMove(tr, view->placementPosition, 0.3f).SetDelay(0.1f))
            .OnComplete([this] { UI_LOCK = false; });
    }
    SHUFFLE_ACTIVE = false;
    if (onComplete) onComplete();
}

// --- hint ----------------------------------------------------------------------------------------

void GameManager::ToolHint() {
    if (UI_LOCK || HINT_ACTIVE) return;
    ButtonSound();
    // Undo does not look for a move again: the stored one may be gone (undo out of the no-moves
    // state) or covered by the tiles put back. Then the move search finds the current one.
    if (!SolutionStillFree())
        PuzzleOperations::CheckIfSolvableSimple(currentLevel, currentSolution);
    if (!currentSolution || currentSolution->empty()) {
        // Nothing to show: the hint stays usable and costs nothing.
        Log::Error("Hint: the current solution is missing");
        return;
    }
    HINT_ACTIVE = true;
    Log::Var("Current solution: " + std::to_string(currentSolution->size()));
    const Solution& moves = *currentSolution;
    for (PuzzleTileView* view : BoardTiles()) {
        const bool shown = moves.size() == 1 ? SamePlace(view->tileData, moves[0])
                                             : SamePlace(view->tileData, moves[0]) ||
                                                   SamePlace(view->tileData, moves[1]);
        if (shown) view->DoAnimation(A::SOLUTION_HIGHLIGHT, &hintHighlightAnimation);
    }
    StartRoutine(EnableHintAfterSeconds(kHintSeconds));
    ConsumeTool(kHint);
    PlaySound(S::TOOL_HINT);
    ShowToolMessage("TOOL_HINT", 2);
}

engine::Routine GameManager::EnableHintAfterSeconds(float sec) {
    co_await engine::wait::realtime(sec);
    HINT_ACTIVE = false;
}

// --- dragon breath -------------------------------------------------------------------------------

void GameManager::ToolDragonBreath() {
    if (UI_LOCK) return;
    UI_LOCK = true;
    if (!GAME_RUNNING) ResumeFromNoMoves();
    ButtonSound();
    SetShown(btnPopupNo, false);
    SetShown(btnPopupYes, false);
    SetShown(btnPopupCancel, true);
    if (DRAGON_WAITING) {
        // The lesson's breath cannot be cancelled.
        INPUT_LOCK = false;
        DRAGON_WAITING = false;
        SetShown(btnPopupCancel, false);
    }
    SetPopupTexts("TOOL_DRAGON");
    AskOnBottomPanel();
    _dragonBreath = true;
}

void GameManager::DragonCancelled() {
    if (!_dragonBreath) return;
    _dragonBreath = false;
    if (bottomPanel != nullptr) bottomPanel->Hide(0);
    ButtonSound();
    UI_LOCK = false;
    CheckIfComplete();
}

engine::Routine GameManager::DragonDestroy(std::string tileValue) {
    ConsumeTool(kDragon);
    if (bottomPanel != nullptr) bottomPanel->Hide(0.5f);
    _dragonBreath = false;
    INPUT_LOCK = true;
    DRAGON_ACTIVE = true;
    hitTile = nullptr;
    previousHitTile = nullptr;
    std::int32_t count = 0;
    for (int i = tileArea->childCount() - 1; i >= 0; --i) {
        // Earlier burns have left; a child index beyond the list is gone already.
        if (i >= tileArea->childCount()) continue;
        auto* view = tileArea->GetChild(i)->GetComponent<PuzzleTileView>();
        if (view == nullptr || !Burns(tileValue, view->tileData.tileValue)) continue;
        view->DoAnimation(A::FIRE_DESTROY);
        co_await engine::wait::end_of_frame();
        if (view->boxCollider != nullptr) view->boxCollider->SetEnabled(false);
        AddToUndoList(view);
        const PuzzleTile& t = view->tileData;
        PuzzleOperations::RemoveTileAtLocation(currentLevel, t.row, t.column, t.layer);
        ++count;
    }
    RefreshSelectable();
    co_await engine::wait::seconds(0.4f);
    if (currentLevel.gameModes != GameMode::FIND) SetRemainingTiles(remainingTilesValue - count);
    INPUT_LOCK = false;
    UI_LOCK = false;
    SetShown(btnPopupNo, false);
    SetShown(btnPopupYes, false);
    SetShown(btnPopupCancel, false);
    CheckIfComplete();
}

// --- smoke bomb ----------------------------------------------------------------------------------

void GameManager::ToolSmokeBomb() {
    // Refused while another tool holds the board (a rewind already running among them: a
    // second one would run beside it and cost a second unit), and with no time to take back.
    if (UI_LOCK || timeFromStart <= 0) return;
    INPUT_LOCK = true;
    UI_LOCK = true;
    ButtonSound();
    ConsumeTool(kSmoke);
    PlaySound(S::TOOL_SMOKE);
    StartRoutine(enToolSmokeBomb());
    ShowToolMessage("TOOL_SMOKE", 2);
}

engine::Routine GameManager::enToolSmokeBomb() {
    const auto back = static_cast<float>(X::i != nullptr ? X::i->smokeSeconds : 0);
    float t = 0;
    SMOKE_ACTIVE = true;
    GAME_RUNNING = false;
    if (progTime != nullptr && progTime->sprProgress != nullptr) {
        engine::SlicedSprite* bar = progTime->sprProgress;
        const float d = (timeFromStart < back ? timeFromStart : back) / kSmokeSpeed;
        engine::DOColor(*bar, {0.4f, 1, 0.4f, 1}, d)
            .SetEase(Ease::InOutFlash, 8, 1)
            .OnComplete([bar] { bar->color = engine::Color::white(); });
    }
    while (t < back) {
        const float step = world()->time().deltaTime() * kSmokeSpeed;
        timeFromStart = std::max(0.0f, timeFromStart - step);
        if (progTime != nullptr) progTime->SetTimeProgress(timeFromStart);
        const auto shown = static_cast<std::int32_t>(std::ceil(timeFromStart));
        if (shown < timeFromStartSeconds) {
            timeFromStartSeconds = shown;
            RefreshClockLabel();
        }
        if (timeFromStart == 0) break;
        t += step;
        co_await engine::wait::end_of_frame();
    }
    INPUT_LOCK = false;
    GAME_RUNNING = true;
    UI_LOCK = false;
}

// --- lucky charm ---------------------------------------------------------------------------------

void GameManager::ToolLuckyCharm() {
    if (UI_LOCK || LUCK_ACTIVE) return;
    ButtonSound();
    LUCK_ACTIVE = true;
    for (PuzzleTileView* view : BoardTiles()) {
        if (!view->selectable && view->tileData.type != TileType::IMMOBILE)
            view->DoAnimation(A::GREY);
    }
    const auto seconds = static_cast<float>(X::i != nullptr ? X::i->luckDuration : 0);
    StartRoutine(CountPlayTime(seconds, [this] { UnLuck(); }));
    ConsumeTool(kLuck);
    PlaySound(S::TOOL_LUCK);
    SetShown(btnPopupNo, false);
    SetShown(btnPopupYes, false);
    SetShown(btnPopupCancel, false);
    SetPopupTexts("TOOL_CHARM");
    if (!TUTORIAL_ACTIVE && bottomPanel != nullptr) {
        bottomPanel->Show(0);
        bottomPanel->Hide(5);
    }
}

// The charm never takes UI_LOCK, so it leaves it alone when it ends: clearing it then would open
// the tools in the middle of another tool's question, burn or rewind.
void GameManager::UnLuck() {
    for (PuzzleTileView* view : BoardTiles())
        view->DoAnimation(A::DEFAULT);
    LUCK_ACTIVE = false;
}
