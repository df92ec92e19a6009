/*
 * Keeps a map of integers and strings in the browser's localStorage as one checked text. The
 * constructor reads that text and has Decode turn it into entries; Flush has Encode write the
 * whole map back and clears the pending changes once the browser has taken it. Encode and Decode
 * mirror each other in format line, escaping and checksum, so a change to one needs the same
 * change in the other. A text that Decode refuses is copied aside before the store may write
 * again.
 */
#include "engine/web/WebKeyValueStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/PlatformLog.h"

namespace {

// localStorage, which throws where storage is switched off or full: such calls report failure.
// clang-format off
EM_JS(char*, mj_storage_get, (const char* key), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        // lengthBytesUTF8 leaves out the closing zero that stringToUTF8 also writes. The caller
        // owns the block and must free it.
        const size = lengthBytesUTF8(value) + 1;
        const out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, mj_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

constexpr std::string_view kFormatLine = "mahjong-store 1";

// 64-bit FNV-1a: the XOR comes before the multiply. Any change to the result makes Decode refuse
// the texts already stored.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// Fills from the right and keeps leading zeros, so 255 gives 00000000000000ff. Decode compares
// this as text, so width and lower case both count.
std::string Hex(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return out;
}

// Everything but printable ASCII is escaped, so the text survives the browser's UTF-16 strings
// byte for byte whatever the values hold; tabs and line breaks never appear inside a field.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (u < 0x20 || u >= 0x7f) {
            // Byte 0xe9 becomes a backslash and xe9; with two digits every time, Unescape knows
            // where the escape ends.
            out += "\\x";
            out += kDigits[u >> 4];
            out += kDigits[u & 15];
        } else {
            out += c;
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses AppendEscaped; gives nothing when a backslash is followed by neither a second one nor x
// and two lower-case hex digits.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        // The length is tested first, so a lone backslash at the end is refused before text[i + 1]
        // is read.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
        const int hi = HexDigit(text[i + 2]), lo = HexDigit(text[i + 3]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return out;
}

}  // namespace

namespace engine {

// Writes one value a line: the integer 5 under "coins" becomes i, tab, coins, tab, 5. Escaping
// leaves tabs and line breaks free to act as separators.
std::string WebKeyValueStore::Encode(const KeyValueEntries::Map& values) {
    std::string text(kFormatLine);
    text += '\n';
    for (const auto& [key, value] : values) {
        const auto* number = std::get_if<std::int32_t>(&value);
        text += number != nullptr ? "i\t" : "s\t";
        AppendEscaped(text, key);
        text += '\t';
        if (number != nullptr) {
            text += std::to_string(*number);
        } else {
            AppendEscaped(text, std::get<std::string>(value));
        }
        text += '\n';
    }
    // The hash is computed before the append, so it covers everything up to this line but not the
    // line itself, just as Decode recomputes it.
    text += "end\t" + std::to_string(values.size()) + "\t" + Hex(Fnv1a(text)) + "\n";
    return text;
}

std::optional<KeyValueEntries::Map> WebKeyValueStore::Decode(const std::string& text,
                                                             std::string& problem) {
    const std::string_view all(text);
    if (all.substr(0, kFormatLine.size() + 1) != std::string(kFormatLine) + "\n") {
        problem = "not a save of this game";
        return std::nullopt;
    }
    // The last line seals everything before it: a cut or altered text fails here.
    const std::size_t endLine = all.rfind("end\t");
    // A key that ends in "end" puts the same mark into the text, but the seal comes last and rfind
    // finds that one.
    if (endLine == std::string_view::npos || all.back() != '\n') {
        problem = "cut short";
        return std::nullopt;
    }
    // Drops the four characters of the mark and the final line break, five in all, which leaves
    // count, tab and hash.
    const std::string_view seal = all.substr(endLine + 4, all.size() - endLine - 5);
    const std::size_t tab = seal.find('\t');
    if (tab == std::string_view::npos ||
        seal.substr(tab + 1) != Hex(Fnv1a(all.substr(0, endLine)))) {
        problem = "checksum mismatch";
        return std::nullopt;
    }
    KeyValueEntries::Map values;
    std::size_t at = kFormatLine.size() + 1;
    while (at < endLine) {
        const std::size_t next = all.find('\n', at);
        const std::string_view line = all.substr(at, next - at);
        at = next + 1;
        // In i, tab, coins, tab, 5 the tabs stand at 1 and 7, so the key is the five characters
        // from 2 and the field starts at 8.
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos ||
            (line.substr(0, t1) != "i" && line.substr(0, t1) != "s")) {
            problem = "a line is not a value";
            return std::nullopt;
        }
        const std::optional<std::string> key = Unescape(line.substr(t1 + 1, t2 - t1 - 1));
        const std::string_view field = line.substr(t2 + 1);
        if (!key) {
            problem = "a key is garbled";
            return std::nullopt;
        }
        if (line[0] == 'i') {
            std::int32_t number = 0;
            const auto [end, ec] =
                std::from_chars(field.data(), field.data() + field.size(), number);
            // A number beyond 32 bits shows in ec; in "12x" parsing stops at the x without an
            // error, and only the end pointer tells.
            if (ec != std::errc() || end != field.data() + field.size()) {
                problem = "the number of \"" + *key + "\" is garbled";
                return std::nullopt;
            }
            values[*key] = number;
        } else {
            std::optional<std::string> value = Unescape(field);
            if (!value) {
                problem = "the text of \"" + *key + "\" is garbled";
                return std::nullopt;
            }
            values[*key] = std::move(*value);
        }
    }
    // A key that occurs twice overwrites its first value and shows up here as too small a count.
    if (seal.substr(0, tab) != std::to_string(values.size())) {
        problem = "the value count does not match";
        return std::nullopt;
    }
    return values;
}

WebKeyValueStore::WebKeyValueStore(std::string storageKey) : storageKey_(std::move(storageKey)) {
    char* stored = mj_storage_get(storageKey_.c_str());
    if (stored == nullptr) return;  // first run, or storage switched off
    const std::string text(stored);
    std::free(stored);
    std::string problem;
    if (std::optional<KeyValueEntries::Map> values = Decode(text, problem)) {
        entries_.Reset(std::move(*values));
        return;
    }
    // Kept aside for whoever can still make something of it; the game starts afresh.
    const std::string copy =
        storageKey_ + ".damaged-" + std::to_string(static_cast<long long>(emscripten_get_now()));
    // The copy has to succeed first, because the next Flush overwrites the text under the original
    // key.
    if (mj_storage_set(copy.c_str(), text.c_str()) != 0) {
        damagedCopy_ = copy;
        PlatformLog::Write("Save \"" + storageKey_ + "\" in the browser's storage is damaged (" +
                           problem + "); kept as \"" + copy + "\", starting with a fresh save");
        return;
    }
    // Without a copy, writing would destroy the only one: this run plays without saving.
    readOnly_ = true;
    PlatformLog::Write("Save \"" + storageKey_ + "\" in the browser's storage is damaged (" +
                       problem + ") and no copy of it could be kept; playing without saving");
}

WebKeyValueStore::~WebKeyValueStore() {
    if (!entries_.PendingChanges().empty()) Flush();
}

bool WebKeyValueStore::Flush() {
    // Tested before readOnly_, so a store that may not write still reports success when there is
    // nothing to save.
    if (entries_.PendingChanges().empty()) return true;
    if (readOnly_) return false;
    if (mj_storage_set(storageKey_.c_str(), Encode(entries_.Values()).c_str()) == 0) {
        PlatformLog::Write(
            "Save \"" + storageKey_ +
            "\" could not be written: the browser's storage is full or switched off");
        return false;
    }
    entries_.ClearPending();
    return true;
}

}  // namespace engine
