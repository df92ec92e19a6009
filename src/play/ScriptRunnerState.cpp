// The state a script prints and checks: the game scene, the menu, and the store.

#include <algorithm>
#include <cmath>
#include <ostream>

#include "data/X.h"
#include "engine/BlurEffect.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/SceneHarness.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "gametools/ProgressBarSprite.h"
#include "gametools/ToolButtonSprite.h"
#include "menu/LevelPanel.h"
#include "menu/LevelPrompt.h"
#include "menu/LevelSelectionButton.h"
#include "menu/MenuDesktopInput.h"
#include "menu/MenuManager.h"
#include "menu/ParallaxScrolling.h"
#include "menu/ResumeOffer.h"
#include "play/GameManager.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "play/PuzzleTileView.h"
#include "play/SavedLevel.h"
#include "play/ScriptRunner.h"
#include "play/ScriptSupport.h"
#include "results/WonPanel.h"
#include "tutorials/TutorialMenu.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

using script::LabelText;
using script::Place;
using Fields = std::vector<std::pair<std::string, ScriptValue>>;

// Values are equal when they print as the same JSON. The order of list items therefore counts,
// which is why lists without a natural order are sorted before they go into the state.
bool Equal(const ScriptValue& a, const ScriptValue& b) {
    return a.Json() == b.Json();
}

// The menu's lesson as a player sees it: on screen or not, its text, and the level whose button
// the ring stands over on the screen (null when it covers none).
ScriptValue MenuLessonState(const MenuManager& menu) {
    using V = ScriptValue;
    // The cast gives null both when there is no lesson and when it is of another type, and the
    // state is null in either case.
    const auto* lesson = dynamic_cast<const TutorialMenu*>(menu.tutorial);
    if (lesson == nullptr) return V::Null();
    const bool shown = lesson->circle != nullptr && lesson->circle->activeInHierarchy();
    ScriptValue over = V::Null();
    if (shown && lesson->_camMoving != nullptr && lesson->_camStatic != nullptr) {
        // The ring is seen by the static camera and the buttons by the moving one, so their world
        // positions cannot be compared; both are turned into screen pixels first.
        const engine::Vector3 ring =
            lesson->_camStatic->WorldToScreenPoint(lesson->circle->transform()->position());
        // One hundredth of the screen height, applied to x and y separately: at 1080 pixels a
        // button counts as ringed when it is less than 10.8 pixels off on both axes.
        const float tolerance = static_cast<float>(lesson->_camStatic->pixelHeight()) / 100;
        for (const LevelPanel* panel : menu.levelPanels) {
            for (const LevelSelectionButton* b : panel->levels) {
                const engine::Vector3 at =
                    lesson->_camMoving->WorldToScreenPoint(b->transform()->position());
                if (std::fabs(at.x - ring.x) < tolerance && std::fabs(at.y - ring.y) < tolerance)
                    over = V::Number(b->levelID);
            }
        }
    }
    // Rounded to hundredths so that a fade that has all but ended can be checked: 0.996 reads as
    // 1.
    const float alpha = lesson->sprCircle != nullptr ? lesson->sprCircle->color.a : 0;
    // The text is blank while the ring is hidden, whatever the label still holds, so a script does
    // not match words the player cannot see.
    return V::Object({{"active", V::Bool(lesson->tutorialActive())},
                      {"shown", V::Bool(shown)},
                      {"ring", V::Number(std::round(alpha * 100) / 100)},
                      {"over", over},
                      {"text", V::Text(shown ? LabelText(lesson->txtPanel) : "")}});
}

// The dead-end warning as the player sees it, and the switch as shown and as stored.
void AddDeadEndState(const GameManager& gm, Fields& s) {
    using V = ScriptValue;
    const engine::Label* line = gm.txtDeadEnd;
    const bool shown = line != nullptr && line->gameObject()->activeInHierarchy();
    // Starts as false when there are no glows, because the loop below would otherwise leave an
    // empty list counted as glowing. With glows present, a single inactive one makes the result
    // false.
    bool glowing = !gm.deadEndGlows.empty();
    for (const engine::Sprite* glow : gm.deadEndGlows)
        glowing = glowing && glow->gameObject()->activeInHierarchy();
    // Null means that the store has no such key or is not there yet, which a script can tell apart
    // from a stored value that is off.
    V stored = V::Null();
    if (X::i != nullptr && X::i->Store().HasKey("deadEndWarning"))
        stored = V::Bool(X::i->Store().GetInt("deadEndWarning") == 1);
    const PausePanel* pause = gm.pause;
    // The caption on the pause panel and the stored value are given side by side, so a script can
    // check that pressing the switch changed both.
    s.emplace_back(
        "deadEnd",
        V::Object({{"shown", V::Bool(shown)},
                   {"text", V::Text(shown ? line->text : "")},
                   {"glow", V::Bool(glowing)},
                   {"pending", V::Bool(gm.deadEndPending())},
                   {"frames", V::Number(gm.deadEndAnswerFrames())},
                   {"switch", V::Text(pause != nullptr ? LabelText(pause->txtDeadEndSwitch) : "")},
                   {"stored", stored}}));
    s.emplace_back("deal", V::Text(pause != nullptr ? LabelText(pause->txtDeal) : ""));
}

// The panels, pointers, tools, time bar and texts of the game's flow, as a script checks them.
void AddFlowState(const GameManager& gm, Fields& s) {
    using V = ScriptValue;
    // Panels are added in a fixed order, so with the pause panel and a tool tip both open the list
    // is pause, tip. A check with == needs that order; has does not.
    std::vector<V> panels;
    if (gm.pause != nullptr && gm.pause->onScreen()) panels.push_back(V::Text("pause"));
    if (gm.noMoves != nullptr && gm.noMoves->onScreen()) panels.push_back(V::Text("noMoves"));
    if (gm.bottomPanel != nullptr && gm.bottomPanel->visible) panels.push_back(V::Text("bottom"));
    if (gm.toolTipOpen()) panels.push_back(V::Text("tip"));
    if (gm.gameWon != nullptr && gm.gameWon->result) panels.push_back(V::Text("won"));
    if (gm.tutorialPanel != nullptr && gm.tutorialPanel->visible)
        panels.push_back(V::Text("tutorial"));
    s.emplace_back("panels", V::List(std::move(panels)));
    std::vector<V> usable, arrows;
    // The id picks both the button and its name, so script::kToolNames must follow the manager's
    // numbering and cover all its tools. A tool without a button is left out, and one tool can be
    // in both lists.
    for (int id = 0; id < GameManager::kToolCount; ++id) {
        const ToolButtonSprite* b = gm.ToolButton(id);
        if (b == nullptr) continue;
        if (b->active) usable.push_back(V::Text(script::kToolNames[id]));
        if (b->arrowShown()) arrows.push_back(V::Text(script::kToolNames[id]));
    }
    s.emplace_back("usable", V::List(std::move(usable)));
    s.emplace_back("arrows", V::List(std::move(arrows)));
    // Without a time bar the keys barCoins and barFill are absent rather than null, so an expect
    // on them fails with no such key.
    if (const ProgressBarSprite* bar = gm.progTime) {
        std::vector<V> coins;
        const std::pair<const char*, bool> alive[] = {
            {"gold", bar->goldAlive}, {"silver", bar->silverAlive}, {"bronze", bar->bronzeAlive}};
        for (const auto& [name, on] : alive) {
            if (on) coins.push_back(V::Text(name));
        }
        s.emplace_back("barCoins", V::List(std::move(coins)));
        // The width of the bar's sprite, not a share of the whole, rounded to tenths: 41.27 reads
        // as 41.3.
        const double fill = bar->sprProgress != nullptr ? bar->sprProgress->dimensions.x : 0;
        s.emplace_back("barFill", V::Number(std::round(fill * 10) / 10));
    }
    s.emplace_back("message", V::Text(LabelText(gm.txtPopup)));
    // The goal and switches exist only with a pause panel. The switches are told by the id of the
    // sprite they show, with 0 where there is no sprite.
    if (gm.pause != nullptr) {
        s.emplace_back("goal", V::Text(LabelText(gm.pause->txtGoal)));
        s.emplace_back(
            "switches",
            V::Object(
                {{"sounds",
                  V::Number(gm.pause->sprSounds != nullptr ? gm.pause->sprSounds->spriteId : 0)},
                 {"music",
                  V::Number(gm.pause->sprMusic != nullptr ? gm.pause->sprMusic->spriteId : 0)}}));
    }
    s.emplace_back("blur", V::Bool(gm.blurEffect != nullptr && gm.blurEffect->enabled()));
    AddDeadEndState(gm, s);
}

// What the level-complete panel shows and paid: null until the panel has the result.
ScriptValue WonState(const WonPanel* panel) {
    using V = ScriptValue;
    // The panel object can exist long before the level is won, so its fields are read only once it
    // has a result.
    if (panel == nullptr || !panel->result) return V::Null();
    // The panel counts as shown only when its local y is exactly 0; at 0.5 it does not yet. The
    // same rule decides shown for the whole panel below.
    const bool rateUsShown =
        panel->rateUsPanel != nullptr && panel->rateUsPanel->transform()->localPosition().y == 0;
    int lit = 0;
    for (const engine::GameObject* star : panel->rateUsVisibleStars)
        lit += star != nullptr && star->activeSelf() ? 1 : 0;
    // The line about no awards is reported only while the awards object is inactive; otherwise it
    // is null, even if its label still holds text.
    const bool awards = panel->awardsReceived != nullptr && panel->awardsReceived->activeSelf();
    // The amounts under paid are the panel's own numbers, while those under counted are the texts
    // of its labels, so a script can check what was given and what the player reads separately.
    return V::Object({
        {"medal", V::Number(panel->medal)},
        {"shown", V::Bool(panel->wholePanel != nullptr &&
                          panel->wholePanel->transform()->localPosition().y == 0)},
        {"title", V::Text(LabelText(panel->txtAwardsTitle))},
        {"noAwards", awards ? V::Null() : V::Text(LabelText(panel->txtNoAwards))},
        {"paid", V::Object({{"coins", V::Number(panel->coin)},
                            {"hint", V::Number(panel->hint)},
                            {"undo", V::Number(panel->undo)},
                            {"luck", V::Number(panel->luck)},
                            {"smoke", V::Number(panel->smoke)},
                            {"shuffle", V::Number(panel->shuffle)},
                            {"dragon", V::Number(panel->dragon)}})},
        {"counted", V::Object({{"coins", V::Text(LabelText(panel->txtCoins))},
                               {"hint", V::Text(LabelText(panel->txtHint))},
                               {"undo", V::Text(LabelText(panel->txtUndo))},
                               {"luck", V::Text(LabelText(panel->txtLuck))},
                               {"smoke", V::Text(LabelText(panel->txtSmoke))},
                               {"shuffle", V::Text(LabelText(panel->txtShuffle))},
                               {"dragon", V::Text(LabelText(panel->txtDragon))}})},
        {"time", V::Text(LabelText(panel->txtTime))},
        {"score", V::Text(LabelText(panel->txtScore))},
        {"rateUs", V::Bool(rateUsShown)},
        {"stars", V::Number(lit)},
    });
}

// The board, its tiles, the flags and panels of the game scene.
void AddGameState(const GameManager& gm, Fields& s) {
    using V = ScriptValue;
    s.emplace_back("score", V::Number(gm.Score()));
    s.emplace_back("remaining", V::Number(gm.RemainingTiles()));
    s.emplace_back("clock", V::Text(LabelText(gm.txtTime)));
    // Rounded to thousandths, so 2.0004 seconds reads as 2 and a script need not spell out stray
    // digits.
    s.emplace_back("elapsed", V::Number(std::round(gm.timeFromStart * 1000) / 1000));
    s.emplace_back("gold", V::Number(gm.currentLevel.goldTime));
    s.emplace_back("silver", V::Number(gm.currentLevel.silverTime));
    s.emplace_back("bronze", V::Number(gm.currentLevel.bronzeTime));
    // The selected tile, the keyboard focus and the tile a mouse hovers over
    // ("row,column,layer" or null).
    const auto placeOrNull = [](const PuzzleTileView* t) {
        // Gives the tile's place as text, or null for no tile, so the keys selected, focus and
        // hovered are present in every game state and can be compared with null.
        return t != nullptr ? V::Text(Place(t->tileData)) : V::Null();
    };
    s.emplace_back("selected", placeOrNull(gm.previousHitTile));
    s.emplace_back("focus", placeOrNull(gm.FocusedTile()));
    const engine::GameObject* panelFocus = gm.PanelFocus();
    s.emplace_back("panelFocus", panelFocus != nullptr ? V::Text(panelFocus->name()) : V::Null());
    s.emplace_back("hovered", placeOrNull(gm.HoveredTile()));
    std::vector<V> flags;
    // Pairs each flag with the name a script uses for it. Only flags that are set reach the list,
    // in this order, and a flag with no row here would always read as not set.
    const std::pair<const char*, bool> named[] = {
        {"INPUT_LOCK", gm.INPUT_LOCK},
        {"UI_LOCK", gm.UI_LOCK},
        {"FULL_INIT", gm.FULL_INIT},
        {"GAME_RUNNING", gm.GAME_RUNNING},
        {"GAME_RESTART", gm.GAME_RESTART},
        {"GAME_TO_MENU", gm.GAME_TO_MENU},
        {"RATE_US_VISIBLE", gm.RATE_US_VISIBLE},
        {"RETURNING_FROM_RATE", gm.RETURNING_FROM_RATE},
        {"CAN_ZOOM", gm.CAN_ZOOM},
        {"PAIR_MOVING", gm.PAIR_MOVING},
        {"TUTORIAL_ACTIVE", gm.TUTORIAL_ACTIVE},
        {"WAITING_FOR_ONE_PAIR", gm.WAITING_FOR_ONE_PAIR},
        {"WAITING_FOR_ONE_TILE", gm.WAITING_FOR_ONE_TILE},
        {"WAITING_FOR_NO_MOVES", gm.WAITING_FOR_NO_MOVES},
        {"LUCK_ACTIVE", gm.LUCK_ACTIVE},
        {"HINT_ACTIVE", gm.HINT_ACTIVE},
        {"UNDO_ACTIVE", gm.UNDO_ACTIVE},
        {"SHUFFLE_ACTIVE", gm.SHUFFLE_ACTIVE},
        {"DRAGON_WAITING", gm.DRAGON_WAITING},
        {"DRAGON_ACTIVE", gm.DRAGON_ACTIVE},
        {"SMOKE_ACTIVE", gm.SMOKE_ACTIVE},
        {"UPDATING_CAMERA", gm.UPDATING_CAMERA},
    };
    for (const auto& [name, set] : named) {
        if (set) flags.push_back(V::Text(name));
    }
    s.emplace_back("flags", V::List(std::move(flags)));
    // The hinted tiles; greyed tiles, and the tiles a tap would take, as a lesson leaves
    // them.
    std::vector<V> hinted;
    // Both are counted in the same pass as the hinted tiles. The greyed count is given twice, as
    // greyed and as lesson.grey.
    std::int32_t greyed = 0, open = 0;
    for (const PuzzleTileView* t : gm.BoardTiles()) {
        if (t->HIGHLIGHT) hinted.push_back(V::Text(Place(t->tileData)));
        greyed += t->GREY ? 1 : 0;
        open += t->selectable ? 1 : 0;
    }
    // Places are compared as text, not by number, so a tile in row 10 sorts before one in row 2.
    // That is enough here: the order only has to be the same each time, whatever order the board
    // keeps its tiles in.
    auto byText = [](const V& a, const V& b) { return a.text < b.text; };
    std::sort(hinted.begin(), hinted.end(), byText);
    s.emplace_back("hinted", V::List(std::move(hinted)));
    // Tiles on the board by face; seasons count under S, flowers under F.
    std::vector<std::pair<std::string, V>> faces{{"S", V::Number(0)}, {"F", V::Number(0)}};
    // A face such as S3 is cut to S, so all seasons share one count. S and F start at 0 and are
    // always present, but any other face has a key only while such a tile is on the board: once
    // the last one is gone the key is missing, not 0.
    for (const PuzzleTileView* t : gm.BoardTiles()) {
        std::string face = t->tileData.tileValue;
        if (!face.empty() && (face[0] == 'S' || face[0] == 'F')) face.resize(1);
        if (face.empty()) continue;
        auto it = std::find_if(faces.begin(), faces.end(),
                               [&face](const auto& f) { return f.first == face; });
        if (it == faces.end())
            faces.emplace_back(face, V::Number(1));
        else
            it->second.number += 1;
    }
    s.emplace_back("faces", V::Object(std::move(faces)));
    s.emplace_back("greyed", V::Number(greyed));
    s.emplace_back("armed", V::Bool(gm._dragonBreath));
    // The manager's current move as one or two places, or null when there is none or it is empty.
    // Only the first two tiles are read.
    if (gm.currentSolution && !gm.currentSolution->empty()) {
        const Solution& move = *gm.currentSolution;
        std::vector<V> places{V::Text(Place(move[0]))};
        if (move.size() > 1) places.push_back(V::Text(Place(move[1])));
        // Which tile of a pair comes first has no meaning to a script, so the two are sorted and
        // the same pair always prints alike.
        std::sort(places.begin(), places.end(), byText);
        s.emplace_back("move", V::List(std::move(places)));
    } else {
        s.emplace_back("move", V::Null());
    }
    s.emplace_back("popup", V::Text(LabelText(gm.txtPopup)));
    s.emplace_back("stuck", V::Bool(gm.noMoves != nullptr && gm.noMoves->onScreen()));
    s.emplace_back("board", V::Number(static_cast<double>(gm.BoardTiles().size())));
    // This is the number of tiles held for undoing; the number of undo tools the player owns is
    // under tools.undo.
    s.emplace_back("undo", V::Number(static_cast<double>(gm.UndoTiles().size())));
    // Null means that the board has no seed, so a seed of 0 is still printed as 0.
    s.emplace_back("seed", gm.dealSeed ? V::Number(*gm.dealSeed) : V::Null());
    // The lesson panel and what the lesson leaves to tap.
    const bool panelShown = gm.tutorialPanel != nullptr && gm.tutorialPanel->visible;
    s.emplace_back("lesson",
                   V::Object({{"shown", V::Bool(panelShown)},
                              {"text", V::Text(panelShown ? LabelText(gm.txtTutorial) : "")},
                              {"grey", V::Number(greyed)},
                              {"open", V::Number(open)}}));
    AddFlowState(gm, s);
    s.emplace_back("won", WonState(gm.gameWon));
}

// The player's data as the game holds it: counts, the open level's record, medals, flags.
void AddStoreState(X& x, Fields& s) {
    using V = ScriptValue;
    s.emplace_back("coins", V::Number(x.coins));
    Fields tools;
    // Each entry of kToolCounts is a pointer to a member of X, applied to x to read that tool's
    // count. Names and counts are matched by position, so both tables must keep the same order.
    for (int id = 0; id < script::kToolCount; ++id)
        tools.emplace_back(script::kToolNames[id], V::Number(x.*script::kToolCounts[id]));
    s.emplace_back("tools", V::Object(std::move(tools)));
    const Save& save = x.GetSave();
    // A negative level turns into a huge index here, which is harmless because the index is used
    // only after the tests for a negative level and for the end of the list.
    const auto index = static_cast<std::size_t>(GameManager::selectedLevel);
    if (GameManager::selectedLevel >= 0 && index < save.levels.size()) {
        const OneSave& e = save.levels[index];
        s.emplace_back("saved", V::Object({{"medal", V::Number(e.medal)},
                                           {"score", V::Number(e.score)},
                                           {"time", V::Number(e.levelTime)}}));
    } else {
        s.emplace_back("saved", V::Null());
    }
    s.emplace_back("lastUnlocked", V::Number(save.lastUnlockedLevel));
    // The best medal of every level from 1 up to the last one that holds a medal.
    std::vector<V> medals;
    std::size_t held = 0;
    // Level 0 is skipped, so the first item belongs to level 1. Were the medals 3, 0, 2, 0, 0,
    // held would end at 3 and the list would be cut to 3, 0, 2: the gap at level 2 stays, so
    // positions still match levels, and only the tail goes. With no medals the list is empty.
    for (std::size_t id = 1; id < save.levels.size(); ++id) {
        medals.push_back(V::Number(save.levels[id].medal));
        if (save.levels[id].medal != 0) held = id;
    }
    medals.resize(held);
    s.emplace_back("medals", V::List(std::move(medals)));
    // The lesson flags as stored ("lessons.game3", "lessons.menu1").
    s.emplace_back("lessons", V::Object({{"game1", V::Bool(x.firstTutorial)},
                                         {"game2", V::Bool(x.secondTutorial)},
                                         {"game3", V::Bool(x.thirdTutorial)},
                                         {"game4", V::Bool(x.fourthTutorial)},
                                         {"game5", V::Bool(x.fifthTutorial)},
                                         {"game6", V::Bool(x.sixthTutorial)},
                                         {"game7", V::Bool(x.seventhTutorial)},
                                         {"menu1", V::Bool(x.firstTutorialMenu)},
                                         {"menu2", V::Bool(x.secondTutorialMenu)},
                                         {"menu3", V::Bool(x.thirdTutorialMenu)}}));
    s.emplace_back("rated", V::Bool(x.rated));
    s.emplace_back("inShop", V::Bool(x.inShop));
}

// The menu: where the map stands, whether the level prompt is up, and each level set
// ("panels.2.open"): open or closed, its caption, the level its ringed selector marks.
void AddMenuState(const MenuManager& menu, const MenuDesktopInput* keys, Fields& s) {
    using V = ScriptValue;
    // The map's position is rounded to thousandths, and the key is absent when the menu has no
    // scroll.
    if (menu.scroll != nullptr)
        s.emplace_back("map", V::Number(std::round(menu.scroll->currentPosition * 1000) / 1000));
    s.emplace_back("prompt", V::Bool(menu.levelPrompt != nullptr && menu.levelPrompt->visible));
    Fields panels;
    // Sets are numbered from 1 in the state, so panels.1 is levelPanels[0].
    for (std::size_t k = 0; k < menu.levelPanels.size(); ++k) {
        const LevelPanel* panel = menu.levelPanels[k];
        ScriptValue ring = V::Null();
        for (const LevelSelectionButton* b : panel->levels) {
            // A button is marked only when both its selector and the ring on it are active; a
            // selector without its ring leaves the value null.
            if (b->selectorObject->activeSelf() && b->selectorRing->activeSelf())
                ring = V::Number(b->levelID);
        }
        // The overlay covers a closed set, so a set is open when its overlay is inactive.
        panels.emplace_back(std::to_string(k + 1),
                            V::Object({{"open", V::Bool(!panel->levelOverlay->activeSelf())},
                                       {"caption", V::Text(panel->txtLevelInfo->text)},
                                       {"ring", ring}}));
    }
    // In the menu panels is an object keyed by set number, while in the game scene the same key is
    // a list of the panels on screen.
    s.emplace_back("panels", V::Object(std::move(panels)));
    // The level whose button the keyboard focus is on, or null.
    const LevelSelectionButton* focused = keys != nullptr ? keys->focused() : nullptr;
    s.emplace_back("mapFocus", focused != nullptr ? V::Number(focused->levelID) : V::Null());
    s.emplace_back("menuLesson", MenuLessonState(menu));
}

}  // namespace

// Builds a new snapshot at each call from whatever exists at that moment. The game's keys are
// added only with a GameManager, the player's data only with X::i and the menu's keys only with a
// MenuManager, so which keys there are depends on the scene. A key that was not added makes an
// expect on it fail.
ScriptValue ScriptRunner::State() const {
    using V = ScriptValue;
    Fields s;
    s.emplace_back("scene", V::Number(harness_.world().scenes().activeSceneIndex()));
    s.emplace_back("level", V::Number(GameManager::selectedLevel));
    if (const GameManager* gm = Manager()) AddGameState(*gm, s);
    // The level whose state the store keeps, read without touching the store.
    std::optional<SavedLevel> kept;
    if (X::i != nullptr && X::i->Store().HasKey(SavedLevel::kKey))
        kept = SavedLevel::Decode(X::i->Store().GetString(SavedLevel::kKey));
    s.emplace_back("savedLevel", kept ? V::Number(kept->levelID) : V::Null());
    const ResumeOffer* offer = harness_.Get<ResumeOffer>("UI/ResumeOffer");
    // Null covers both a scene without the offer and an offer that names no level.
    s.emplace_back("resumeOffer", offer != nullptr && offer->offeredLevel()
                                      ? V::Number(*offer->offeredLevel())
                                      : V::Null());
    std::vector<V> links;
    for (const std::string& url : harness_.loop().openedUrls())
        links.push_back(V::Text(url));
    s.emplace_back("links", V::List(std::move(links)));
    if (X* x = X::i) AddStoreState(*x, s);
    // Both components are looked up on the same object. The keyboard input may be missing, and
    // then mapFocus is null.
    if (const MenuManager* menu = harness_.Get<MenuManager>("Managers"))
        AddMenuState(*menu, harness_.Get<MenuDesktopInput>("Managers"), s);
    return V::Object(std::move(s));
}

// Takes one snapshot of the state, looks up the key and compares it with the written value by the
// operator. A failed check only returns its message, and Run then goes on with the next line.
bool ScriptRunner::OnExpect(const Line& line, std::string& error) {
    const std::string& key = line.words[1];
    const std::string& op = line.words[2];
    std::string written;
    // A value may have several words: for expect goal == Clear the board, the words from index 3
    // on are joined to Clear the board.
    for (std::size_t i = 3; i < line.words.size(); ++i)
        written += (i > 3 ? " " : "") + line.words[i];
    // The key and a value named with @ both come from this one snapshot, so they describe the same
    // moment. The pointers found below point into it, so it must outlive them.
    const ScriptValue state = State();
    // "@key" stands for another value of the state.
    const ScriptValue* other =
        written.size() > 1 && written[0] == '@' ? state.Find(written.substr(1)) : nullptr;
    // With expect remaining == @board the value of board is used. A lone @, or a name the state
    // does not have, is read as a literal instead.
    const ScriptValue expected = other != nullptr ? *other : ScriptValue::Literal(written);
    const ScriptValue* actual = state.Find(key);
    // Stays false when the key is missing, so even != and lacks fail on a misspelt key instead of
    // passing unnoticed.
    bool holds = false;
    if (actual != nullptr) {
        if (op == "==") holds = Equal(*actual, expected);
        if (op == "!=") holds = !Equal(*actual, expected);
        if (op == "has" || op == "lacks") {
            // In a list, has looks for one whole item equal to the value; in a text it looks for a
            // part of it. A value that was read as a number is searched for as it prints, so 15 is
            // found in the text 02:15.
            if (actual->kind == ScriptValue::Kind::List) {
                for (const ScriptValue& item : actual->items)
                    holds = holds || Equal(item, expected);
            } else if (actual->kind == ScriptValue::Kind::Text) {
                holds = actual->text.find(expected.kind == ScriptValue::Kind::Text
                                              ? expected.text
                                              : expected.Json()) != std::string::npos;
            }
        }
        // Turned round only after the search, so lacks is the exact opposite of has for any key
        // that exists. A value that is neither a list nor a text contains nothing, and lacks holds
        // for it.
        if (op == "lacks") holds = !holds;
        // The ordering operators need numbers on both sides. With anything else holds stays false,
        // so expect clock < 5 fails because the clock is a text.
        if (actual->kind == ScriptValue::Kind::Number &&
            expected.kind == ScriptValue::Kind::Number) {
            const double a = actual->number, e = expected.number;
            if (op == "<") holds = a < e;
            if (op == "<=") holds = a <= e;
            if (op == ">") holds = a > e;
            if (op == ">=") holds = a >= e;
        }
    }
    if (holds) return true;
    // Prints the value that was compared, so for @board the message shows the number and not the
    // name.
    error = "expected " + key + " " + op + " " + expected.Json() + ", actual " +
            (actual != nullptr ? actual->Json() : std::string("(no such key)"));
    return false;
}

bool ScriptRunner::OnState(const Line&, std::string&) {
    out_ << State().Json() << "\n";
    // Flushed at once so that the state is out before the next command runs and keeps its place
    // among the script's other output.
    out_.flush();
    return true;
}
