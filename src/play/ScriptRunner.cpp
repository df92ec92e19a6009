#include "play/ScriptRunner.h"

#include "menu/LevelPanel.h"
#include "menu/LevelPrompt.h"
#include "menu/LevelSelectionButton.h"
#include "menu/MenuManager.h"
#include "menu/ParallaxScrolling.h"
#include "menu/ResumeOffer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/SceneChange.h"
#include "base/Random.h"
#include "board/ExactSolver.h"
#include "board/PuzzleOperations.h"
#include "data/X.h"
#include "engine/BlurEffect.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputBridge.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Physics.h"
#include "engine/PlatformEvent.h"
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
#include "play/GameManager.h"
#include "play/GameOptions.h"
#include "play/NoMovesPanel.h"
#include "play/PausePanel.h"
#include "play/PuzzleTileView.h"
#include "play/SavedLevel.h"
#include "play/ScriptLevelState.h"
#include "results/WonPanel.h"
#include "tutorials/TutorialMenu.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

constexpr int kLoadingScene = 0, kMenuScene = 1, kGameScene = 2;
constexpr float kSceneSeconds = 10;
// A removed pair's whole course: its flight to the last-move box and its score.
constexpr float kPairSeconds = 1.4f;
// How long a tap waits for a panel or blocker in front of its object to go.
constexpr float kCoverSeconds = 3;

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool SamePlace(const PuzzleTile& a, const PuzzleTile& b) {
    return a.row == b.row && a.column == b.column && a.layer == b.layer;
}

bool ParseNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(const std::string& text, std::int64_t& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string NumberText(double n) {
    if (n == std::floor(n) && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", n);
    return buffer;
}

std::optional<engine::KeyCode> KeyByName(const std::string& name) {
    using engine::KeyCode;
    const std::string n = Lower(name);
    static const std::pair<const char*, KeyCode> kNamed[] = {
        {"escape", KeyCode::Escape},       {"esc", KeyCode::Escape},
        {"back", KeyCode::Escape},         {"enter", KeyCode::Return},
        {"return", KeyCode::Return},       {"space", KeyCode::Space},
        {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
        {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},      {"right", KeyCode::RightArrow},
        {"plus", KeyCode::Plus},           {"minus", KeyCode::Minus},
        {"ctrl", KeyCode::LeftControl},    {"shift", KeyCode::LeftShift},
        {"alt", KeyCode::LeftAlt},
    };
    for (const auto& [text, code] : kNamed) {
        if (n == text) return code;
    }
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    if (n.size() >= 2 && n[0] == 'f') {
        std::int64_t f = 0;
        if (ParseInt(n.substr(1), f) && f >= 1 && f <= 12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (f - 1));
    }
    return std::nullopt;
}

// A key with its modifiers, as "escape", "a", "F11" or "ctrl+z": the platform's key event.
bool ParseKey(const std::string& name, engine::KeyEvent& event) {
    event = {};
    std::string rest = name;
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos;) {
        const std::string modifier = Lower(rest.substr(0, plus));
        if (modifier == "ctrl")
            event.modifiers.ctrl = true;
        else if (modifier == "shift")
            event.modifiers.shift = true;
        else if (modifier == "alt")
            event.modifiers.alt = true;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    const std::optional<engine::KeyCode> code = KeyByName(rest);
    if (!code) return false;
    event.key = engine::InputBridge::ToKey(*code);
    return event.key != engine::Key::Unknown;
}

ScriptValue Literal(const std::string& text);

// A list written as [a,b,...], its items written as any other value.
ScriptValue ListLiteral(const std::string& text) {
    std::vector<ScriptValue> items;
    const std::string inner = text.substr(1, text.size() - 2);
    std::size_t start = 0;
    while (start < inner.size()) {
        std::size_t comma = inner.find(',', start);
        if (comma == std::string::npos) comma = inner.size();
        std::string item = inner.substr(start, comma - start);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front())))
            item.erase(item.begin());
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back())))
            item.pop_back();
        items.push_back(Literal(item));
        start = comma + 1;
    }
    return ScriptValue::List(std::move(items));
}

// A value written in a script: a number, true/false, null, a list, or text (quotes optional).
ScriptValue Literal(const std::string& text) {
    double n = 0;
    if (ParseNumber(text, n)) return ScriptValue::Number(n);
    if (text == "true" || text == "false") return ScriptValue::Bool(text == "true");
    if (text == "null") return ScriptValue::Null();
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') return ListLiteral(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return ScriptValue::Text(text.substr(1, text.size() - 2));
    return ScriptValue::Text(text);
}

// The tool ids of the game scene by the names scripts use for the stored counts.
int ToolIdByName(const std::string& name) {
    static const char* kNames[] = {"undo", "shuffle", "hint", "dragon", "smoke", "luck"};
    for (int id = 0; id < 6; ++id) {
        if (name == kNames[id]) return id;
    }
    return -1;
}

// The object's path from its root, as tap-object takes it ("HUD/BottomEdge/BottomPanel").
std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

std::string Place(const PuzzleTile& t) {
    return std::to_string(t.row) + "," + std::to_string(t.column) + "," + std::to_string(t.layer);
}

bool Equal(const ScriptValue& a, const ScriptValue& b) {
    return a.Json() == b.Json();
}

// The menu's lesson as a player sees it: on screen or not, its text, and the level whose button
// the ring stands over on the screen (null when it covers none).
ScriptValue MenuLessonState(const MenuManager& menu) {
    using V = ScriptValue;
    const auto* lesson = dynamic_cast<const TutorialMenu*>(menu.tutorial);
    if (lesson == nullptr) return V::Null();
    const bool shown = lesson->circle != nullptr && lesson->circle->activeInHierarchy();
    ScriptValue over = V::Null();
    if (shown && lesson->_camMoving != nullptr && lesson->_camStatic != nullptr) {
        const engine::Vector3 ring =
            lesson->_camStatic->WorldToScreenPoint(lesson->circle->transform()->position());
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
    const float alpha = lesson->sprCircle != nullptr ? lesson->sprCircle->color.a : 0;
    return V::Object(
        {{"active", V::Bool(lesson->tutorialActive())},
         {"shown", V::Bool(shown)},
         {"ring", V::Number(std::round(alpha * 100) / 100)},
         {"over", over},
         {"text", V::Text(lesson->txtPanel != nullptr && shown ? lesson->txtPanel->text : "")}});
}

}  // namespace

// --- values -------------------------------------------------------------------------------------

ScriptValue ScriptValue::Bool(bool b) {
    ScriptValue v;
    v.kind = Kind::Bool;
    v.flag = b;
    return v;
}
ScriptValue ScriptValue::Number(double n) {
    ScriptValue v;
    v.kind = Kind::Number;
    v.number = n;
    return v;
}
ScriptValue ScriptValue::Text(std::string s) {
    ScriptValue v;
    v.kind = Kind::Text;
    v.text = std::move(s);
    return v;
}
ScriptValue ScriptValue::List(std::vector<ScriptValue> list) {
    ScriptValue v;
    v.kind = Kind::List;
    v.items = std::move(list);
    return v;
}
ScriptValue ScriptValue::Object(std::vector<std::pair<std::string, ScriptValue>> list) {
    ScriptValue v;
    v.kind = Kind::Object;
    v.fields = std::move(list);
    return v;
}

const ScriptValue* ScriptValue::Find(const std::string& path) const {
    const ScriptValue* at = this;
    std::size_t start = 0;
    while (at != nullptr && start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        const std::string key =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const ScriptValue* next = nullptr;
        for (const auto& [name, value] : at->fields) {
            if (name == key) next = &value;
        }
        at = next;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}

std::string ScriptValue::Json() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return flag ? "true" : "false";
        case Kind::Number:
            return NumberText(number);
        case Kind::Text:
            return Quoted(text);
        case Kind::List: {
            std::string out = "[";
            for (std::size_t i = 0; i < items.size(); ++i)
                out += (i ? "," : "") + items[i].Json();
            return out + "]";
        }
        case Kind::Object: {
            std::string out = "{";
            for (std::size_t i = 0; i < fields.size(); ++i)
                out += (i ? "," : "") + Quoted(fields[i].first) + ":" + fields[i].second.Json();
            return out + "}";
        }
    }
    return "null";
}

// --- the runner ---------------------------------------------------------------------------------

namespace {

constexpr const char* kToolNames[GameManager::kToolCount] = {"undo",   "shuffle", "hint",
                                                             "dragon", "smoke",   "luck"};

// The dead-end warning as the player sees it, and the switch as shown and as stored.
void AddDeadEndState(const GameManager& gm, std::vector<std::pair<std::string, ScriptValue>>& s) {
    using V = ScriptValue;
    const engine::Label* line = gm.txtDeadEnd;
    const bool shown = line != nullptr && line->gameObject()->activeInHierarchy();
    bool glowing = !gm.deadEndGlows.empty();
    for (const engine::Sprite* glow : gm.deadEndGlows)
        glowing = glowing && glow->gameObject()->activeInHierarchy();
    V stored = V::Null();
    if (X::i != nullptr && X::i->Store().HasKey("deadEndWarning"))
        stored = V::Bool(X::i->Store().GetInt("deadEndWarning") == 1);
    const PausePanel* pause = gm.pause;
    auto text = [](const engine::Label* l) { return l != nullptr ? l->text : std::string(); };
    s.emplace_back(
        "deadEnd",
        V::Object({{"shown", V::Bool(shown)},
                   {"text", V::Text(shown ? line->text : "")},
                   {"glow", V::Bool(glowing)},
                   {"pending", V::Bool(gm.deadEndPending())},
                   {"frames", V::Number(gm.deadEndAnswerFrames())},
                   {"switch", V::Text(pause != nullptr ? text(pause->txtDeadEndSwitch) : "")},
                   {"stored", stored}}));
    s.emplace_back("deal", V::Text(pause != nullptr ? text(pause->txtDeal) : ""));
}

// The panels, pointers, tools, time bar and texts of the game's flow, as a script checks them.
void AddFlowState(const GameManager& gm, std::vector<std::pair<std::string, ScriptValue>>& s) {
    using V = ScriptValue;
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
    for (int id = 0; id < GameManager::kToolCount; ++id) {
        const ToolButtonSprite* b = gm.ToolButton(id);
        if (b == nullptr) continue;
        if (b->active) usable.push_back(V::Text(kToolNames[id]));
        if (b->arrowShown()) arrows.push_back(V::Text(kToolNames[id]));
    }
    s.emplace_back("usable", V::List(std::move(usable)));
    s.emplace_back("arrows", V::List(std::move(arrows)));
    if (const ProgressBarSprite* bar = gm.progTime) {
        std::vector<V> coins;
        const std::pair<const char*, bool> alive[] = {
            {"gold", bar->goldAlive}, {"silver", bar->silverAlive}, {"bronze", bar->bronzeAlive}};
        for (const auto& [name, on] : alive) {
            if (on) coins.push_back(V::Text(name));
        }
        s.emplace_back("barCoins", V::List(std::move(coins)));
        const double fill = bar->sprProgress != nullptr ? bar->sprProgress->dimensions.x : 0;
        s.emplace_back("barFill", V::Number(std::round(fill * 10) / 10));
    }
    s.emplace_back("message", V::Text(gm.txtPopup != nullptr ? gm.txtPopup->text : ""));
    if (gm.pause != nullptr) {
        s.emplace_back("goal",
                       V::Text(gm.pause->txtGoal != nullptr ? gm.pause->txtGoal->text : ""));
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

}  // namespace

struct ScriptRunner::Line {
    int number = 0;
    std::string text;
    std::vector<std::string> words;
};

ScriptRunner::ScriptRunner(engine::SceneHarness& harness, GameOptions& options, Host host,
                           std::ostream& out, std::ostream& err)
    : harness_(harness), options_(options), host_(std::move(host)), out_(out), err_(err) {
    // A scripted run sees the dead-end solver's answer at the same frame every time.
    options_.awaitSolver = true;
    subscription_ = harness_.world().scenes().SubscribeActiveSceneChanged([this](int, int) {
        ++sceneChanges_;
        // Every scene brings its own deal. A new manager may be built where the last one
        // was freed, so its address alone would pass for the old, already played board.
        playing_ = nullptr;
    });
    // Each write of the level's state is printed around the write, so that a run killed at any
    // moment tells what the store can hold: the last "kept" state, or the "keeping" one after it.
    options_.levelStateKept = [this](const GameManager& gm, bool written) {
        out_ << (written ? "kept " : "keeping ") << LevelStateValue(gm).Json() << "\n";
        out_.flush();
    };
}

ScriptRunner::~ScriptRunner() {
    options_.levelStateKept = nullptr;
    harness_.world().scenes().UnsubscribeActiveSceneChanged(subscription_);
}

int ScriptRunner::Run(std::istream& script, const std::string& name) {
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(script, text); ++number) {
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
    while (!line.text.empty() && std::isspace(static_cast<unsigned char>(line.text.back())))
        line.text.pop_back();
    line.words = Words(text);
    if (line.words.empty()) return true;
    const std::string& c = line.words[0];
    const std::size_t args = line.words.size() - 1;
    auto numbers = [&](std::size_t count) {
        if (args != count) {
            error = c + " takes " + std::to_string(count) + " number" + (count == 1 ? "" : "s");
            return false;
        }
        for (std::size_t i = 1; i <= count; ++i) {
            double n = 0;
            if (!ParseNumber(line.words[i], n)) {
                error = "not a number: " + line.words[i];
                return false;
            }
        }
        return true;
    };
    if (c == "seed" || c == "level" || c == "wait" || c == "pinch" || c == "wheel" ||
        c == "play-moves" || c == "tap-move" || c == "play-free" || c == "key-moves")
        return numbers(1);
    if (c == "tap") return numbers(3);
    if (c == "drag") return numbers(2);
    if (c == "wait-ready" || c == "wait-solver" || c == "play-solution" || c == "state" ||
        c == "reload-tools" || c == "reload" || c == "start" || c == "play-solved" ||
        c == "level-state" || c == "key-solution") {
        if (args == 0) return true;
        error = c + " takes nothing";
        return false;
    }
    if (c == "set") {
        if (args == 2) return true;
        error = "set takes a key and a value";
        return false;
    }
    if (c == "tool") {
        if (args == 1 && ToolIdByName(line.words[1]) >= 0) return true;
        error = "tool takes one of undo shuffle hint dragon smoke luck";
        return false;
    }
    if (c == "answer") {
        if (args == 1 &&
            (line.words[1] == "yes" || line.words[1] == "no" || line.words[1] == "cancel"))
            return true;
        error = "answer takes yes, no or cancel";
        return false;
    }
    if (c == "hold") {
        double n = 0;
        if (args == 2 && ParseNumber(line.words[2], n)) return true;
        error = "hold takes a name and seconds";
        return false;
    }
    if (c == "tap-object" || c == "right-click" || c == "screenshot" || c == "tap-face") {
        if (args == 1) return true;
        error = c + " takes one name";
        return false;
    }
    if (c == "app") {
        static const char* kEvents[] = {"lose-focus", "gain-focus", "pause", "resume"};
        for (const char* event : kEvents) {
            if (args == 1 && line.words[1] == event) return true;
        }
        error = "app takes lose-focus, gain-focus, pause or resume";
        return false;
    }
    if (c == "key") {
        if (args != 1) {
            error = "key takes one name";
            return false;
        }
        engine::KeyEvent key;
        if (ParseKey(line.words[1], key)) return true;
        error = "no key named " + line.words[1];
        return false;
    }
    if (c == "expect") {
        static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "has", "lacks"};
        if (args < 3) {
            error = "expect takes a key, an operator and a value";
            return false;
        }
        for (const char* op : kOps) {
            if (line.words[2] == op) return true;
        }
        error = "no operator " + line.words[2] + " (== != < <= > >= has lacks)";
        return false;
    }
    error = "no command " + c;
    return false;
}

GameManager* ScriptRunner::Manager() const {
    if (harness_.world().scenes().activeSceneIndex() != kGameScene) return nullptr;
    return harness_.Get<GameManager>("Managers");
}

bool ScriptRunner::Boot(std::string& error) {
    if (booted_) return true;
    booted_ = true;
    harness_.LoadScene(kLoadingScene);
    const bool ready = harness_.StepUntil(
        [this] {
            const int scene = harness_.world().scenes().activeSceneIndex();
            return X::i != nullptr && (scene == kMenuScene || scene == kGameScene);
        },
        kSceneSeconds);
    if (!ready) {
        error = "the loading scene never opened the menu";
        return false;
    }
    // The menu takes taps once its build has laid out the level sets.
    const bool built = harness_.StepUntil(
        [this] {
            const MenuManager* menu = harness_.Get<MenuManager>("Managers");
            return menu == nullptr || menu->fullscreenBlocker == nullptr ||
                   !menu->fullscreenBlocker->activeSelf();
        },
        kSceneSeconds);
    if (!built) error = "the menu's build never ended";
    return built;
}

bool ScriptRunner::OpenLevel(std::int32_t level, std::string& error) {
    if (!Boot(error)) return false;
    GameManager::selectedLevel = level;
    if (SceneChange::i != nullptr && !SceneChange::i->changing())
        SceneChange::i->ChangeScene(kGameScene);
    else
        harness_.LoadScene(kGameScene);
    // A fresh game scene, with the change behind it finished.
    const int before = sceneChanges_;
    const bool opened = harness_.StepUntil(
        [this, before] {
            return sceneChanges_ > before && Manager() != nullptr &&
                   (SceneChange::i == nullptr || !SceneChange::i->changing());
        },
        kSceneSeconds);
    if (!opened) error = "the game scene never opened";
    return opened;
}

bool ScriptRunner::Set(const std::string& key, const std::string& value, std::string& error) {
    if (!Boot(error)) return false;
    X& x = *X::i;
    if (key == "lessons") {
        if (value != "done" && value != "new" && value != "game-done") {
            error = "lessons takes done, new or game-done";
            return false;
        }
        // game-done: the game's lessons are over, the menu's still to come.
        const bool done = value == "done";
        for (bool* flag : {&x.firstTutorialMenu, &x.secondTutorialMenu, &x.thirdTutorialMenu})
            *flag = done;
        for (bool* flag : {&x.firstTutorial, &x.secondTutorial, &x.thirdTutorial, &x.fourthTutorial,
                           &x.fifthTutorial, &x.sixthTutorial, &x.seventhTutorial})
            *flag = done || value == "game-done";
        x.SaveTutorial();
        return true;
    }
    if (key == "resume") {
        // The next level opened continues the level kept in the store, as the menu's offer
        // asks for.
        if (value != "on") {
            error = "resume takes on";
            return false;
        }
        GameManager::resumeSavedLevel = true;
        return true;
    }
    if (key == "rate-us") {
        if (value != "on" && value != "off") {
            error = "rate-us takes on or off";
            return false;
        }
        // As on a phone with a store, where the prompt is due this session.
        x.storeAvailable = value == "on";
        x.showRateUs = value == "on";
        return true;
    }
    if (key == "theme") {
        if (value != "classic" && value != "lacquer") {
            error = "theme takes classic or lacquer";
            return false;
        }
        x.classicTileset = value == "classic";
        x.SaveMinimal();
        return true;
    }
    if (key == "sounds" || key == "music") {
        const std::string v = Lower(value);
        if (v != "on" && v != "off" && v != "1" && v != "0") {
            error = key + " takes on or off";
            return false;
        }
        (key == "sounds" ? x.sounds : x.music) = v == "on" || v == "1";
        x.SaveMinimal();
        return true;
    }
    const std::pair<const char*, std::int32_t*> counts[] = {
        {"coins", &x.coins},    {"undo", &x.undoCount},     {"shuffle", &x.shuffleCount},
        {"hint", &x.hintCount}, {"dragon", &x.dragonCount}, {"smoke", &x.smokeCount},
        {"luck", &x.luckCount}};
    for (const auto& [name, field] : counts) {
        if (key != name) continue;
        std::int64_t n = 0;
        if (!ParseInt(value, n) || n < 0 || n > INT32_MAX) {
            error = key + " takes a count from 0";
            return false;
        }
        *field = static_cast<std::int32_t>(n);
        x.SaveTools();
        return true;
    }
    error = "no stored value named " + key;
    return false;
}

const engine::GameObject* ScriptRunner::CoverOf(const engine::GameObject& object) const {
    const engine::Camera* camera = harness_.CameraFor(object);
    const auto at = harness_.ScreenPointOf(object);
    if (camera == nullptr || !at) return nullptr;
    const auto hit = engine::Physics::Raycast(harness_.world(), camera->ScreenPointToRay(*at));
    if (!hit) return nullptr;
    // The object's own parts (a button's picture, its caption) are the object.
    for (const engine::Transform* t = hit->transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject() == &object) return nullptr;
    }
    return hit->gameObject();
}

bool ScriptRunner::TapTile(std::int32_t row, std::int32_t column, std::int32_t layer,
                           std::string& error) {
    GameManager* gm = Manager();
    PuzzleTileView* tile = gm != nullptr ? gm->TileAt(row, column, layer) : nullptr;
    if (tile == nullptr) {
        error = "no tile at row " + std::to_string(row) + ", column " + std::to_string(column) +
                ", layer " + std::to_string(layer) + " on the board";
        return false;
    }
    // A finger aims at a tile that has come to rest: tiles still fly in after the board takes
    // taps (the last one placed lands first).
    harness_.StepUntil(
        [tile] { return tile->transform()->localPosition() == tile->placementPosition; }, 3);
    // A tile behind a panel takes no tap: the panel's collider meets the finger first. A finger
    // waits a little for a message to go; a tile that stays covered is said to be, since the
    // game itself stays silent about a tap that lands on a panel.
    harness_.StepUntil([this, tile] { return CoverOf(*tile->gameObject()) == nullptr; },
                       kCoverSeconds);
    if (const engine::GameObject* cover = CoverOf(*tile->gameObject())) {
        error = "the tile at row " + std::to_string(row) + ", column " + std::to_string(column) +
                ", layer " + std::to_string(layer) + " is covered by " + ObjectPath(*cover);
        return false;
    }
    if (!harness_.Tap(tile->gameObject())) {
        error = "the tile is not on screen";
        return false;
    }
    return true;
}

namespace {

// The arrow key whose press starts the shortest walk of the focus to `target`, as the board's
// own focus rule steps; nothing when no walk leads there.
std::optional<std::string> ArrowTowards(const GameManager& gm, const PuzzleTileView* target) {
    const std::vector<PuzzleTileView*> tiles = gm.FocusableTiles();
    std::vector<engine::Vector2> points;
    for (const PuzzleTileView* t : tiles)
        points.push_back(gm.FocusPoint(*t).value_or(engine::Vector2{}));
    const auto at = [&tiles](const PuzzleTileView* t) {
        return static_cast<std::size_t>(std::find(tiles.begin(), tiles.end(), t) - tiles.begin());
    };
    const std::size_t from = at(gm.FocusedTile()), to = at(target);
    if (from >= tiles.size() || to >= tiles.size()) return std::nullopt;
    static const std::pair<FocusDirection, const char*> kArrows[] = {
        {FocusDirection::Left, "left"},
        {FocusDirection::Right, "right"},
        {FocusDirection::Up, "up"},
        {FocusDirection::Down, "down"}};
    // Breadth first from the focus; each tile remembers the first key of the walk to it.
    std::vector<const char*> firstKey(tiles.size(), nullptr);
    std::vector<bool> seen(tiles.size(), false);
    std::vector<std::size_t> queue{from};
    seen[from] = true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t i = queue[head];
        for (const auto& [direction, name] : kArrows) {
            const std::optional<std::size_t> next = NextInDirection(points, points[i], direction);
            if (!next || seen[*next]) continue;
            seen[*next] = true;
            firstKey[*next] = i == from ? name : firstKey[i];
            if (*next == to) return std::string(firstKey[*next]);
            queue.push_back(*next);
        }
    }
    return std::nullopt;
}

}  // namespace

bool ScriptRunner::KeyTapTile(std::int32_t row, std::int32_t column, std::int32_t layer,
                              bool pairing, std::string& error) {
    GameManager* gm = Manager();
    PuzzleTileView* tile = gm != nullptr ? gm->TileAt(row, column, layer) : nullptr;
    const std::string place = "row " + std::to_string(row) + ", column " + std::to_string(column) +
                              ", layer " + std::to_string(layer);
    if (tile == nullptr) {
        error = "no tile at " + place + " on the board";
        return false;
    }
    harness_.StepUntil(
        [tile] { return tile->transform()->localPosition() == tile->placementPosition; }, 3);
    // The first key only shows the focus.
    if (gm->FocusedTile() == nullptr && !Key("right", error)) return false;
    constexpr int kMaxPresses = 200;
    for (int presses = 0; gm->FocusedTile() != tile; ++presses) {
        std::optional<std::string> key =
            pairing ? std::optional<std::string>("tab") : ArrowTowards(*gm, tile);
        if (!key || presses >= kMaxPresses) {
            error = "the focus cannot be brought to the tile at " + place +
                    (pairing ? " with Tab" : " with the arrow keys");
            return false;
        }
        if (!Key(*key, error)) return false;
    }
    return Key("enter", error);
}

bool ScriptRunner::PlayMoves(std::optional<int> count, bool byKeys, std::string& error) {
    GameManager* gm = Manager();
    if (gm == nullptr || !gm->dealtSolution) {
        error = "no dealt board to play";
        return false;
    }
    if (playing_ != gm) {
        playing_ = gm;
        nextMove_ = 0;
    }
    return PlayOrder(gm, *gm->dealtSolution, nextMove_, count, byKeys, error);
}

bool ScriptRunner::PlaySolved(std::string& error) {
    GameManager* gm = Manager();
    if (gm == nullptr) {
        error = "no board to play";
        return false;
    }
    if (!harness_.StepUntil([gm] { return gm->AcceptsTaps() && !gm->PAIR_MOVING; },
                            kReadySeconds)) {
        error = "the board never took taps";
        return false;
    }
    SolveLimits limits;
    limits.maxNodes = 2'000'000;
    const SolveResult solved = ExactSolver::Solve(gm->currentLevel, limits);
    if (solved.verdict != SolveVerdict::Solvable) {
        error = solved.verdict == SolveVerdict::Unsolvable
                    ? "the board as it stands cannot be won"
                    : "no winning order found for the board as it stands";
        return false;
    }
    std::size_t next = 0;
    return PlayOrder(gm, solved.order, next, std::nullopt, false, error);
}

bool ScriptRunner::PlayOrder(GameManager* gm, const Solution& order, std::size_t& next,
                             std::optional<int> count, bool byKeys, std::string& error) {
    // A find level is won with its last find tile, before the order's pairs are through.
    auto ended = [gm] { return gm->FULL_INIT && !gm->GAME_RUNNING && !gm->CAN_ZOOM; };
    if (next >= order.size() && !ended()) {
        error = "the removal order is played through, yet the board is still in play";
        return false;
    }
    for (int played = 0; next < order.size() && (!count || played < *count); ++played) {
        if (!harness_.StepUntil([gm, &ended] { return gm->AcceptsTaps() || ended(); },
                                kReadySeconds)) {
            error = "the board never took taps again after " + std::to_string(next) +
                    " tiles of the order" +
                    (gm->noMoves != nullptr && gm->noMoves->onScreen() ? " (no moves left)" : "");
            return false;
        }
        if (ended()) break;
        const PuzzleTile& a = order[next];
        const bool single = a.type == TileType::FIND;
        if (!single && next + 1 >= order.size()) {
            error = "the removal order ends in half a pair";
            return false;
        }
        auto take = [&](const PuzzleTile& t, bool pairing) {
            return byKeys ? KeyTapTile(t.row, t.column, t.layer, pairing, error)
                          : TapTile(t.row, t.column, t.layer, error);
        };
        if (!take(a, false)) return false;
        if (!single && !take(order[next + 1], true)) return false;
        // A taken move locks the board or leaves nothing selected; a tap that met another tile
        // leaves a selection, and the rest of the order would fail in silence.
        if (gm->previousHitTile != nullptr && !gm->PAIR_MOVING && !gm->INPUT_LOCK) {
            error = "the board did not take move " + std::to_string(next) +
                    " of the order (tile at row " + std::to_string(a.row) + ", column " +
                    std::to_string(a.column) + ", layer " + std::to_string(a.layer) + ")";
            return false;
        }
        next += single ? 1 : 2;
    }
    return true;
}

bool ScriptRunner::PlayFree(int count, std::string& error) {
    GameManager* gm = Manager();
    if (gm == nullptr) {
        error = "no board to play";
        return false;
    }
    // The pair the board offers now, as its own completion check finds it.
    auto nextPair = [gm](std::optional<Solution>& next) {
        next.reset();
        return PuzzleOperations::CheckIfSolvableSimple(gm->currentLevel, next) && next &&
               next->size() >= 2;
    };
    for (int played = 0; played < count; ++played) {
        std::optional<Solution> next;
        if (!nextPair(next)) break;
        // Won: the clock has stopped for good and the board no longer zooms. The smoke bomb
        // stops the clock too, but only while it winds it back.
        auto ended = [gm] { return gm->FULL_INIT && !gm->GAME_RUNNING && !gm->CAN_ZOOM; };
        if (!harness_.StepUntil(
                [gm, &ended] { return (gm->AcceptsTaps() && !gm->PAIR_MOVING) || ended(); },
                kReadySeconds)) {
            error = "the board never took taps again after " + std::to_string(played) + " pairs";
            return false;
        }
        if (ended()) break;
        // Looked for again once the last removal has settled: an unlocking pair stays on the
        // board model for seconds after its tiles have left the board.
        if (!nextPair(next)) break;
        PuzzleTile a = (*next)[0], b = (*next)[1];
        // A tile left selected by an earlier line that stopped half way would take a tap on it
        // as a deselection: one of the pair needs only the other tap, any other is tapped off.
        const PuzzleTileView* held = gm->previousHitTile;
        if (held != nullptr && SamePlace(held->tileData, b)) std::swap(a, b);
        const bool aHeld = held != nullptr && SamePlace(held->tileData, a);
        if (held != nullptr && !aHeld) {
            const PuzzleTile& h = held->tileData;
            if (!TapTile(h.row, h.column, h.layer, error)) return false;
        }
        if (!aHeld && !TapTile(a.row, a.column, a.layer, error)) return false;
        if (!TapTile(b.row, b.column, b.layer, error)) return false;
        // A player who looks for the next pair lets this one land and score first.
        harness_.StepSeconds(kPairSeconds);
    }
    return true;
}

bool ScriptRunner::Key(const std::string& name, std::string& error) {
    engine::KeyEvent press;
    if (!ParseKey(name, press)) {
        error = "no key named " + name;
        return false;
    }
    harness_.Deliver(press);
    engine::KeyEvent release = press;
    release.down = false;
    harness_.Deliver(release);
    return true;
}

bool ScriptRunner::Expect(const Line& line, std::string& error) {
    const std::string& key = line.words[1];
    const std::string& op = line.words[2];
    std::string written;
    for (std::size_t i = 3; i < line.words.size(); ++i)
        written += (i > 3 ? " " : "") + line.words[i];
    const ScriptValue state = State();
    // "@key" stands for another value of the state.
    const ScriptValue* other =
        written.size() > 1 && written[0] == '@' ? state.Find(written.substr(1)) : nullptr;
    const ScriptValue expected = other != nullptr ? *other : Literal(written);
    const ScriptValue* actual = state.Find(key);
    bool holds = false;
    if (actual != nullptr) {
        if (op == "==") holds = Equal(*actual, expected);
        if (op == "!=") holds = !Equal(*actual, expected);
        if (op == "has" || op == "lacks") {
            if (actual->kind == ScriptValue::Kind::List) {
                for (const ScriptValue& item : actual->items)
                    holds = holds || Equal(item, expected);
            } else if (actual->kind == ScriptValue::Kind::Text) {
                holds = actual->text.find(expected.kind == ScriptValue::Kind::Text
                                              ? expected.text
                                              : expected.Json()) != std::string::npos;
            }
        }
        if (op == "lacks") holds = !holds;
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
    error = "expected " + key + " " + op + " " + expected.Json() + ", actual " +
            (actual != nullptr ? actual->Json() : std::string("(no such key)"));
    return false;
}

bool ScriptRunner::Execute(const Line& line, std::string& error) {
    const std::vector<std::string>& w = line.words;
    const std::string& c = w[0];
    auto number = [&w](std::size_t i) {
        double n = 0;
        ParseNumber(w[i], n);
        return n;
    };
    auto whole = [&](std::size_t i) { return static_cast<std::int32_t>(std::lround(number(i))); };
    if (c == "seed") {
        const double s = number(1);
        if (s < 0 || s > 4294967295.0 || s != std::floor(s)) {
            error = "a seed is a whole number from 0 to 4294967295";
            return false;
        }
        const auto seed = static_cast<std::uint32_t>(s);
        options_.nextSeed = seed;
        PuzzleOperations::SeedRandom(seed);
        engine::Random::Seed(seed);
        return true;
    }
    if (c == "level") return OpenLevel(whole(1), error);
    if (c == "set") return Set(w[1], w[2], error);
    if (c == "wait") {
        harness_.StepSeconds(static_cast<float>(number(1)));
        return true;
    }
    if (c == "wait-solver") {
        // The answer lands at the next frame step, as it would in play.
        GameManager* gm = Manager();
        if (gm == nullptr) {
            error = "no game scene";
            return false;
        }
        if (!gm->WaitForDeadEndAnswer(kReadySeconds)) {
            error = "the dead-end solver did not answer within 30 s";
            return false;
        }
        harness_.Step();
        return true;
    }
    if (c == "wait-ready") {
        const bool ready = harness_.StepUntil(
            [this] {
                const GameManager* gm = Manager();
                return gm != nullptr && gm->AcceptsTaps();
            },
            kReadySeconds);
        if (!ready) error = "the board did not take taps within 30 s";
        return ready;
    }
    if (c == "tap") return TapTile(whole(1), whole(2), whole(3), error);
    if (c == "tap-face") {
        // The first free tile of that face: any season for S, any flower for F.
        const GameManager* gm = Manager();
        const std::string& face = w[1];
        const bool suit = face == "S" || face == "F";
        for (const PuzzleTileView* t :
             gm != nullptr ? gm->BoardTiles() : std::vector<PuzzleTileView*>{}) {
            const std::string& v = t->tileData.tileValue;
            if (t->selectable && (suit ? v.rfind(face, 0) == 0 : v == face))
                return TapTile(t->tileData.row, t->tileData.column, t->tileData.layer, error);
        }
        error = "no free tile of face " + face + " on the board";
        return false;
    }
    if (c == "tap-move") {
        const GameManager* gm = Manager();
        const auto k = static_cast<std::size_t>(std::max(0, whole(1)));
        if (gm == nullptr || !gm->currentSolution || k >= gm->currentSolution->size()) {
            error = "the current move has no tile " + std::to_string(k);
            return false;
        }
        const PuzzleTile t = (*gm->currentSolution)[k];
        return TapTile(t.row, t.column, t.layer, error);
    }
    if (c == "tap-object") {
        // A panel or blocker in front takes the tap and the object never hears of it: a finger
        // waits a little for a button still behind a moving panel's blocker. One that stays
        // covered is tapped all the same (a script may show that the cover holds).
        // Found again in every frame: the wait may outlive the object.
        harness_.StepUntil(
            [this, &w] {
                const engine::GameObject* object = harness_.Find(w[1]);
                return object == nullptr || CoverOf(*object) == nullptr;
            },
            kCoverSeconds);
        if (harness_.Tap(w[1])) return true;
        error = harness_.Find(w[1]) == nullptr ? "no object " + w[1] : w[1] + " is not on screen";
        return false;
    }
    if (c == "right-click" || c == "hold") {
        const engine::GameObject* object = harness_.Find(w[1]);
        const auto at = object != nullptr ? harness_.ScreenPointOf(*object) : std::nullopt;
        if (!at) {
            error = object == nullptr ? "no object " + w[1] : w[1] + " is not on screen";
            return false;
        }
        const int button = c == "hold" ? 0 : 1;
        harness_.Deliver(harness_.PointerDown(*at, button));
        if (c == "hold") harness_.StepSeconds(static_cast<float>(number(2)));
        harness_.Deliver(harness_.PointerUp(*at, button));
        return true;
    }
    if (c == "key") return Key(w[1], error);
    if (c == "app") {
        if (w[1] == "lose-focus") harness_.LoseFocus();
        if (w[1] == "gain-focus") harness_.GainFocus();
        if (w[1] == "pause") harness_.Pause();
        if (w[1] == "resume") harness_.Resume();
        return true;
    }
    if (c == "reload-tools") {
        if (!Boot(error)) return false;
        X::i->LoadTools();
        return true;
    }
    if (c == "start") return Boot(error);
    if (c == "reload") {
        // What a later run of the game would find: the counts, the flags and the record.
        if (!Boot(error)) return false;
        X::i->LoadTools();
        X::i->LoadTutorial();
        X::i->LoadRateUs();
        X::i->LoadFull();
        return true;
    }
    if (c == "tool") {
        GameManager* gm = Manager();
        if (gm == nullptr) {
            error = "no game scene";
            return false;
        }
        const int id = ToolIdByName(w[1]);
        // Every tool ignores a press while the tools are locked (an armed dragon, an open
        // question, a running rewind): say so rather than let the next command fail for it.
        if (gm->UI_LOCK) {
            error = "the " + w[1] + " button does nothing while the tools are locked (UI_LOCK)";
            return false;
        }
        if (gm->PressTool(id)) return true;
        error = "the " + w[1] + " button cannot be pressed now (count " +
                std::to_string(gm->ToolCount(id)) + ")";
        return false;
    }
    if (c == "answer") {
        GameManager* gm = Manager();
        if (gm == nullptr) {
            error = "no game scene";
            return false;
        }
        const bool up = gm->bottomPanel != nullptr && gm->bottomPanel->visible;
        engine::GameObject* button = w[1] == "yes"  ? gm->btnPopupYes
                                     : w[1] == "no" ? gm->btnPopupNo
                                                    : gm->btnPopupCancel;
        if (!up || button == nullptr || !button->activeSelf()) {
            error = "the bottom panel shows no " + w[1] + " button";
            return false;
        }
        if (w[1] == "yes")
            gm->ShuffleConfirmed();
        else if (w[1] == "no")
            gm->ShuffleDenied();
        else
            gm->DragonCancelled();
        return true;
    }
    const engine::Vector2 centre{static_cast<float>(harness_.screen().width()) / 2,
                                 static_cast<float>(harness_.screen().height()) / 2};
    if (c == "drag") {
        const engine::Vector2 d{static_cast<float>(number(1)), static_cast<float>(number(2))};
        harness_.Drag(centre, centre + d, 10);
        return true;
    }
    if (c == "pinch") {
        const auto d = static_cast<float>(number(1));
        const float from = std::max(40.0f, 200 - std::min(d, 0.0f));
        harness_.Pinch(centre, from, from + d, 10);
        return true;
    }
    if (c == "wheel") {
        harness_.Scroll({0, static_cast<float>(number(1))});
        return true;
    }
    if (c == "play-moves") return PlayMoves(whole(1), false, error);
    if (c == "play-solution") return PlayMoves(std::nullopt, false, error);
    if (c == "key-moves") return PlayMoves(whole(1), true, error);
    if (c == "key-solution") return PlayMoves(std::nullopt, true, error);
    if (c == "play-solved") return PlaySolved(error);
    if (c == "play-free") return PlayFree(whole(1), error);
    if (c == "level-state") {
        const GameManager* gm = Manager();
        if (gm == nullptr) {
            error = "no level is open";
            return false;
        }
        out_ << "level-state " << LevelStateValue(*gm).Json() << "\n";
        out_.flush();
        return true;
    }
    if (c == "state") {
        out_ << State().Json() << "\n";
        out_.flush();
        return true;
    }
    if (c == "expect") return Expect(line, error);
    if (c == "screenshot") {
        if (!host_.screenshot) {
            error = "screenshots need a window (run without --headless)";
            return false;
        }
        return host_.screenshot(w[1], error);
    }
    error = "no command " + c;
    return false;
}

namespace {

std::string LabelText(const engine::Label* label) {
    return label != nullptr ? label->text : "";
}

// What the level-complete panel shows and paid: null until the panel has the result.
ScriptValue WonState(const WonPanel* panel) {
    using V = ScriptValue;
    if (panel == nullptr || !panel->result) return V::Null();
    const bool rateUsShown =
        panel->rateUsPanel != nullptr && panel->rateUsPanel->transform()->localPosition().y == 0;
    int lit = 0;
    for (const engine::GameObject* star : panel->rateUsVisibleStars)
        lit += star != nullptr && star->activeSelf() ? 1 : 0;
    const bool awards = panel->awardsReceived != nullptr && panel->awardsReceived->activeSelf();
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

}  // namespace

ScriptValue ScriptRunner::State() const {
    using V = ScriptValue;
    std::vector<std::pair<std::string, V>> s;
    s.emplace_back("scene", V::Number(harness_.world().scenes().activeSceneIndex()));
    s.emplace_back("level", V::Number(GameManager::selectedLevel));
    const GameManager* gm = Manager();
    if (gm != nullptr) {
        s.emplace_back("score", V::Number(gm->Score()));
        s.emplace_back("remaining", V::Number(gm->RemainingTiles()));
        s.emplace_back("clock", V::Text(gm->txtTime != nullptr ? gm->txtTime->text : ""));
        s.emplace_back("elapsed", V::Number(std::round(gm->timeFromStart * 1000) / 1000));
        s.emplace_back("gold", V::Number(gm->currentLevel.goldTime));
        s.emplace_back("silver", V::Number(gm->currentLevel.silverTime));
        s.emplace_back("bronze", V::Number(gm->currentLevel.bronzeTime));
        if (const PuzzleTileView* t = gm->previousHitTile) {
            s.emplace_back("selected", V::Text(std::to_string(t->tileData.row) + "," +
                                               std::to_string(t->tileData.column) + "," +
                                               std::to_string(t->tileData.layer)));
        } else {
            s.emplace_back("selected", V::Null());
        }
        // The keyboard focus and the tile a mouse hovers over ("row,column,layer" or null).
        const auto placeOrNull = [](const PuzzleTileView* t) {
            return t != nullptr ? V::Text(Place(t->tileData)) : V::Null();
        };
        s.emplace_back("focus", placeOrNull(gm->FocusedTile()));
        const engine::GameObject* panelFocus = gm->PanelFocus();
        s.emplace_back("panelFocus",
                       panelFocus != nullptr ? V::Text(panelFocus->name()) : V::Null());
        s.emplace_back("hovered", placeOrNull(gm->HoveredTile()));
        std::vector<V> flags;
        const std::pair<const char*, bool> named[] = {
            {"INPUT_LOCK", gm->INPUT_LOCK},
            {"UI_LOCK", gm->UI_LOCK},
            {"FULL_INIT", gm->FULL_INIT},
            {"GAME_RUNNING", gm->GAME_RUNNING},
            {"GAME_RESTART", gm->GAME_RESTART},
            {"GAME_TO_MENU", gm->GAME_TO_MENU},
            {"RATE_US_VISIBLE", gm->RATE_US_VISIBLE},
            {"RETURNING_FROM_RATE", gm->RETURNING_FROM_RATE},
            {"CAN_ZOOM", gm->CAN_ZOOM},
            {"PAIR_MOVING", gm->PAIR_MOVING},
            {"TUTORIAL_ACTIVE", gm->TUTORIAL_ACTIVE},
            {"WAITING_FOR_ONE_PAIR", gm->WAITING_FOR_ONE_PAIR},
            {"WAITING_FOR_ONE_TILE", gm->WAITING_FOR_ONE_TILE},
            {"WAITING_FOR_NO_MOVES", gm->WAITING_FOR_NO_MOVES},
            {"LUCK_ACTIVE", gm->LUCK_ACTIVE},
            {"HINT_ACTIVE", gm->HINT_ACTIVE},
            {"UNDO_ACTIVE", gm->UNDO_ACTIVE},
            {"SHUFFLE_ACTIVE", gm->SHUFFLE_ACTIVE},
            {"DRAGON_WAITING", gm->DRAGON_WAITING},
            {"DRAGON_ACTIVE", gm->DRAGON_ACTIVE},
            {"SMOKE_ACTIVE", gm->SMOKE_ACTIVE},
            {"UPDATING_CAMERA", gm->UPDATING_CAMERA},
        };
        for (const auto& [name, set] : named) {
            if (set) flags.push_back(V::Text(name));
        }
        s.emplace_back("flags", V::List(std::move(flags)));
        std::vector<V> hinted;
        double greyed = 0;
        for (const PuzzleTileView* t : gm->BoardTiles()) {
            if (t->HIGHLIGHT) hinted.push_back(V::Text(Place(t->tileData)));
            if (t->GREY) ++greyed;
        }
        auto byText = [](const V& a, const V& b) { return a.text < b.text; };
        std::sort(hinted.begin(), hinted.end(), byText);
        s.emplace_back("hinted", V::List(std::move(hinted)));
        // Tiles on the board by face; seasons count under S, flowers under F.
        std::vector<std::pair<std::string, V>> faces{{"S", V::Number(0)}, {"F", V::Number(0)}};
        for (const PuzzleTileView* t : gm->BoardTiles()) {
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
        s.emplace_back("armed", V::Bool(gm->_dragonBreath));
        if (gm->currentSolution && !gm->currentSolution->empty()) {
            const Solution& move = *gm->currentSolution;
            std::vector<V> places{V::Text(Place(move[0]))};
            if (move.size() > 1) places.push_back(V::Text(Place(move[1])));
            std::sort(places.begin(), places.end(), byText);
            s.emplace_back("move", V::List(std::move(places)));
        } else {
            s.emplace_back("move", V::Null());
        }
        s.emplace_back("popup", V::Text(gm->txtPopup != nullptr ? gm->txtPopup->text : ""));
        s.emplace_back("stuck", V::Bool(gm->noMoves != nullptr && gm->noMoves->onScreen()));
        s.emplace_back("board", V::Number(static_cast<double>(gm->BoardTiles().size())));
        s.emplace_back("undo", V::Number(static_cast<double>(gm->UndoTiles().size())));
        s.emplace_back("seed", gm->dealSeed ? V::Number(*gm->dealSeed) : V::Null());
        // The lesson panel and what the lesson leaves to tap: greyed tiles, and the tiles a tap
        // would take.
        std::int32_t grey = 0, open = 0;
        for (const PuzzleTileView* t : gm->BoardTiles()) {
            grey += t->GREY ? 1 : 0;
            open += t->selectable ? 1 : 0;
        }
        const bool panelShown = gm->tutorialPanel != nullptr && gm->tutorialPanel->visible;
        s.emplace_back("lesson",
                       V::Object({{"shown", V::Bool(panelShown)},
                                  {"text", V::Text(panelShown && gm->txtTutorial != nullptr
                                                       ? gm->txtTutorial->text
                                                       : "")},
                                  {"grey", V::Number(grey)},
                                  {"open", V::Number(open)}}));
        AddFlowState(*gm, s);
        s.emplace_back("won", WonState(gm->gameWon));
    }
    // The level whose state the store keeps, read without touching the store.
    std::optional<SavedLevel> kept;
    if (X::i != nullptr && X::i->Store().HasKey(SavedLevel::kKey))
        kept = SavedLevel::Decode(X::i->Store().GetString(SavedLevel::kKey));
    s.emplace_back("savedLevel", kept ? V::Number(kept->levelID) : V::Null());
    const ResumeOffer* offer = harness_.Get<ResumeOffer>("UI/ResumeOffer");
    s.emplace_back("resumeOffer", offer != nullptr && offer->offeredLevel()
                                      ? V::Number(*offer->offeredLevel())
                                      : V::Null());
    std::vector<V> links;
    for (const std::string& url : harness_.loop().openedUrls())
        links.push_back(V::Text(url));
    s.emplace_back("links", V::List(std::move(links)));
    if (X* x = X::i) {
        s.emplace_back("coins", V::Number(x->coins));
        s.emplace_back("tools", V::Object({{"undo", V::Number(x->undoCount)},
                                           {"shuffle", V::Number(x->shuffleCount)},
                                           {"hint", V::Number(x->hintCount)},
                                           {"dragon", V::Number(x->dragonCount)},
                                           {"smoke", V::Number(x->smokeCount)},
                                           {"luck", V::Number(x->luckCount)}}));
        const Save& save = x->GetSave();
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
        for (std::size_t id = 1; id < save.levels.size(); ++id) {
            medals.push_back(V::Number(save.levels[id].medal));
            if (save.levels[id].medal != 0) held = id;
        }
        medals.resize(held);
        s.emplace_back("medals", V::List(std::move(medals)));
        // The lesson flags as stored ("lessons.game3", "lessons.menu1").
        s.emplace_back("lessons", V::Object({{"game1", V::Bool(x->firstTutorial)},
                                             {"game2", V::Bool(x->secondTutorial)},
                                             {"game3", V::Bool(x->thirdTutorial)},
                                             {"game4", V::Bool(x->fourthTutorial)},
                                             {"game5", V::Bool(x->fifthTutorial)},
                                             {"game6", V::Bool(x->sixthTutorial)},
                                             {"game7", V::Bool(x->seventhTutorial)},
                                             {"menu1", V::Bool(x->firstTutorialMenu)},
                                             {"menu2", V::Bool(x->secondTutorialMenu)},
                                             {"menu3", V::Bool(x->thirdTutorialMenu)}}));
        s.emplace_back("rated", V::Bool(x->rated));
        s.emplace_back("inShop", V::Bool(x->inShop));
    }
    if (const MenuManager* menu = harness_.Get<MenuManager>("Managers")) {
        // The menu: where the map stands, whether the level prompt is up, and each level set
        // ("panels.2.open"): open or closed, its caption, the level its ringed selector marks.
        if (menu->scroll != nullptr)
            s.emplace_back("map",
                           V::Number(std::round(menu->scroll->currentPosition * 1000) / 1000));
        s.emplace_back("prompt",
                       V::Bool(menu->levelPrompt != nullptr && menu->levelPrompt->visible));
        std::vector<std::pair<std::string, ScriptValue>> panels;
        for (std::size_t k = 0; k < menu->levelPanels.size(); ++k) {
            const LevelPanel* panel = menu->levelPanels[k];
            ScriptValue ring = V::Null();
            for (const LevelSelectionButton* b : panel->levels) {
                if (b->selectorObject->activeSelf() && b->selectorRing->activeSelf())
                    ring = V::Number(b->levelID);
            }
            panels.emplace_back(std::to_string(k + 1),
                                V::Object({{"open", V::Bool(!panel->levelOverlay->activeSelf())},
                                           {"caption", V::Text(panel->txtLevelInfo->text)},
                                           {"ring", ring}}));
        }
        s.emplace_back("panels", V::Object(std::move(panels)));
        // The level whose button the keyboard focus is on, or null.
        const MenuDesktopInput* keys = harness_.Get<MenuDesktopInput>("Managers");
        const LevelSelectionButton* focused = keys != nullptr ? keys->focused() : nullptr;
        s.emplace_back("mapFocus", focused != nullptr ? V::Number(focused->levelID) : V::Null());
        s.emplace_back("menuLesson", MenuLessonState(*menu));
    }
    return V::Object(std::move(s));
}
