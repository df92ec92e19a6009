// Reading a script: its lines, the words each command takes, and the command each line runs.

#include <cctype>
#include <cmath>
#include <istream>
#include <ostream>

#include "engine/PlatformEvent.h"
#include "play/ScriptRunner.h"
#include "play/ScriptSupport.h"

namespace {

using Words = std::vector<std::string>;

// Word 0 is the command itself, so the arguments number one less than the words; tap with
// Numbers<3> wants four words. The list must hold at least the command, since the unsigned
// subtraction would wrap on an empty one; Parse returns before this on a blank line.
template <std::size_t kCount>
bool Numbers(const Words& w, std::string& error) {
    if (w.size() - 1 != kCount) {
        error = w[0] + " takes " + std::to_string(kCount) + " number" + (kCount == 1 ? "" : "s");
        return false;
    }
    // The parsed values are dropped: this pass only proves that each word is a number, and
    // Line::Number parses it again when the command runs.
    for (std::size_t i = 1; i <= kCount; ++i) {
        double n = 0;
        if (!script::ParseNumber(w[i], n)) {
            error = "not a number: " + w[i];
            return false;
        }
    }
    return true;
}

bool Nothing(const Words& w, std::string& error) {
    if (w.size() == 1) return true;
    error = w[0] + " takes nothing";
    return false;
}

bool OneName(const Words& w, std::string& error) {
    if (w.size() == 2) return true;
    error = w[0] + " takes one name";
    return false;
}

bool KeyAndValue(const Words& w, std::string& error) {
    if (w.size() == 3) return true;
    error = "set takes a key and a value";
    return false;
}

// A wrong word count and an unknown name share one message. Its list of tools is written out by
// hand, so it has to be kept in step with the names ToolIdByName accepts.
bool ToolName(const Words& w, std::string& error) {
    if (w.size() == 2 && script::ToolIdByName(w[1]) >= 0) return true;
    error = "tool takes one of undo shuffle hint dragon smoke luck";
    return false;
}

bool Answer(const Words& w, std::string& error) {
    if (w.size() == 2 && (w[1] == "yes" || w[1] == "no" || w[1] == "cancel")) return true;
    error = "answer takes yes, no or cancel";
    return false;
}

// Only the seconds are checked here; the name is taken as it comes.
bool NameAndSeconds(const Words& w, std::string& error) {
    double n = 0;
    if (w.size() == 3 && script::ParseNumber(w[2], n)) return true;
    error = "hold takes a name and seconds";
    return false;
}

bool AppEvent(const Words& w, std::string& error) {
    for (const char* event : {"lose-focus", "gain-focus", "pause", "resume"}) {
        if (w.size() == 2 && w[1] == event) return true;
    }
    error = "app takes lose-focus, gain-focus, pause or resume";
    return false;
}

bool KeyName(const Words& w, std::string& error) {
    if (w.size() != 2) {
        error = "key takes one name";
        return false;
    }
    engine::KeyEvent key;
    if (script::ParseKey(w[1], key)) return true;
    error = "no key named " + w[1];
    return false;
}

// Four words are the least, not the exact number, because OnExpect joins everything after the
// operator into one value. Whether the key exists is found out only when the line runs.
bool Comparison(const Words& w, std::string& error) {
    if (w.size() < 4) {
        error = "expect takes a key, an operator and a value";
        return false;
    }
    for (const char* op : {"==", "!=", "<", "<=", ">", ">=", "has", "lacks"}) {
        if (w[2] == op) return true;
    }
    error = "no operator " + w[2] + " (== != < <= > >= has lacks)";
    return false;
}

}  // namespace

// The result of the parse can be ignored because the command's checker has already parsed the same
// word. Index 0 is the command, so the first argument is 1, and i must stay below the word count.
double ScriptRunner::Line::Number(std::size_t i) const {
    double n = 0;
    script::ParseNumber(words[i], n);
    return n;
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3, where a plain cast would
// give 2.
std::int32_t ScriptRunner::Line::Whole(std::size_t i) const {
    return static_cast<std::int32_t>(std::lround(Number(i)));
}

// A command's row ties its checker to its handler, and the handler may rely on just what that
// checker has proved. Names are compared whole, so tap never matches tap-face and the order of the
// rows does not matter. The result points into a static table and stays valid; an unknown name
// gives null.
const ScriptRunner::Command* ScriptRunner::FindCommand(const std::string& name) {
    using S = ScriptRunner;
    static const Command kCommands[] = {
        {"start", Nothing, &S::OnStart},
        {"seed", Numbers<1>, &S::OnSeed},
        {"level", Numbers<1>, &S::OnLevel},
        {"set", KeyAndValue, &S::OnSet},
        {"reload-tools", Nothing, &S::OnReloadTools},
        {"reload", Nothing, &S::OnReload},
        {"wait", Numbers<1>, &S::OnWait},
        {"wait-ready", Nothing, &S::OnWaitReady},
        {"wait-solver", Nothing, &S::OnWaitSolver},
        {"level-state", Nothing, &S::OnLevelState},
        {"screenshot", OneName, &S::OnScreenshot},
        {"tap", Numbers<3>, &S::OnTap},
        {"tap-face", OneName, &S::OnTapFace},
        {"tap-move", Numbers<1>, &S::OnTapMove},
        {"tap-object", OneName, &S::OnTapObject},
        {"right-click", OneName, &S::OnPress},
        {"hold", NameAndSeconds, &S::OnPress},
        {"key", KeyName, &S::OnKey},
        {"app", AppEvent, &S::OnApp},
        {"drag", Numbers<2>, &S::OnDrag},
        {"pinch", Numbers<1>, &S::OnPinch},
        {"wheel", Numbers<1>, &S::OnWheel},
        {"play-moves", Numbers<1>, &S::OnPlayMoves},
        {"play-solution", Nothing, &S::OnPlaySolution},
        {"key-moves", Numbers<1>, &S::OnKeyMoves},
        {"key-solution", Nothing, &S::OnKeySolution},
        {"play-solved", Nothing, &S::OnPlaySolved},
        {"play-free", Numbers<1>, &S::OnPlayFree},
        {"tool", ToolName, &S::OnTool},
        {"answer", Answer, &S::OnAnswer},
        {"state", Nothing, &S::OnState},
        {"expect", Comparison, &S::OnExpect},
    };
    for (const Command& command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

int ScriptRunner::Run(std::istream& script, const std::string& name) {
    std::vector<Line> lines;
    std::string text;
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the script.
    for (int number = 1; std::getline(script, text); ++number) {
        // The cut is made at the first hash wherever it stands, even inside a word, so no argument
        // can contain one.
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        Line line;
        std::string error;
        if (!Parse(text, number, line, error)) {
            err_ << name << ":" << number << ": cannot read \"" << text << "\": " << error << "\n";
            return kUnreadable;
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    int status = kOk;
    for (const Line& line : lines) {
        std::string error;
        if (!Execute(line, error)) {
            err_ << name << ":" << line.number << ": " << line.text << ": " << error << "\n";
            status = kFailed;
        }
    }
    return status;
}

bool ScriptRunner::Parse(const std::string& text, int number, Line& line,
                         std::string& error) const {
    line.number = number;
    line.text = text;
    // Takes off the space left before a cut comment, and the carriage return of a CRLF script. The
    // cast is needed because isspace is undefined for negative char values.
    while (!line.text.empty() && std::isspace(static_cast<unsigned char>(line.text.back())))
        line.text.pop_back();
    line.words = script::Words(text);
    // A blank line is a success with no words. Run drops it, which is why Execute may read
    // words[0] unchecked.
    if (line.words.empty()) return true;
    const Command* command = FindCommand(line.words[0]);
    if (command == nullptr) {
        error = "no command " + line.words[0];
        return false;
    }
    return command->takes(line.words, error);
}

bool ScriptRunner::Execute(const Line& line, std::string& error) {
    const Command* command = FindCommand(line.words[0]);
    if (command == nullptr) {
        error = "no command " + line.words[0];
        return false;
    }
    return (this->*command->run)(line, error);
}
