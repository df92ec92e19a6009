// The menu's offer to continue a level kept in the store: its question in the player's
// language, discarding, a kept level that no longer fits its file, and continuing into a board
// rebuilt as it was, with no fly-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "base/PlatformLog.h"
#include "board/PuzzleLevelFileHandler.h"
#include "menu/ResumeOffer.h"
#include "play/GameManager.h"
#include "play/PuzzleTileView.h"
#include "play/SavedLevel.h"
#include "ui/FocusRing.h"

namespace {

using menutest::MenuLaunch;

// The texts in the language cases and the log line the dropped level must leave both spell out 4,
// so they change together with this number.
constexpr std::int32_t kLevel = 4;

// Level 4 with every slot but the last two on the board (those two in the undo list), a score
// of one move and tools in hand.
SavedLevel KeptLevel() {
    // The root is set before LoadXML, and the loaded level is used without a check, so level 4 has
    // to exist in the content directory.
    engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
    const std::optional<PuzzleLevel> file = PuzzleLevelFileHandler::LoadXML(kLevel);
    SavedLevel s;
    s.levelID = kLevel;
    // Taken from the file as it is now, so the offer accepts this state; a test that wants it
    // refused changes the fingerprint afterwards.
    s.levelFingerprint = LevelFingerprint(*file);
    s.dealSeed = 77;
    s.score = 260;
    s.remainingTiles = 0;
    // The fraction shows that the clock text drops part seconds: 42.75 must read 00:42, not 00:43.
    s.timeFromStart = 42.75f;
    s.scoreOverSession = {260};
    // The continue test finds the 3 again as undoCount and the 2 as smokeCount.
    s.tools = {3, 1, 0, 0, 2, 0};
    s.scissors = {0, 1, 2, 3, 4, 5};
    for (const PuzzleLayer& layer : file->pattern.Layers) {
        for (PuzzleTile t : layer.tiles) {
            // Two slots in a row share a face, and the nine faces repeat: board sizes 0 and 1 give
            // B1, 2 and 3 give B2, 16 and 17 give B9, and 18 starts again at B1. The tile is a
            // copy, so the loaded pattern keeps its own values.
            t.tileValue = "B" + std::to_string(1 + s.board.size() / 2 % 9);
            s.board.push_back(t);
        }
    }
    // The last slot goes into the undo list first, then the one before it; each is copied there
    // before it leaves the board.
    for (int k = 0; k < 2; ++k) {
        s.undo.push_back({s.board.back(), false});
        s.board.pop_back();
    }
    // Counted after the two tiles have left, so that it agrees with the board; the continue test
    // compares the running game with it.
    s.remainingTiles = static_cast<std::int32_t>(s.board.size());
    return s;
}

// Looks the component up by its scene path on each call, so the menu has to be open first.
ResumeOffer* Offer(MenuLaunch& menu) {
    return menu.harness().Get<ResumeOffer>("UI/ResumeOffer");
}

// A panel that cannot be found counts as not shown, so tests that need the offer assert true here
// before they go on.
bool OfferShown(MenuLaunch& menu) {
    engine::GameObject* panel = menu.harness().Find("UI/ResumeOffer/Panel");
    return panel != nullptr && panel->activeSelf();
}

// Collects platform log lines for as long as it lives. The sink holds a pointer to this object, so
// the destructor must take the sink away, and a copy would not receive any lines. Each line is
// stored as a string of its own because the sink is only handed a view.
class PlatformLines {
  public:
    PlatformLines() {
        engine::PlatformLog::SetSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~PlatformLines() { engine::PlatformLog::ResetSink(); }
    bool Has(std::string_view part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(ResumeOfferTest, AskedInThePlayersLanguageOnlyWhenALevelIsKept) {
    struct Case {
        const char* language;
        bool kept;
        const char* question;
        const char* yes;
        const char* no;
    };
    const Case cases[] = {
        {"en", true, "Continue level 4 where you left it?", "Continue", "Discard"},
        {"de", true, "Level 4 dort fortsetzen, wo du aufgehört hast?", "Fortsetzen", "Verwerfen"},
        {"en", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.kept ? " kept" : " nothing kept"));
        // A launch of its own for each case, so the level kept in one case is not in the store of
        // the next.
        MenuLaunch menu({}, c.language);
        if (c.kept) SavedLevel::Write(menu.store, KeptLevel());
        menu.Open();
        ASSERT_EQ(OfferShown(menu), c.kept);
        // With nothing kept there are no texts to compare, which is why the last case leaves them
        // empty.
        if (!c.kept) continue;
        EXPECT_EQ(Offer(menu)->txtQuestion->text, c.question);
        EXPECT_EQ(Offer(menu)->txtContinue->text, c.yes);
        EXPECT_EQ(Offer(menu)->txtDiscard->text, c.no);
    }
}

TEST(ResumeOfferTest, DiscardForgetsTheKeptLevelAndLeavesTheMenuAsItIs) {
    MenuLaunch menu;
    SavedLevel::Write(menu.store, KeptLevel());
    menu.Open();
    ASSERT_TRUE(OfferShown(menu));
    ASSERT_TRUE(menu.harness().Tap("UI/ResumeOffer/Panel/Discard"));
    menu.harness().StepSeconds(0.5f);
    EXPECT_FALSE(OfferShown(menu));
    EXPECT_FALSE(menu.store.HasKey(SavedLevel::kKey));
    // Discarding must not start the game: the menu scene stays active and the static resume flag,
    // which a later scene would see, stays down.
    EXPECT_EQ(menu.activeScene(), kMenuSceneIndex);
    EXPECT_FALSE(GameManager::resumeSavedLevel);
}

TEST(ResumeOfferTest, AKeptLevelThatNoLongerFitsItsFileIsDroppedWithALogLine) {
    // Declared before the menu, so it is destroyed after it and the sink stays valid while the
    // menu is torn down.
    PlatformLines log;
    MenuLaunch menu;
    SavedLevel changed = KeptLevel();
    // Flipping the lowest bit always gives a different fingerprint, whatever the file's own is.
    changed.levelFingerprint ^= 1;
    SavedLevel::Write(menu.store, changed);
    menu.Open();
    EXPECT_FALSE(OfferShown(menu));
    EXPECT_FALSE(menu.store.HasKey(SavedLevel::kKey));
    EXPECT_TRUE(log.Has("saved state of level 4 does not match its level file any more"));
}

TEST(ResumeOfferTest, ContinueRebuildsTheKeptBoardInPlaceWithItsScoreClockAndTools) {
    MenuLaunch menu;
    const SavedLevel kept = KeptLevel();
    SavedLevel::Write(menu.store, kept);
    menu.Open();
    // Cleared after opening, so the 3 expected at the end can only have come from the kept tools.
    menu.x().undoCount = 0;  // the counts of the kept moment come back with the level
    ASSERT_TRUE(menu.harness().Tap("UI/ResumeOffer/Panel/Continue"));
    GameManager* gm = nullptr;
    // The manager does not exist until the game scene has loaded, so it is looked up anew on each
    // try; the last try leaves gm set for the checks below.
    ASSERT_TRUE(menu.harness().StepUntil(
        [&] {
            gm = menu.harness().FindComponent<GameManager>();
            return gm != nullptr && gm->FULL_INIT;
        },
        5));
    // The request to resume is used up by the time the level is built; left standing, it would
    // still be set for the next level.
    EXPECT_FALSE(GameManager::resumeSavedLevel);
    // Built in place: no tile still on its way when the board is built.
    const std::vector<PuzzleTileView*> board = gm->BoardTiles();
    ASSERT_EQ(board.size(), kept.board.size());
    for (const PuzzleTileView* tile : board)
        EXPECT_EQ(tile->transform()->localPosition(), tile->placementPosition);
    EXPECT_EQ(gm->UndoTiles().size(), 2u);
    EXPECT_TRUE(gm->AcceptsTaps());
    EXPECT_EQ(gm->Score(), 260);
    EXPECT_EQ(gm->RemainingTiles(), kept.remainingTiles);
    EXPECT_FLOAT_EQ(gm->timeFromStart, 42.75f);
    EXPECT_EQ(gm->txtTime->text, "00:42");
    EXPECT_EQ(gm->dealSeed, 77u);
    EXPECT_EQ(menu.x().undoCount, 3);
    EXPECT_EQ(menu.x().smokeCount, 2);
    // What the scene now holds is what was kept, the clock aside.
    SavedLevel now = gm->CaptureLevelState();
    // The clock has its own check above, with a float tolerance that the whole-state comparison
    // does not offer.
    now.timeFromStart = kept.timeFromStart;
    EXPECT_EQ(now, kept);
}

namespace {

// Keys on the offer: Tab shows the ring on Continue, Right walks it to Discard and Enter presses
// that.
TEST(ResumeOfferTest, KeysWalkTheRingBetweenTheAnswersAndEnterPressesTheFocusedOne) {
    MenuLaunch menu;
    SavedLevel::Write(menu.store, KeptLevel());
    menu.Open();
    ASSERT_TRUE(OfferShown(menu));
    // The reference is used again after the discard, so the offer itself has to outlive its panel.
    ResumeOffer& offer = *Offer(menu);
    ASSERT_NE(offer.focusRing, nullptr);
    menu.harness().PressKey(engine::KeyCode::Tab);
    ASSERT_TRUE(offer.focusRing->shown());
    // Compared by ancestry, so the ring may sit on a part of the button.
    EXPECT_TRUE(offer.focusRing->target()->IsChildOf(offer.btnContinue->transform()));
    menu.harness().PressKey(engine::KeyCode::RightArrow);
    EXPECT_TRUE(offer.focusRing->target()->IsChildOf(offer.btnDiscard->transform()));
    menu.harness().PressKey(engine::KeyCode::Return);
    menu.harness().StepSeconds(0.5f);
    EXPECT_FALSE(OfferShown(menu));
    EXPECT_FALSE(menu.store.HasKey(SavedLevel::kKey));
    EXPECT_FALSE(offer.focusRing->shown()) << "the ring outlived the offer";
}

TEST(ResumeOfferTest, EnterContinuesTheKeptLevel) {
    MenuLaunch menu;
    SavedLevel::Write(menu.store, KeptLevel());
    menu.Open();
    ASSERT_TRUE(OfferShown(menu));
    // No Tab comes first: Enter alone, with no focus moved by the player, has to pick Continue.
    menu.harness().PressKey(engine::KeyCode::Return);
    EXPECT_TRUE(menu.harness().StepUntil(
        [&] { return menu.harness().FindComponent<GameManager>() != nullptr; }, 5));
    // Unlike Discard, continuing leaves the kept level in the store.
    EXPECT_TRUE(menu.store.HasKey(SavedLevel::kKey));
}

}  // namespace
