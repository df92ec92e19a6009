/*
 * Reads the words of a script line into numbers, keys and tool ids, and turns tiles, objects and
 * labels back into text for the driver's messages. The parsers report failure through their return
 * value and leave the wording of the error to the caller. No function keeps state between calls,
 * so they can be used in whatever order a command needs.
 */
#include "play/ScriptSupport.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputBridge.h"
#include "engine/Label.h"
#include "engine/PlatformEvent.h"
#include "play/GameManager.h"

namespace script {

// The header's name and count tables are indexed by the game's tool ids. A tool added to the game
// stops the build here until both tables have been brought in line.
static_assert(kToolCount == GameManager::kToolCount);

namespace {

// Tries the named keys first, then a single letter or digit, then f1 to f12. The last three are
// offsets from A, Alpha0 and F1, so they rely on KeyCode numbering those runs without gaps: "f11"
// gives F1 + 10.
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
        // ParseInt must use up everything after the f, so "f1x" fails, as do "f0" and "f13" by
        // range. A lone "f" was already taken as a letter above.
        if (ParseInt(n.substr(1), f) && f >= 1 && f <= 12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (f - 1));
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// from_chars stops at the first character it cannot use, so the end must be compared too: "1.5x"
// fails, though `out` then already holds 1.5. It also accepts "inf" and "nan", which isfinite
// turns away.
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
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ParseKey(const std::string& name, engine::KeyEvent& event) {
    event = {};
    std::string rest = name;
    // Each turn peels one modifier off the front: "ctrl+shift+z" leaves "z". A plus sign always
    // separates, so "ctrl++" fails on an empty modifier and the key has to be written "ctrl+plus".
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
    // A key code with no platform counterpart counts as a failed parse.
    return event.key != engine::Key::Unknown;
}

int ToolIdByName(const std::string& name) {
    for (int id = 0; id < kToolCount; ++id) {
        if (name == kToolNames[id]) return id;
    }
    return -1;
}

std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

std::string Place(const PuzzleTile& t) {
    return std::to_string(t.row) + "," + std::to_string(t.column) + "," + std::to_string(t.layer);
}

std::string PlaceWords(std::int32_t row, std::int32_t column, std::int32_t layer) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column) + ", layer " +
           std::to_string(layer);
}

bool SamePlace(const PuzzleTile& a, const PuzzleTile& b) {
    return a.row == b.row && a.column == b.column && a.layer == b.layer;
}

std::string LabelText(const engine::Label* label) {
    return label != nullptr ? label->text : "";
}

bool Ended(const GameManager& gm) {
    return gm.FULL_INIT && !gm.GAME_RUNNING && !gm.CAN_ZOOM;
}

}  // namespace script
