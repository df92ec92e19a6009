#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "board/PuzzleOperations.h"
#include "play/ScriptValue.h"

namespace engine {
class GameObject;
class SceneHarness;
}  // namespace engine
class GameManager;
class PuzzleTileView;
struct GameOptions;

// Plays a script of commands against the real scenes, one command a line ("#" starts a
// comment):
// - start (the loading scene, then the menu, with the stored data as it is; the commands that
//   need the game start it too) · seed S · level N · set KEY VALUE · wait SECONDS · wait-ready
// - tap ROW COL LAYER · tap-object PATH · right-click PATH · hold PATH SECONDS · key NAME (a tap
//   waits up to 3 s for a panel or blocker in front of its tile or object to go; a tile still
//   covered then fails, naming what covers it)
// - drag DX DY · pinch D · wheel N · app lose-focus|gain-focus|pause|resume
// - play-moves K · play-solution · play-solved (plays a winning order the solver finds for the
//   board as it stands, after lessons or tools changed it)
// - play-free K (taps up to K pairs of free matching tiles the board offers now, each after the
//   last has scored, as a player who knows no deal would; a tile already selected counts as its
//   pair's first tap; stops early when none is left)
// - key-moves K · key-solution (play-moves and play-solution with keys alone: the arrows bring
//   the focus to a move's first tile, Tab to its second, Enter taps each)
// - state · expect KEY OP VALUE (OP: == != < <= > >= has lacks; VALUE "@KEY" is another value of
//   the state, "[a,b]" a list)
// - screenshot FILE
// - reload-tools (reads the tool counts back from the store) · reload (reads the counts, the
//   lesson and rate-us flags and the level record back from the store, as a later run would
//   find them)
// - tap-face FACE (taps a free tile of that face; S any season, F any flower)
// - tap-move K (taps tile K, 0 or 1, of the current move)
// - tool NAME (presses a tool's button: undo shuffle hint dragon smoke luck)
// - answer yes|no|cancel (the bottom panel's buttons: the shuffle question, the dragon's cancel)
// - level-state (prints the open level's state as the store keeps it; every write of that state
//   is printed too, as "keeping {...}" before and "kept {...}" after it; set resume on: the next
//   level opened continues the level the store keeps)
// The whole script is read first: a line it cannot read stops it before anything runs (exit
// code 2). Then every line runs; a failed command or expect is reported and the rest still run
// (exit code 1); 0 when everything ran and held.
class ScriptRunner {
  public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUnreadable = 2;
    static constexpr float kReadySeconds = 30;

    struct Host {
        // Takes a picture of the window; empty when there is none (headless).
        std::function<bool(const std::string& file, std::string& error)> screenshot;
    };

    ScriptRunner(engine::SceneHarness& harness, GameOptions& options, Host host, std::ostream& out,
                 std::ostream& err);
    ~ScriptRunner();

    int Run(std::istream& script, const std::string& name);
    // The state as the `state` command prints it.
    ScriptValue State() const;

  private:
    // A line of the script as read: its number in the file, its text, its words.
    struct Line {
        int number = 0;
        std::string text;
        std::vector<std::string> words;
        // Word `i` as a number, or rounded to a whole one (the parser has checked it is one).
        double Number(std::size_t i) const;
        std::int32_t Whole(std::size_t i) const;
    };
    // A command: the words it takes, checked when the script is read, and the member that runs
    // it. The table of them is the parser's (ScriptRunnerParser.cpp).
    struct Command {
        const char* name;
        bool (*takes)(const std::vector<std::string>& words, std::string& error);
        bool (ScriptRunner::*run)(const Line& line, std::string& error);
    };
    static const Command* FindCommand(const std::string& name);
    bool Parse(const std::string& text, int number, Line& line, std::string& error) const;
    bool Execute(const Line& line, std::string& error);
    GameManager* Manager() const;
    // The game scene's manager; null, with `error` set to `none`, when no game scene is open.
    GameManager* ManagerFor(std::string& error, const char* none = "no game scene") const;

    // Setup, time and output (ScriptRunner.cpp).
    bool Boot(std::string& error);
    bool OpenLevel(std::int32_t level, std::string& error);
    bool OnStart(const Line& line, std::string& error);
    bool OnSeed(const Line& line, std::string& error);
    bool OnLevel(const Line& line, std::string& error);
    bool OnSet(const Line& line, std::string& error);
    bool OnReloadTools(const Line& line, std::string& error);
    bool OnReload(const Line& line, std::string& error);
    bool OnWait(const Line& line, std::string& error);
    bool OnWaitReady(const Line& line, std::string& error);
    bool OnWaitSolver(const Line& line, std::string& error);
    bool OnLevelState(const Line& line, std::string& error);
    bool OnScreenshot(const Line& line, std::string& error);

    // Taps, keys and gestures (ScriptRunnerInput.cpp).
    // What a tap on the object would meet first instead of it, if anything.
    const engine::GameObject* CoverOf(const engine::GameObject& object) const;
    // The board's tile at the place, come to rest; null with `error` when there is none.
    PuzzleTileView* RestingTile(std::int32_t row, std::int32_t column, std::int32_t layer,
                                std::string& error);
    bool TapTile(std::int32_t row, std::int32_t column, std::int32_t layer, std::string& error);
    bool Key(const std::string& name, std::string& error);
    bool OnTap(const Line& line, std::string& error);
    bool OnTapFace(const Line& line, std::string& error);
    bool OnTapMove(const Line& line, std::string& error);
    bool OnTapObject(const Line& line, std::string& error);
    bool OnPress(const Line& line, std::string& error);  // right-click and hold
    bool OnKey(const Line& line, std::string& error);
    bool OnApp(const Line& line, std::string& error);
    bool OnDrag(const Line& line, std::string& error);
    bool OnPinch(const Line& line, std::string& error);
    bool OnWheel(const Line& line, std::string& error);

    // Playing whole orders of moves (ScriptRunnerPlay.cpp).
    // The dealt removal order, by taps or (`byKeys`) by the keyboard alone: arrows to the first
    // tile of a move, Tab to its pair, Enter on each.
    bool PlayMoves(std::optional<int> count, bool byKeys, std::string& error);
    bool KeyTapTile(std::int32_t row, std::int32_t column, std::int32_t layer, bool pairing,
                    std::string& error);
    // Taps the moves of `order` from `next` on (all, or `count` of them), advancing `next`.
    bool PlayOrder(GameManager* gm, const Solution& order, std::size_t& next,
                   std::optional<int> count, bool byKeys, std::string& error);
    bool OnPlayMoves(const Line& line, std::string& error);
    bool OnPlaySolution(const Line& line, std::string& error);
    bool OnKeyMoves(const Line& line, std::string& error);
    bool OnKeySolution(const Line& line, std::string& error);
    bool OnPlaySolved(const Line& line, std::string& error);
    bool OnPlayFree(const Line& line, std::string& error);

    // The tools and the bottom panel's answers (ScriptRunnerTools.cpp).
    bool OnTool(const Line& line, std::string& error);
    bool OnAnswer(const Line& line, std::string& error);

    // The state report and its checks (ScriptRunnerState.cpp).
    bool OnState(const Line& line, std::string& error);
    bool OnExpect(const Line& line, std::string& error);

    engine::SceneHarness& harness_;
    GameOptions& options_;
    Host host_;
    std::ostream& out_;
    std::ostream& err_;
    bool booted_ = false;
    int subscription_ = 0;
    int sceneChanges_ = 0;
    // The deal whose removal order play-moves follows, and how far it has gone.
    const GameManager* playing_ = nullptr;
    std::size_t nextMove_ = 0;
};
