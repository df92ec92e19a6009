// GameManager: the level kept across runs. After each scored move (and each tool's work) the
// settled state goes to the store in one write; a later run rebuilds it without a fly-in.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "base/Log.h"
#include "base/PlatformLog.h"
#include "base/Random.h"
#include "board/PuzzleOperations.h"
#include "data/X.h"
#include "engine/BoxCollider.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "gametools/ProgressBarSprite.h"
#include "gametools/ToolButtonSprite.h"
#include "play/AutoZoomCamera.h"
#include "play/GameManager.h"
#include "play/GameOptions.h"
#include "play/PuzzleTileView.h"

bool GameManager::resumeSavedLevel = false;

namespace {

using A = PuzzleTileAnimation;

// The state without what changes as time passes (the clock and the bonus window, which closes
// on its own), to tell a change of the board, score or tools from time passing.
SavedLevel WithoutClock(SavedLevel state) {
    state.timeFromStart = 0;
    state.scoreBonus = 0;
    state.scoreBonusTime = 0;
    state.luckLeft = 0;
    return state;
}

std::tuple<std::int32_t, std::int32_t, std::int32_t> Place(const PuzzleTile& t) {
    return {t.row, t.column, t.layer};
}

// Every saved tile sits on a slot of the level, and no slot holds two.
bool FitsLevel(const SavedLevel& saved, const PuzzleLevel& level) {
    std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> slots, seen;
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        for (const PuzzleTile& t : layer.tiles)
            slots.insert(Place(t));
    }
    auto fits = [&](const PuzzleTile& t) {
        return slots.count(Place(t)) == 1 && seen.insert(Place(t)).second;
    };
    for (const PuzzleTile& t : saved.board) {
        if (!fits(t)) return false;
    }
    for (const SavedLevel::UndoEntry& e : saved.undo) {
        if (!fits(e.tile)) return false;
    }
    return true;
}

}  // namespace

SavedLevel GameManager::CaptureLevelState() const {
    SavedLevel s;
    s.levelID = selectedLevel;
    s.levelFingerprint = _openLevel ? LevelFingerprint(*_openLevel) : 0;
    s.dealSeed = dealSeed.value_or(0);
    s.score = scoreValue;
    s.remainingTiles = remainingTilesValue;
    s.timeFromStart = timeFromStart;
    s.scoreBonus = scoreBonus;
    s.scoreBonusTime = scoreBonusTime;
    s.scoreOverSession = scoreOverSession;
    for (int id = 0; id < kToolCount; ++id)
        s.tools[static_cast<std::size_t>(id)] = ToolCount(id);
    // The charm counts running play time up to its length and half a second more.
    if (LUCK_ACTIVE && X::i != nullptr)
        s.luckLeft = std::max(0.0f, static_cast<float>(X::i->luckDuration) + 0.5f - luckPlayed_);
    s.scissors = pouziteNoznice;
    for (const PuzzleLayer& layer : currentLevel.pattern.Layers)
        s.board.insert(s.board.end(), layer.tiles.begin(), layer.tiles.end());
    for (const PuzzleTileView* view : undoList)
        s.undo.push_back({view->tileData, view->burned});
    if (currentSolution) s.solution = *currentSolution;
    return s;
}

bool GameManager::LevelCleared() const {
    if (currentLevel.gameModes == GameMode::FIND && PuzzleOperations::CheckFindTiles(currentLevel))
        return true;
    return PuzzleOperations::CountTiles(currentLevel) == 0;
}

// Settled: the board built and taking taps, no removal waiting for its score, no tool at work,
// no lesson steering the board (a lesson level is kept once its lesson is over).
void GameManager::KeepLevelState() {
    if (!LUCK_ACTIVE)
        luckPlayed_ = 0;
    else if (GAME_RUNNING)
        luckPlayed_ += world()->time().deltaTime();
    if (X::i == nullptr || !FULL_INIT || !dealSeed || keptDropped_) return;
    if (LevelCleared()) {
        DropLevelState();
        return;
    }
    if (TUTORIAL_ACTIVE || UI_LOCK || SHUFFLE_ACTIVE || _dragonBreath || RemovalInFlight()) return;
    if (!keptState_) {
        // The fresh deal is nothing to continue; the first change is.
        if (!INPUT_LOCK) keptState_ = WithoutClock(CaptureLevelState());
        return;
    }
    SavedLevel state = CaptureLevelState();
    SavedLevel key = WithoutClock(state);
    if (key == keptState_) return;
    keptState_ = std::move(key);
    if (options != nullptr && options->levelStateKept) options->levelStateKept(*this, false);
    if (!SavedLevel::Write(X::i->Store(), state)) {
        // The store reports why and retries with its next flush.
        Log::Error("The level's state could not be written");
        return;
    }
    if (options != nullptr && options->levelStateKept) options->levelStateKept(*this, true);
}

void GameManager::DropLevelState() {
    keptDropped_ = true;
    if (X::i != nullptr) SavedLevel::DropLevel(X::i->Store(), selectedLevel);
}

// A tile made as the deal makes it, then put in its place at once.
void GameManager::PlaceResumedTile(const PuzzleTile& tile, engine::Transform* area) {
    PlaceTileOnPosition(tile, nullptr);
    engine::Transform* placed = tileArea->GetChild(tileArea->childCount() - 1);
    world()->tweens().Kill(placed);
    placed->SetLocalPosition(placed->GetComponent<PuzzleTileView>()->placementPosition);
    if (area != tileArea) placed->SetParent(area, true);
}

bool GameManager::ResumeSavedBoard() {
    if (!resumeSavedLevel) return false;
    resumeSavedLevel = false;
    if (X::i == nullptr || !_openLevel) return false;
    std::optional<SavedLevel> saved = SavedLevel::Read(X::i->Store());
    const std::string level = std::to_string(selectedLevel);
    if (!saved || saved->levelID != selectedLevel) {
        engine::PlatformLog::Write("Game scene: no saved state of level " + level +
                                   " to continue; a new deal");
        return false;
    }
    if (saved->levelFingerprint != LevelFingerprint(*_openLevel) ||
        !FitsLevel(*saved, *_openLevel)) {
        engine::PlatformLog::Write("Game scene: the saved state of level " + level +
                                   " does not match its level file any more; it is dropped");
        SavedLevel::Drop(X::i->Store());
        return false;
    }

    for (PuzzleLayer& layer : currentLevel.pattern.Layers)
        layer.tiles.clear();
    for (const PuzzleTile& tile : saved->board)
        PuzzleOperations::AddTileAtLocation(currentLevel, tile);
    if (saved->scissors.size() == pouziteNoznice.size()) pouziteNoznice = saved->scissors;
    dealSeed = saved->dealSeed;
    PuzzleOperations::SeedRandom(saved->dealSeed);
    engine::Random::Seed(saved->dealSeed);
    currentSolution.reset();
    if (!saved->solution.empty()) currentSolution = saved->solution;
    engine::PlatformLog::Write("Level " + level + " continued (deal seed " +
                               std::to_string(saved->dealSeed) + ")");

    // The tool counts of the saved moment: a tool used after it (its effect lost with the
    // process) is given back.
    for (int id = 0; id < kToolCount; ++id) {
        const std::int32_t count = saved->tools[static_cast<std::size_t>(id)];
        std::int32_t* counts[] = {&X::i->undoCount,   &X::i->shuffleCount, &X::i->hintCount,
                                  &X::i->dragonCount, &X::i->smokeCount,   &X::i->luckCount};
        *counts[id] = std::min(count, X::kMaxCount);
    }
    X::i->SaveTools();
    RefreshToolCount();

    for (const PuzzleLayer& layer : currentLevel.pattern.Layers) {
        for (const PuzzleTile& tile : layer.tiles)
            PlaceResumedTile(tile, tileArea);
    }
    // The undo list: off the board, only its newest scored tile showing in the last-move box.
    const PuzzleTileView* shown = nullptr;
    for (const SavedLevel::UndoEntry& entry : saved->undo) {
        PlaceResumedTile(entry.tile, tileAreaUndo);
        auto* view =
            tileAreaUndo->GetChild(tileAreaUndo->childCount() - 1)->GetComponent<PuzzleTileView>();
        view->burned = entry.burned;
        if (view->boxCollider != nullptr) view->boxCollider->SetEnabled(false);
        view->transform()->SetPosition(lastMoveAreaPosition);
        view->transform()->SetLocalScale({0, 0, 0});
        undoList.push_back(view);
        if (!entry.burned) shown = view;
    }
    if (shown != nullptr) {
        auto* view = const_cast<PuzzleTileView*>(shown);
        view->DoAnimation(A::DEFAULT);
        view->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    }

    // A charm at work goes on for the play time it had left, greying what is not free.
    if (saved->luckLeft > 0 && X::i->luckDuration > 0) {
        LUCK_ACTIVE = true;
        luckPlayed_ = static_cast<float>(X::i->luckDuration) + 0.5f - saved->luckLeft;
        RefreshSelectable();
        StartRoutine(CountPlayTime(std::max(0.0f, saved->luckLeft - 0.5f), [this] { UnLuck(); }));
    }
    scoreOverSession = saved->scoreOverSession;
    scoreBonus = saved->scoreBonus;
    scoreBonusTime = saved->scoreBonusTime;
    SetScore(saved->score);
    SetRemainingTiles(saved->remainingTiles);
    timeFromStart = saved->timeFromStart;
    timeFromStartSeconds = static_cast<std::int32_t>(std::floor(timeFromStart));
    RefreshClockLabel();
    if (progTime != nullptr) {
        progTime->ResetCounter(currentLevel.bronzeTime, currentLevel.silverTime,
                               currentLevel.goldTime);
        progTime->SetTimeProgress(timeFromStart);
    }
    if (currentLevel.gameModes == GameMode::FIND && sprPanelPictogram != nullptr)
        sprPanelPictogram->SetSprite(X::i->classicTileset ? 52 : 51);

    FULL_INIT = true;
    GAME_RUNNING = true;
    INPUT_LOCK = false;
    LockLockedTiles();
    if (autoCamera != nullptr) autoCamera->SetDefaultOffset(FitWidthLimited() ? 0 : 1);
    StartTutorial();
    // A board left without moves shows its panel again. The check runs on a copy of the next
    // move: the saved one stays as it was (after an undo it may be stale, as in play).
    std::optional<Solution> probe = currentSolution;
    if (!PuzzleOperations::CheckIfSolvableSimple(currentLevel, probe)) CheckIfComplete();
    keptState_ = WithoutClock(CaptureLevelState());
    Log::State("Game ready");
    return true;
}
