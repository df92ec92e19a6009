// GameManager: the lessons of the early levels. Each runs as a routine of the game scene from the
// moment the board takes taps, restricts what the player may touch through the lock and waiting
// flags, waits for the player to do what its text asks, and stores its flag when it is through.
// Leaving the level ends it unfinished, so it runs again on the next play.

#include <array>

#include "data/X.h"
#include "engine/Label.h"
#include "gametools/ToolButtonSprite.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "play/PuzzleTileView.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

using A = PuzzleTileAnimation;

constexpr std::array<std::int32_t X::*, 6> kToolCounts{
    &X::undoCount, &X::shuffleCount, &X::hintCount, &X::dragonCount, &X::smokeCount, &X::luckCount};

// The seconds a lesson waits beyond a hide before it goes on.
constexpr float kSettle = 0.15f;

// Tests `condition` now and then once per frame, and goes on in the frame in which it returns true.
template <class Condition>
engine::Routine Poll(Condition& condition) {
    while (!condition())
        co_await engine::wait::next_frame();
}

}  // namespace

// --- starting a lesson ---------------------------------------------------------------------------

void GameManager::StartTutorial() {
    if (X::i == nullptr) return;
    const X& x = *X::i;
    struct Row {
        std::int32_t level;
        bool X::*done;
        engine::Routine (GameManager::*lesson)();
    };
    static constexpr Row kRows[] = {
        {1, &X::firstTutorial, &GameManager::Tutorial1},
        {2, &X::secondTutorial, &GameManager::Tutorial2},
        {3, &X::thirdTutorial, &GameManager::Tutorial3},
        {5, &X::fourthTutorial, &GameManager::Tutorial4},
        {10, &X::seventhTutorial, &GameManager::Tutorial7},
        {19, &X::fifthTutorial, &GameManager::Tutorial5},
        {28, &X::sixthTutorial, &GameManager::Tutorial6},
    };
    for (const Row& row : kRows) {
        if (row.level != selectedLevel || x.*row.done) continue;
        StartRoutine((this->*row.lesson)());
        return;
    }
}

// --- shared steps --------------------------------------------------------------------------------

void GameManager::ShowTutorialText(const char* key) {
    if (txtTutorial != nullptr) txtTutorial->SetText(LocalizationManager::i().GetText(key));
    if (tutorialPanel != nullptr) tutorialPanel->Show(0);
}

engine::Routine GameManager::HideTutorialAndSettle() {
    if (tutorialPanel == nullptr) co_return;
    tutorialPanel->Hide(0);
    co_await engine::wait::seconds(tutorialPanel->hideTime + kSettle);
}

engine::Routine GameManager::OpenTutorial() {
    TUTORIAL_ACTIVE = true;
    UI_LOCK = true;
    INPUT_LOCK = true;
    co_await engine::wait::seconds(kSettle);
}

engine::Routine GameManager::FinishTutorial(bool X::*flag) {
    co_await engine::wait::next_frame();
    if (X::i == nullptr) co_return;
    X::i->*flag = true;
    X::i->SaveTutorial();
}

// The lesson's tool, whatever the player owns: one unit in memory (stored once it is used).
void GameManager::GrantTool(int id) {
    if (X::i != nullptr) X::i->*kToolCounts[static_cast<std::size_t>(id)] = 1;
    if (ToolButtonSprite* button = ToolButton(id)) {
        button->Activate(1);
        button->ShowOnTutorial(0);
    }
}

void GameManager::FocusTiles(const TileFilter& keep, bool plainKept) {
    for (PuzzleTileView* tile : BoardTiles()) {
        if (!keep(tile->tileData)) {
            tile->DoAnimation(A::GREY);
            tile->selectable = false;
        } else if (plainKept) {
            tile->DoAnimation(A::DEFAULT);
            tile->selectable = true;
        }
    }
}

// The lesson's tool alone usable, with its arrow, and the text that asks for it.
void GameManager::OfferTool(int id, const char* key) {
    GrantTool(id);
    ShowTutorialText(key);
    DeactivateAllToolsExcept(id);
}

// The board stays locked until the granted tool is used, whatever else unlocks it meanwhile.
engine::Routine GameManager::TeachToolOnLockedBoard(int id, const char* key, const bool& used) {
    INPUT_LOCK = true;
    OfferTool(id, key);
    auto usedYet = [this, &used] {
        if (used) return true;
        INPUT_LOCK = true;
        return false;
    };
    co_await Poll(usedYet);
    RefreshToolCount();
}

// --- the lessons ---------------------------------------------------------------------------------

// Level 1: the lucky charm, a first match, free play down to 16 tiles, the hint, the undo.
engine::Routine GameManager::Tutorial1() {
    TUTORIAL_ACTIVE = true;
    INPUT_LOCK = true;
    OfferTool(kLuck, "TUTORIAL_2");
    auto charmUsed = [this] { return LUCK_ACTIVE; };
    co_await Poll(charmUsed);
    RefreshToolCount();
    co_await HideTutorialAndSettle();

    ShowTutorialText("TUTORIAL_3");
    WAITING_FOR_ONE_PAIR = true;
    INPUT_LOCK = false;
    auto matched = [this] { return !WAITING_FOR_ONE_PAIR; };
    co_await Poll(matched);
    co_await HideTutorialAndSettle();

    ShowTutorialText("TUTORIAL_4");
    co_await engine::wait::seconds(2.5f);
    if (tutorialPanel != nullptr) tutorialPanel->Hide(0);
    auto fewLeft = [this] { return remainingTilesValue <= 16; };
    co_await Poll(fewLeft);

    co_await TeachToolOnLockedBoard(kHint, "TUTORIAL_5", HINT_ACTIVE);
    HINT_ACTIVE = false;
    INPUT_LOCK = false;
    if (tutorialPanel != nullptr) tutorialPanel->Hide(0);
    WAITING_FOR_ONE_PAIR = true;
    co_await Poll(matched);

    co_await TeachToolOnLockedBoard(kUndo, "TUTORIAL_6", UNDO_ACTIVE);
    INPUT_LOCK = false;
    if (tutorialPanel != nullptr) tutorialPanel->Hide(0);
    co_await FinishTutorial(&X::firstTutorial);
}

// Level 2 (laid out as its file stores it): two pairs by position, free play into the dead end
// the stored deal holds, then the shuffle out of it.
engine::Routine GameManager::Tutorial2() {
    co_await OpenTutorial();
    struct Pair {
        const char* key;
        std::int32_t layer, left, right;
    };
    static constexpr Pair kPairs[] = {{"TUTORIAL_8", 2, 17, 25}, {"TUTORIAL_9", 1, 18, 24}};
    auto matched = [this] { return !WAITING_FOR_ONE_PAIR; };
    for (const Pair& pair : kPairs) {
        ShowTutorialText(pair.key);
        FocusTiles(
            [&pair](const PuzzleTile& t) {
                return t.row == 12 && t.layer == pair.layer &&
                       (t.column == pair.left || t.column == pair.right);
            },
            true);
        WAITING_FOR_ONE_PAIR = true;
        INPUT_LOCK = false;
        co_await Poll(matched);
        if (&pair == &kPairs[0]) INPUT_LOCK = true;
        co_await HideTutorialAndSettle();
    }

    UI_LOCK = false;
    for (PuzzleTileView* tile : BoardTiles())
        tile->DoAnimation(A::DEFAULT);
    RefreshSelectable();
    ShowTutorialText("TUTORIAL_10");
    if (tutorialPanel != nullptr) tutorialPanel->Hide(2);
    WAITING_FOR_NO_MOVES = true;
    auto deadEnd = [this] { return !WAITING_FOR_NO_MOVES; };
    co_await Poll(deadEnd);

    INPUT_LOCK = true;
    OfferTool(kShuffle, "TUTORIAL_11");
    auto shuffled = [this] { return SHUFFLE_ACTIVE; };
    co_await Poll(shuffled);
    RefreshToolCount();
    if (tutorialPanel != nullptr) tutorialPanel->Hide(0);
    co_await FinishTutorial(&X::secondTutorial);
}

// Level 3: the dragon breath (which cannot be cancelled here), then the smoke bomb once the
// clock shows 30 s.
engine::Routine GameManager::Tutorial3() {
    co_await OpenTutorial();
    UI_LOCK = false;
    OfferTool(kDragon, "TUTORIAL_13");
    DRAGON_WAITING = true;
    auto dragonPressed = [this] { return !DRAGON_WAITING; };
    co_await Poll(dragonPressed);
    if (tutorialPanel != nullptr) tutorialPanel->Hide(0);
    auto burning = [this] { return DRAGON_ACTIVE; };
    co_await Poll(burning);
    RefreshToolCount();
    co_await engine::wait::seconds(4);

    ShowTutorialText("TUTORIAL_14");
    co_await engine::wait::seconds(3);
    if (tutorialPanel != nullptr) tutorialPanel->Hide(0);
    auto halfMinute = [this] { return timeFromStartSeconds >= 30; };
    co_await Poll(halfMinute);

    INPUT_LOCK = true;
    // A selected tile loses its selection: the selection lives in both tap fields here, and a
    // tile left in one would still pair with the next tap after the lesson.
    if (hitTile != nullptr) hitTile->DoAnimation(A::DEFAULT);
    if (previousHitTile != nullptr) previousHitTile->DoAnimation(A::DEFAULT);
    hitTile = nullptr;
    previousHitTile = nullptr;
    OfferTool(kSmoke, "TUTORIAL_15");
    auto smoked = [this] { return SMOKE_ACTIVE; };
    co_await Poll(smoked);
    RefreshToolCount();
    SMOKE_ACTIVE = false;
    INPUT_LOCK = false;
    if (tutorialPanel != nullptr) tutorialPanel->Hide(0);
    co_await FinishTutorial(&X::thirdTutorial);
}

// Only the tiles `keep` picks are left to tap (in the plain look when `plainKept`, else as they
// are) until the player has done the part `waiting` stands for; then the board comes back in its
// plain look, but for the tile at row 12, column 21, layer 3 when `spareCentre`.
engine::Routine GameManager::FocusTutorial(const char* key, TileFilter keep, bool plainKept,
                                           bool& waiting, bool spareCentre, bool X::*flag) {
    co_await OpenTutorial();
    ShowTutorialText(key);
    FocusTiles(keep, plainKept);
    waiting = true;
    INPUT_LOCK = false;
    auto done = [&waiting] { return !waiting; };
    co_await Poll(done);
    co_await HideTutorialAndSettle();

    UI_LOCK = false;
    RefreshSelectable();
    for (PuzzleTileView* tile : BoardTiles()) {
        const PuzzleTile& t = tile->tileData;
        if (!(spareCentre && t.row == 12 && t.column == 21 && t.layer == 3))
            tile->DoAnimation(A::DEFAULT);
    }
    co_await FinishTutorial(flag);
}

namespace {

std::function<bool(const PuzzleTile&)> CentreTile(std::int32_t layer) {
    return
        [layer](const PuzzleTile& t) { return t.row == 12 && t.column == 21 && t.layer == layer; };
}

}  // namespace

// Level 5: the target tile on top.
engine::Routine GameManager::Tutorial4() {
    co_await FocusTutorial("TUTORIAL_16", CentreTile(4), true, WAITING_FOR_ONE_TILE, false,
                           &X::fourthTutorial);
}

// Level 19: the face-down tile on top, which keeps its selection when the board comes back.
engine::Routine GameManager::Tutorial5() {
    co_await FocusTutorial("TUTORIAL_18", CentreTile(3), true, WAITING_FOR_ONE_TILE, true,
                           &X::fifthTutorial);
}

// Level 28: only the locked and the key tiles, until the key pair is matched.
engine::Routine GameManager::Tutorial6() {
    co_await FocusTutorial(
        "TUTORIAL_19",
        [](const PuzzleTile& t) {
            return t.type == TileType::LOCKED || t.type == TileType::UNLOCKING;
        },
        false, WAITING_FOR_ONE_PAIR, true, &X::sixthTutorial);
}

// Level 10: one message.
engine::Routine GameManager::Tutorial7() {
    co_await OpenTutorial();
    ShowTutorialText("TUTORIAL_17");
    INPUT_LOCK = false;
    UI_LOCK = false;
    co_await engine::wait::seconds(3);
    if (tutorialPanel != nullptr) tutorialPanel->Hide(0);
    co_await FinishTutorial(&X::seventhTutorial);
}
