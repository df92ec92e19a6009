#include "board/PuzzleLevelFileHandler.h"

#include <pugixml.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Paths.h"
#include "base/PlatformLog.h"
#include "base/Resources.h"
#include "board/EnumNames.h"
#include "board/LevelAwards.h"

std::string LevelLoadError::Describe() const {
    return file + ": " + element + ": " + reason;
}

namespace {

constexpr const char* kPuzzlesFolder = "Puzzles/";

// Content errors travel as this exception inside the parsers and become a LevelLoadError at
// their boundary, so that no half-filled record ever leaves them.
struct ContentError {
    std::string element;
    std::string reason;
};

[[noreturn]] void Reject(std::string element, std::string reason) {
    throw ContentError{std::move(element), std::move(reason)};
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Quotes a piece of file text for an error message, shortened so that a garbage file does not
// flood the log.
std::string Quote(std::string_view text) {
    constexpr std::size_t kLimit = 40;
    std::string quoted = "'";
    quoted.append(text.substr(0, kLimit));
    if (text.size() > kLimit) quoted += "...";
    quoted += "'";
    return quoted;
}

// from_chars takes no leading '+'; authors may write one.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        return text.substr(1);
    }
    return text;
}

// Strict: the whole trimmed text must be one number.
std::optional<std::int32_t> ToInt32(std::string_view raw, std::string& reason) {
    const std::string_view text = WithoutPlus(Trim(raw));
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        reason = Quote(Trim(raw)) + " is out of range for a 32-bit integer";
        return std::nullopt;
    }
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
        reason = text.empty() ? "expected a whole number, found nothing"
                              : Quote(Trim(raw)) + " is not a whole number";
        return std::nullopt;
    }
    return value;
}

std::optional<float> ToFloat(std::string_view raw, bool finiteOnly, std::string& reason) {
    const std::string_view text = WithoutPlus(Trim(raw));
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        reason = Quote(Trim(raw)) + " is out of range for a 32-bit float";
        return std::nullopt;
    }
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
        reason = text.empty() ? "expected a number, found nothing"
                              : Quote(Trim(raw)) + " is not a number";
        return std::nullopt;
    }
    if (finiteOnly && !std::isfinite(value)) {
        reason = Quote(Trim(raw)) + " is not a finite number";
        return std::nullopt;
    }
    return value;
}

// ---- the XML level file ----

class XmlLevelReader {
  public:
    explicit XmlLevelReader(std::string_view text) : text_(text) {}

    PuzzleLevel Read() {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(
            text_.data(), text_.size(), pugi::parse_default | pugi::parse_declaration);
        if (parsed.status == pugi::status_no_document_element) {
            Reject("level", "no level element after the XML declaration");
        }
        if (!parsed) {
            Reject("document",
                   std::string("malformed XML: ") + parsed.description() + At(parsed.offset, true));
        }
        const pugi::xml_node first = doc.first_child();
        if (!first) Reject("document", "the file holds no XML");
        if (first.type() != pugi::node_declaration) {
            Reject("level",
                   "the file must begin with an XML declaration (<?xml ...?>) "
                   "followed by the level element");
        }
        const pugi::xml_node root = first.next_sibling();
        if (!root || root.type() != pugi::node_element) {
            Reject("level", "no level element after the XML declaration");
        }

        PuzzleLevel level;
        Once once;
        for (const pugi::xml_node child : Elements(root)) {
            const std::string_view name = child.name();
            if (name == "levelName") {
                once.Check(child);
                level.levelName = child.text().get();
            } else if (name == "goldTime") {
                level.goldTime = Float(once.Check(child));
            } else if (name == "silverTime") {
                level.silverTime = Float(once.Check(child));
            } else if (name == "bronzeTime") {
                level.bronzeTime = Float(once.Check(child));
            } else if (name == "failTime") {
                level.failTime = Float(once.Check(child));
            } else if (name == "goldAward") {
                Awards(once.Check(child), AwardFields(level, "gold"));
            } else if (name == "silverAward") {
                Awards(once.Check(child), AwardFields(level, "silver"));
            } else if (name == "bronzeAward") {
                Awards(once.Check(child), AwardFields(level, "bronze"));
            } else if (name == "passAward") {
                Awards(once.Check(child), AwardFields(level, "pass"));
            } else if (name == "numberOfTiles") {
                level.numberOfTiles = Int(once.Check(child));
            } else if (name == "numberOfReversedTiles") {
                level.numberOfReversedTiles = Int(once.Check(child));
            } else if (name == "numberOfStartingTiles") {
                level.numberOfStartingTiles = Int(once.Check(child));
            } else if (name == "gameModes") {
                for (const pugi::xml_node mode : Elements(once.Check(child))) {
                    // Unknown names are ignored; the last recognised one wins.
                    if (auto m = GameModeFromName(mode.text().get())) level.gameModes = *m;
                }
            } else if (name == "tileSets") {
                TileSets(once.Check(child), level);
            } else if (name == "pattern") {
                Pattern(once.Check(child), level);
            }
        }
        return level;
    }

  private:
    // Each recognised element is expected once; a second copy is a slip of the author's
    // (a second "pattern" would pile its tiles onto the first one's layers), so it is refused
    // rather than silently overriding the first.
    class Once {
      public:
        pugi::xml_node Check(pugi::xml_node node) {
            if (!seen_.insert(node.name()).second) {
                throw ContentError{PathOf(node), "appears more than once"};
            }
            return node;
        }

      private:
        std::set<std::string> seen_;
    };

    // Only element children count: stray text between elements is not a layer, tile or field.
    static std::vector<pugi::xml_node> Elements(pugi::xml_node parent) {
        std::vector<pugi::xml_node> nodes;
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_element) nodes.push_back(n);
        }
        return nodes;
    }

    // "pattern/layers/layer[1]/tile[4]": the element names of the file from below the level
    // element, with the index (counted from 0, like layer numbers) of repeated children.
    static std::string PathOf(pugi::xml_node node) {
        std::vector<std::string> parts;
        for (pugi::xml_node n = node; n && n.parent() && n.parent().parent(); n = n.parent()) {
            std::string part = n.name();
            const std::string_view parentName = n.parent().name();
            if (parentName == "layers" || parentName == "tileSets" || parentName == "gameModes" ||
                IsLayerElement(n.parent())) {
                int index = 0;
                for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling()) {
                    if (s.type() == pugi::node_element) ++index;
                }
                part += "[" + std::to_string(index) + "]";
            }
            parts.push_back(std::move(part));
        }
        std::string path;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!path.empty()) path += "/";
            path += *it;
        }
        return path.empty() ? std::string(node.name()) : path;
    }

    static bool IsLayerElement(pugi::xml_node node) {
        const pugi::xml_node parent = node.parent();
        return parent && std::string_view(parent.name()) == "layers";
    }

    // " (line N)" for a byte offset of the buffer, or nothing when the offset is unknown.
    std::string At(std::ptrdiff_t offset, bool withColumn = false) const {
        if (offset < 0 || static_cast<std::size_t>(offset) > text_.size()) return {};
        const std::string_view before = text_.substr(0, static_cast<std::size_t>(offset));
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        std::string where = " (line " + std::to_string(line);
        if (withColumn) {
            const auto lineStart = before.rfind('\n');
            const auto column =
                lineStart == std::string_view::npos ? before.size() + 1 : before.size() - lineStart;
            where += ", column " + std::to_string(column);
        }
        return where + ")";
    }

    std::string At(pugi::xml_node node) const { return At(node.offset_debug()); }

    std::int32_t Int(pugi::xml_node node) const {
        std::string reason;
        if (auto v = ToInt32(node.text().get(), reason)) return *v;
        Reject(PathOf(node), reason + At(node));
    }

    float Float(pugi::xml_node node) const {
        std::string reason;
        if (auto v = ToFloat(node.text().get(), true, reason)) return *v;
        Reject(PathOf(node), reason + At(node));
    }

    // Exactly seven numbers. More than seven is refused as well as fewer: an eighth number is a
    // typo (a doubled comma or a pasted list), and silently dropping it would pay the wrong
    // tools.
    void Awards(pugi::xml_node node, const std::array<float*, 7>& fields) const {
        const std::string_view text = node.text().get();
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (true) {
            const auto comma = text.find(',', start);
            parts.push_back(text.substr(
                start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (parts.size() != fields.size()) {
            Reject(PathOf(node), "needs 7 numbers separated by ',', found " +
                                     std::to_string(parts.size()) + At(node));
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            std::string reason;
            const auto v = ToFloat(parts[i], true, reason);
            if (!v)
                Reject(PathOf(node), "number " + std::to_string(i + 1) + ": " + reason + At(node));
            *fields[i] = *v;
        }
    }

    // "SUIT,count" per child. An unknown suit is skipped; a known one needs a count from zero
    // up to kMaxTileSetCount (a negative count cannot be dealt and is refused) and may appear
    // only once.
    void TileSets(pugi::xml_node node, PuzzleLevel& level) const {
        level.tileSets.clear();
        for (const pugi::xml_node set : Elements(node)) {
            const std::string_view text = set.text().get();
            const auto comma = text.find(',');
            const auto suit = TileSetFromName(text.substr(0, comma));
            if (!suit) continue;
            if (comma == std::string_view::npos) {
                Reject(PathOf(set), "expected SUIT,count, the count is missing" + At(set));
            }
            std::string reason;
            const auto count = ToInt32(text.substr(comma + 1), reason);
            if (!count) Reject(PathOf(set), "count: " + reason + At(set));
            if (*count < 0) {
                Reject(PathOf(set), "count " + std::to_string(*count) + " is negative" + At(set));
            }
            if (*count > PuzzleLevelFileHandler::kMaxTileSetCount) {
                Reject(PathOf(set), "count " + std::to_string(*count) + " is more than " +
                                        std::to_string(PuzzleLevelFileHandler::kMaxTileSetCount) +
                                        At(set));
            }
            for (const auto& [listed, _] : level.tileSets) {
                if (listed == *suit) {
                    Reject(PathOf(set),
                           std::string(TileSetName(*suit)) + " is listed more than once" + At(set));
                }
            }
            level.tileSets.emplace_back(*suit, *count);
        }
    }

    void Pattern(pugi::xml_node node, PuzzleLevel& level) const {
        Once once;
        for (const pugi::xml_node child : Elements(node)) {
            const std::string_view name = child.name();
            if (name == "rows") {
                level.pattern.Rows = Int(once.Check(child));
            } else if (name == "columns") {
                level.pattern.Columns = Int(once.Check(child));
            } else if (name == "minRow") {
                level.pattern.minRow = Int(once.Check(child));
            } else if (name == "minColumn") {
                level.pattern.minColumn = Int(once.Check(child));
            } else if (name == "layers") {
                Layers(once.Check(child), level);
            }
        }
    }

    void Layers(pugi::xml_node node, PuzzleLevel& level) const {
        std::int32_t index = 0;
        for (const pugi::xml_node layerNode : Elements(node)) {
            if (index > 0) level.AddLayer();
            PuzzleLayer& layer = level.pattern.Layers[static_cast<std::size_t>(index)];
            for (const pugi::xml_node tileNode : Elements(layerNode)) {
                layer.addTile(Tile(tileNode, index));
            }
            ++index;
        }
    }

    // Fields by position: 0 row, 1 column, 2 not read (the layer is the enclosing element's
    // index), 3 value, 4 lockGroup, 5 type. Children beyond the sixth are ignored.
    PuzzleTile Tile(pugi::xml_node node, std::int32_t layerIndex) const {
        const std::vector<pugi::xml_node> fields = Elements(node);
        if (fields.size() < 6) {
            Reject(PathOf(node), "has " + std::to_string(fields.size()) +
                                     " fields, needs 6 (row, column, layer, value, lockGroup, "
                                     "type)" +
                                     At(node));
        }
        PuzzleTile tile;
        tile.row = Int(fields[0]);
        tile.column = Int(fields[1]);
        tile.layer = layerIndex;
        tile.tileValue = fields[3].text().get();
        tile.lockGroup = Int(fields[4]);
        // Compared exactly: "LOCKED " is not LOCKED and plays as STANDARD.
        tile.type = TileTypeFromName(fields[5].text().get()).value_or(TileType::STANDARD);
        return tile;
    }

    std::string_view text_;
};

// ---- the .puzzle serialization ----

void AppendFloat(std::string& out, float value) {
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), ec == std::errc{} ? end : buffer.data());
}

void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xf];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

class PuzzleReader {
  public:
    explicit PuzzleReader(std::string_view text) : text_(text) {}

    PuzzleLevel Read() {
        Expect("mahjong-puzzle", 1);
        if (Int(0) != PuzzleLevelFileHandler::kPuzzleFormatVersion) {
            Fail("version " + std::string(tokens_[1]) + " is not supported (this build reads " +
                 std::to_string(PuzzleLevelFileHandler::kPuzzleFormatVersion) + ")");
        }

        PuzzleLevel level;
        level.pattern.Layers.clear();
        Expect("name", 1);
        level.levelName = String(0);
        Expect("mode", 1);
        const auto mode = GameModeFromName(tokens_[1]);
        if (!mode) Fail(Quote(tokens_[1]) + " is not a game mode");
        level.gameModes = *mode;
        Expect("times", 4);
        level.goldTime = Float(0);
        level.silverTime = Float(1);
        level.bronzeTime = Float(2);
        level.failTime = Float(3);
        Expect("awardTotals", 4);
        level.goldAward = Float(0);
        level.silverAward = Float(1);
        level.bronzeAward = Float(2);
        level.passAward = Float(3);
        for (const char* tier : kAwardTiers) {
            Expect(tier, 7);
            const auto fields = AwardFields(level, tier);
            for (std::size_t i = 0; i < fields.size(); ++i)
                *fields[i] = Float(i);
        }
        Expect("counts", 3);
        level.numberOfTiles = Int(0);
        level.numberOfReversedTiles = Int(1);
        level.numberOfStartingTiles = Int(2);

        Expect("tileSets", 1);
        const std::int32_t sets = Count(0);
        for (std::int32_t i = 0; i < sets; ++i) {
            Expect("set", 2);
            const auto suit = TileSetFromName(tokens_[1]);
            if (!suit) Fail(Quote(tokens_[1]) + " is not a suit");
            const std::int32_t count = Count(1);
            if (count > PuzzleLevelFileHandler::kMaxTileSetCount) {
                Fail("count " + std::to_string(count) + " is more than " +
                     std::to_string(PuzzleLevelFileHandler::kMaxTileSetCount));
            }
            for (const auto& [listed, _] : level.tileSets) {
                if (listed == *suit) Fail(std::string(tokens_[1]) + " is listed more than once");
            }
            level.tileSets.emplace_back(*suit, count);
        }

        Expect("pattern", 4);
        level.pattern.Rows = Int(0);
        level.pattern.Columns = Int(1);
        level.pattern.minRow = Int(2);
        level.pattern.minColumn = Int(3);

        // Counts are not trusted for allocation: a damaged count simply runs into the end.
        Expect("layers", 1);
        const std::int32_t layers = Count(0);
        for (std::int32_t l = 0; l < layers; ++l) {
            Expect("layer", 1);
            const std::int32_t tiles = Count(0);
            PuzzleLayer& layer = level.pattern.Layers.emplace_back();
            for (std::int32_t t = 0; t < tiles; ++t) {
                Expect("tile", 6);
                PuzzleTile tile;
                tile.row = Int(0);
                tile.column = Int(1);
                tile.layer = Int(2);
                if (tile.layer != l) {
                    Fail("layer " + std::to_string(tile.layer) + " of a tile in layer " +
                         std::to_string(l));
                }
                tile.lockGroup = Int(3);
                const auto type = TileTypeFromName(tokens_[5]);
                if (!type) Fail(Quote(tokens_[5]) + " is not a tile type");
                tile.type = *type;
                tile.tileValue = String(5);
                layer.addTile(std::move(tile));
            }
        }
        Expect("end", 0);
        while (NextLine()) {
            if (!Trim(line_).empty()) Fail("unexpected text after \"end\"");
        }
        return level;
    }

  private:
    bool NextLine() {
        if (pos_ >= text_.size()) return false;
        const auto newline = text_.find('\n', pos_);
        const auto end = newline == std::string_view::npos ? text_.size() : newline;
        line_ = text_.substr(pos_, end - pos_);
        if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
        pos_ = end + 1;
        ++lineNumber_;
        return true;
    }

    [[noreturn]] void Fail(const std::string& reason) const {
        Reject(element_, reason + " (line " + std::to_string(lineNumber_) + ")");
    }

    // Reads the next line, which must start with the keyword and hold that many fields.
    void Expect(const char* keyword, std::size_t fields) {
        element_ = keyword;
        if (!NextLine()) {
            lineNumber_ += 1;
            Fail("the file ends where \"" + std::string(keyword) + "\" was expected");
        }
        Tokenize();
        if (tokens_.empty() || tokens_[0] != keyword) {
            Fail("expected \"" + std::string(keyword) + "\", found " +
                 Quote(tokens_.empty() ? std::string_view{} : std::string_view(tokens_[0])));
        }
        if (tokens_.size() != fields + 1) {
            Fail("expected " + std::to_string(fields) + " fields, found " +
                 std::to_string(tokens_.size() - 1));
        }
    }

    // Fields are separated by single blanks; a field starting with '"' is a quoted string
    // that runs to its closing quote and is kept with its escapes until String() decodes it.
    void Tokenize() {
        tokens_.clear();
        std::size_t i = 0;
        while (i < line_.size()) {
            if (line_[i] == ' ') Fail("two blanks in a row or a blank at the end of the line");
            std::size_t end = i;
            if (line_[i] == '"') {
                ++end;
                while (end < line_.size() && line_[end] != '"')
                    end += line_[end] == '\\' ? 2 : 1;
                if (end >= line_.size()) Fail("a quoted text has no closing quote");
                ++end;
                if (end < line_.size() && line_[end] != ' ') Fail("text after a closing quote");
            } else {
                while (end < line_.size() && line_[end] != ' ')
                    ++end;
            }
            tokens_.emplace_back(line_.substr(i, end - i));
            i = end;
            if (i < line_.size()) {
                ++i;  // the separating blank
                if (i == line_.size()) Fail("a blank at the end of the line");
            }
        }
    }

    std::int32_t Int(std::size_t field) const {
        std::string reason;
        const std::string_view token = tokens_[field + 1];
        if (Trim(token) != token) Fail("field " + std::to_string(field + 1) + " has blanks");
        if (auto v = ToInt32(token, reason)) return *v;
        Fail("field " + std::to_string(field + 1) + ": " + reason);
    }

    std::int32_t Count(std::size_t field) const {
        const std::int32_t v = Int(field);
        if (v < 0) Fail("count " + std::to_string(v) + " is negative");
        return v;
    }

    // Non-finite values are written as "inf" or "nan" and read back, so that any record
    // round-trips.
    float Float(std::size_t field) const {
        std::string reason;
        const std::string_view token = tokens_[field + 1];
        if (Trim(token) != token) Fail("field " + std::to_string(field + 1) + " has blanks");
        if (auto v = ToFloat(token, false, reason)) return *v;
        Fail("field " + std::to_string(field + 1) + ": " + reason);
    }

    std::string String(std::size_t field) const {
        const std::string_view token = tokens_[field + 1];
        if (token.size() < 2 || token.front() != '"' || token.back() != '"') {
            Fail("field " + std::to_string(field + 1) + " must be a quoted text");
        }
        std::string out;
        for (std::size_t i = 1; i + 1 < token.size(); ++i) {
            if (token[i] != '\\') {
                out += token[i];
                continue;
            }
            const char esc = token[++i];
            switch (esc) {
                case '\\':
                    out += '\\';
                    break;
                case '"':
                    out += '"';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'x': {
                    unsigned value = 0;
                    const char* first = token.data() + i + 1;
                    if (i + 3 > token.size() - 1 ||
                        std::from_chars(first, first + 2, value, 16).ptr != first + 2) {
                        Fail("a \\x escape needs two hex digits");
                    }
                    out += static_cast<char>(value);
                    i += 2;
                    break;
                }
                default:
                    Fail("unknown escape \\" + std::string(1, esc));
            }
        }
        return out;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string_view line_;
    std::size_t lineNumber_ = 0;
    std::string element_;
    std::vector<std::string_view> tokens_;
};

// ---- reading a level file ----

constexpr const char* kNoSuchFile = "no such file";

// Closes the descriptor when the read ends, however it ends.
struct FileDescriptor {
    int value;
    explicit FileDescriptor(int fd) : value(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (value >= 0) ::close(value);
    }
};

std::string SystemReason(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return kNoSuchFile;
        case EACCES:
        case EPERM:
            return "permission denied";
        case ELOOP:
            return "symlink loop (too many levels of symbolic links)";
        default:
            return std::strerror(error);
    }
}

std::string NotRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
    if (S_ISCHR(mode)) return "not a regular file (a character device)";
    if (S_ISBLK(mode)) return "not a regular file (a block device)";
    if (S_ISSOCK(mode)) return "not a regular file (a socket)";
    return "not a regular file";
}

std::string TooLargeReason(std::uintmax_t bytes) {
    return "too large for a level file (" + std::to_string(bytes) + " bytes, at most " +
           std::to_string(PuzzleLevelFileHandler::kMaxLevelFileBytes / (1024 * 1024)) + " MB)";
}

template <class Parse>
std::optional<PuzzleLevel> Guarded(std::string_view fileName, LevelLoadError* error, Parse parse) {
    try {
        return parse();
    } catch (const ContentError& e) {
        if (error != nullptr) *error = {std::string(fileName), e.element, e.reason};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PuzzleLevel> PuzzleLevelFileHandler::ParseXML(std::string_view text,
                                                            std::string_view fileName,
                                                            LevelLoadError* error) {
    return Guarded(fileName, error, [&] { return XmlLevelReader(text).Read(); });
}

std::optional<std::string> PuzzleLevelFileHandler::ReadLevelFile(const std::filesystem::path& file,
                                                                 std::string& reason) {
    // Non-blocking, so that opening a FIFO returns at once; a regular file reads the same.
    const FileDescriptor fd{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (fd.value < 0) {
        reason = SystemReason(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.value, &info) != 0) {
        reason = SystemReason(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = NotRegularReason(info.st_mode);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxLevelFileBytes) {
        reason = TooLargeReason(static_cast<std::uintmax_t>(info.st_size));
        return std::nullopt;
    }
    // Read to the end rather than trusting the size: the file may change while it is read.
    std::string text;
    std::array<char, 64 * 1024> buffer{};
    while (true) {
        const ssize_t got = ::read(fd.value, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = SystemReason(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
        if (text.size() > kMaxLevelFileBytes) {
            reason = TooLargeReason(text.size());
            return std::nullopt;
        }
    }
    return text;
}

std::optional<PuzzleLevel> PuzzleLevelFileHandler::LoadXML(std::int32_t filenameID) {
    // Only the names are listed and only the one file is read: a file that cannot be read keeps
    // its place (and every later file its id) and is reported by name.
    const std::vector<std::string> names = engine::Resources::List(kPuzzlesFolder);
    if (filenameID < 0 || static_cast<std::size_t>(filenameID) >= names.size()) {
        engine::PlatformLog::Write("File Not Found! " + std::to_string(filenameID));
        return std::nullopt;
    }
    const std::string path = kPuzzlesFolder + names[static_cast<std::size_t>(filenameID)];
    std::string reason;
    const auto text = ReadLevelFile(engine::Resources::Root() / path, reason);
    if (!text) {
        engine::PlatformLog::Write(path + ": cannot read the level file: " + reason);
        return std::nullopt;
    }
    LevelLoadError error;
    auto level = ParseXML(*text, path, &error);
    if (!level) engine::PlatformLog::Write(error.Describe());
    return level;
}

std::int32_t PuzzleLevelFileHandler::CountLevelFiles() {
    // Counted the way LoadXML indexes, so that every id below the count names a file.
    return static_cast<std::int32_t>(engine::Resources::List(kPuzzlesFolder).size());
}

// The .puzzle form: UTF-8 text, one record per line, fields separated by one blank, lines
// ended by "\n" ("\r\n" is accepted on reading). Every field of PuzzleLevel is written, in
// this order:
//
//   mahjong-puzzle 1                      format name and version
//   name "<levelName>"
//   mode <CLASSIC|REVERSED|FIND|BATTLE>
//   times <gold> <silver> <bronze> <fail>
//   awardTotals <goldAward> <silverAward> <bronzeAward> <passAward>
//   gold <coins> <replay> <shuffle> <hint> <dragon> <smoke> <luck>
//   silver ...   bronze ...   pass ...     the same seven for each tier
//   counts <numberOfTiles> <numberOfReversedTiles> <numberOfStartingTiles>
//   tileSets <n>                           then n lines, in the record's order:
//   set <SUIT> <count>
//   pattern <Rows> <Columns> <minRow> <minColumn>
//   layers <n>                             then per layer, bottom first:
//   layer <tile count>                     then that many lines, in layer order:
//   tile <row> <column> <layer> <lockGroup> <TYPE> "<tileValue>"
//   end
//
// Floats are written in their shortest form that reads back to the same value ("inf", "nan"
// included); integers in decimal. Texts are quoted; inside the quotes a backslash, a quote,
// newline, carriage return and tab are written \\ \" \n \r \t, any other byte below 0x20 and
// 0x7f as \xHH, every other byte as it is. The reader refuses anything else: a wrong keyword
// or field count, a bad number, a negative count, a tile set count above kMaxTileSetCount, a
// suit listed twice, a tile whose layer
// field is not its layer's index, text after "end" or a file that ends early.
std::string PuzzleLevelFileHandler::SerializePuzzle(const PuzzleLevel& level) {
    std::string out = "mahjong-puzzle " + std::to_string(kPuzzleFormatVersion) + "\n";
    auto floats = [&out](const char* keyword, std::initializer_list<float> values) {
        out += keyword;
        for (const float v : values) {
            out += ' ';
            AppendFloat(out, v);
        }
        out += '\n';
    };
    out += "name ";
    AppendQuoted(out, level.levelName);
    out += "\nmode ";
    out += GameModeName(level.gameModes);
    out += '\n';
    floats("times", {level.goldTime, level.silverTime, level.bronzeTime, level.failTime});
    floats("awardTotals", {level.goldAward, level.silverAward, level.bronzeAward, level.passAward});
    for (const char* tier : kAwardTiers) {
        const auto f = AwardFields(level, tier);
        floats(tier, {*f[0], *f[1], *f[2], *f[3], *f[4], *f[5], *f[6]});
    }
    out += "counts " + std::to_string(level.numberOfTiles) + " " +
           std::to_string(level.numberOfReversedTiles) + " " +
           std::to_string(level.numberOfStartingTiles) + "\n";
    out += "tileSets " + std::to_string(level.tileSets.size()) + "\n";
    for (const auto& [suit, count] : level.tileSets) {
        out += "set " + std::string(TileSetName(suit)) + " " + std::to_string(count) + "\n";
    }
    const PuzzlePattern& p = level.pattern;
    out += "pattern " + std::to_string(p.Rows) + " " + std::to_string(p.Columns) + " " +
           std::to_string(p.minRow) + " " + std::to_string(p.minColumn) + "\n";
    out += "layers " + std::to_string(p.Layers.size()) + "\n";
    for (const PuzzleLayer& layer : p.Layers) {
        out += "layer " + std::to_string(layer.tiles.size()) + "\n";
        for (const PuzzleTile& t : layer.tiles) {
            out += "tile " + std::to_string(t.row) + " " + std::to_string(t.column) + " " +
                   std::to_string(t.layer) + " " + std::to_string(t.lockGroup) + " " +
                   std::string(TileTypeName(t.type)) + " ";
            AppendQuoted(out, t.tileValue);
            out += '\n';
        }
    }
    out += "end\n";
    return out;
}

std::optional<PuzzleLevel> PuzzleLevelFileHandler::DeserializePuzzle(std::string_view text,
                                                                     std::string_view fileName,
                                                                     LevelLoadError* error) {
    return Guarded(fileName, error, [&] { return PuzzleReader(text).Read(); });
}

std::optional<PuzzleLevel> PuzzleLevelFileHandler::Load(std::int32_t filename) {
    const std::string path = engine::Paths::ApplicationDataFolder().string() +
                             "/Resources/Puzzles/" + std::to_string(filename) + ".puzzle";
    std::string reason;
    const auto text = ReadLevelFile(path, reason);
    if (!text) {
        engine::PlatformLog::Write(reason == kNoSuchFile
                                       ? "File Not Found! " + std::to_string(filename)
                                       : path + ": cannot read the level file: " + reason);
        return std::nullopt;
    }
    LevelLoadError error;
    auto level = DeserializePuzzle(*text, path, &error);
    if (!level) engine::PlatformLog::Write(error.Describe());
    return level;
}
