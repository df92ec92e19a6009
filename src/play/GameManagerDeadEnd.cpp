// GameManager: the dead-end warning. The solver answers on a worker thread; its answer is
// applied here, on the main thread, at the start of a frame step.

#include <chrono>
#include <string>

#include "audio/AM.h"
#include "base/Log.h"
#include "base/PlatformLog.h"
#include "board/PuzzleOperations.h"
#include "data/X.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "play/GameOptions.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"

namespace {

// How long a scripted frame waits for the solver at most: far beyond any answer within the
// node budget, short enough that a stuck worker fails the run instead of hanging it.
constexpr auto kAwaitLimit = std::chrono::seconds(20);
// The glow behind a button: its scale at rest and at the top of a pulse, and one beat.
constexpr float kGlowRest = 0.85f, kGlowPeak = 1.1f, kGlowBeat = 0.6f;

bool WarningWanted() {
    return X::i == nullptr || X::i->deadEndWarning;
}

// Every tile of `part` lies in `whole` with the same face.
bool PartOf(const PuzzleLevel& part, const PuzzleLevel& whole) {
    for (std::int32_t l = 0; l < part.LayersCount(); ++l) {
        for (const PuzzleTile& t : part.GetLayer(l)->tiles) {
            const PuzzleTile* w =
                PuzzleOperations::GetTileDataAtLocation(whole, t.row, t.column, t.layer);
            if (w == nullptr || w->tileValue != t.tileValue) return false;
        }
    }
    return true;
}

}  // namespace

void GameManager::WatchForDeadEnd() {
    // The lessons play boards of their own making and say themselves what to do.
    if (!WarningWanted() || TUTORIAL_ACTIVE) return;
    if (deadEndWatch_.Open() && deadEndWatch_.Board() == currentLevel) return;
    if (deadEndAnswered_ && *deadEndAnswered_ == currentLevel) return;
    deadEndWatch_.Ask(currentLevel, deadEndSolver);
    deadEndAskedFrame_ = world()->time().frameCount();
}

bool GameManager::WaitForDeadEndAnswer(float seconds) {
    return deadEndWatch_.Wait(std::chrono::duration_cast<DeadEndWatch::Clock::duration>(
        std::chrono::duration<float>(seconds)));
}

void GameManager::DeadEndStep() {
    if (deadEndWatch_.Open()) {
        if (deadEndWatch_.Board() != currentLevel) {
            // The board moved on: the question is about a board nobody plays any more.
            deadEndWatch_.Cancel();
        } else {
            if (options != nullptr && options->awaitSolver) deadEndWatch_.Wait(kAwaitLimit);
            if (const auto answer = deadEndWatch_.Take()) {
                deadEndFrames_ = world()->time().frameCount() - deadEndAskedFrame_;
                deadEndAnswered_ = currentLevel;
                const double ms = std::chrono::duration<double, std::milli>(
                                      DeadEndWatch::Clock::now() - answer->asked)
                                      .count();
                const bool lost = answer->verdict == SolveVerdict::Unsolvable;
                engine::PlatformLog::Write(
                    std::string("Dead-end check: ") +
                    (lost                                        ? "lost"
                     : answer->verdict == SolveVerdict::Solvable ? "can be cleared"
                                                                 : "unknown") +
                    " after " + std::to_string(static_cast<int>(ms + 0.5)) + " ms");
                if (lost && WarningWanted() && !lastResult)
                    ShowDeadEnd();
                else
                    // An unknown answer shows nothing, and a board that can be won warns of
                    // nothing whatever an earlier answer said.
                    HideDeadEnd();
            }
        }
    }
    if (deadBoard_ && !StillDeadEnd()) {
        // An undo or a shuffle gave back a board that no completion check looks at: it is asked
        // about once it has settled.
        deadEndRecheck_ = undoList.size() < deadEndUndoSize_ || SHUFFLE_ACTIVE;
        HideDeadEnd();
    }
    if (deadEndRecheck_ && AcceptsTaps() && !UI_LOCK && !PAIR_MOVING && !SHUFFLE_ACTIVE &&
        !RemovalInFlight()) {
        deadEndRecheck_ = false;
        WatchForDeadEnd();
    }
    if (deadBoard_) {
        deadEndSeen_ = currentLevel;
        deadEndUndoSize_ = undoList.size();
    }
}

bool GameManager::StillDeadEnd() const {
    if (!WarningWanted() || SHUFFLE_ACTIVE || undoList.size() < deadEndUndoSize_) return false;
    // The no-moves panel says it all once no move is left.
    if (noMoves != nullptr && noMoves->onScreen()) return false;
    if (lastResult) return false;
    return currentLevel == deadEndSeen_ || PartOf(currentLevel, *deadBoard_);
}

void GameManager::ShowDeadEnd() {
    const bool already = deadBoard_.has_value();
    deadBoard_ = currentLevel;
    deadEndSeen_ = currentLevel;
    deadEndUndoSize_ = undoList.size();
    if (already) return;
    Log::Game("Dead end: the board can no longer be cleared");
    if (txtDeadEnd != nullptr) {
        txtDeadEnd->SetText(LocalizationManager::i().GetText("DEAD_END"));
        txtDeadEnd->transform()->parent()->gameObject()->SetActive(true);
    }
    for (engine::Sprite* glow : deadEndGlows) {
        if (glow == nullptr) continue;
        engine::Transform& t = *glow->transform();
        world()->tweens().Kill(&t);
        glow->gameObject()->SetActive(true);
        t.SetLocalScale({kGlowRest, kGlowRest, 1});
        engine::DOScale(t, engine::Vector3{kGlowPeak, kGlowPeak, 1}, kGlowBeat)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void GameManager::HideDeadEnd() {
    const bool shown = deadBoard_.has_value();
    deadBoard_.reset();
    if (!shown) return;
    if (txtDeadEnd != nullptr) txtDeadEnd->transform()->parent()->gameObject()->SetActive(false);
    for (engine::Sprite* glow : deadEndGlows) {
        if (glow == nullptr) continue;
        world()->tweens().Kill(glow->transform());
        glow->gameObject()->SetActive(false);
    }
}

void GameManager::PauseDeadEndClicked() {
    if (X::i != nullptr) {
        X::i->deadEndWarning = !X::i->deadEndWarning;
        X::i->SaveMinimal();
    }
    if (AM::i != nullptr) AM::i->PlayButtonSound();
    if (!WarningWanted()) {
        deadEndWatch_.Cancel();
        HideDeadEnd();
    }
    // Switched back on, the board as it stands is asked about at once.
    deadEndAnswered_.reset();
    if (WarningWanted() && GAME_RUNNING) WatchForDeadEnd();
    if (pause != nullptr) pause->SetDeadEndSwitch(WarningWanted());
}

void GameManager::RemapDeadEndLinks(const engine::CloneMap& map) {
    map.Remap(txtDeadEnd);
    map.Remap(deadEndGlows);
}
