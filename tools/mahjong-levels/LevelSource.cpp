/*
 * Reads a level written as text, with "key: value" lines followed by character grids, and builds
 * the game's level from it. ParseLevelSource hands the text to a Parser, which reads the header,
 * then the grids, then checks the level as a whole, gathering problems with their line numbers
 * instead of stopping at the first. A LevelSource comes out only if that run added no problem.
 * ToPuzzleLevel then converts it, while ReplaceMedalTimes works on the text itself and rewrites
 * its times line.
 */
#include "mahjong-levels/LevelSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "board/EnumNames.h"
#include "board/LevelAwards.h"

namespace leveltool {

namespace {

constexpr std::int32_t kMaxLockGroup = 5;  // the game has six lock decorations, 0 to 5

// Number of matching pairs that one set of a suit contributes; CountValueEntries multiplies it by
// the count given in the "sets" line.
struct SuitInfo {
    TileSet set;
    std::int32_t pairsPerSet;
};

constexpr std::array<SuitInfo, 7> kSuits{{
    {TileSet::BAMBOO, 9},
    {TileSet::COINS, 9},
    {TileSet::CHARACTERS, 9},
    {TileSet::WINDS, 4},
    {TileSet::SEASONS, 2},
    {TileSet::DRAGONS, 3},
    {TileSet::FLOWERS, 2},
}};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Drops a "//" comment and the blanks before it.
std::string_view StripComment(std::string_view line) {
    const auto at = line.find("//");
    if (at != std::string_view::npos) line = line.substr(0, at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

bool IsCommentLine(std::string_view line) {
    return Trim(line).starts_with("//");
}

// Blanks and commas separate words alike, and a run of them yields no empty word: "BAMBOO 2, COINS
// 1" gives four words. A '\r' is not a separator, so callers pass text that is already stripped or
// trimmed. The words are views into s.
std::vector<std::string_view> SplitWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ','))
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != ',')
            ++j;
        if (j > i) words.push_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole text must be one number: "12x", an empty text and a value beyond 32 bits all give
// nothing. A leading '-' is accepted, so callers that need a lower bound test for it themselves.
std::optional<std::int32_t> ParseInt(std::string_view s) {
    std::int32_t value = 0;
    const auto* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view s) {
    double value = 0;
    const auto* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
    return value;
}

bool IsTileChar(char c) {
    return c == '#' || c == 'R' || c == 'L' || c == 'U' || c == 'X' || c == 'F';
}

// Callers check IsTileChar first; the default branch then stands for '#' alone.
TileType TypeOfChar(char c) {
    switch (c) {
        case 'R':
            return TileType::REVERSED;
        case 'L':
            return TileType::LOCKED;
        case 'U':
            return TileType::UNLOCKING;
        case 'X':
            return TileType::IMMOBILE;
        case 'F':
            return TileType::FIND;
        default:
            return TileType::STANDARD;
    }
}

// Highest face number of a suit letter, or 0 for a letter that is no suit.
std::int32_t MaxFace(char suit) {
    switch (suit) {
        case 'B':
        case 'C':
        case 'H':
            return 9;
        case 'W':
        case 'S':
        case 'F':
            return 4;
        case 'D':
            return 3;
        default:
            return 0;
    }
}

// Ordinary tiles are those removed in matching pairs of faces, LOCKED and REVERSED ones included.
// The pair count in CheckLevel and the need for a stored face in ApplyFaces both rest on this
// test.
bool IsOrdinary(TileType type) {
    return type != TileType::IMMOBILE && type != TileType::FIND && type != TileType::UNLOCKING;
}

// Two anchors of one layer whose 2x2 footprints share a cell.
bool Overlap(const PuzzleTile& a, const PuzzleTile& b) {
    return std::abs(a.row - b.row) < 2 && std::abs(a.column - b.column) < 2;
}

// One Parser serves one text: Run moves level_ out at its end. The text must stay alive until
// then, since lines_ holds views into it; what goes into the level is stored as strings and
// numbers of its own.
class Parser {
  public:
    Parser(std::string_view text, std::string_view fileName, std::vector<SourceProblem>& problems)
        : text_(text), problems_(problems) {
        level_.file = std::string(fileName);
    }

    std::optional<LevelSource> Run() {
        // The problem list belongs to the caller and may already hold entries from other files, so
        // success is judged by whether it grew, not by whether it is empty.
        const std::size_t before = problems_.size();
        SplitLines();
        std::size_t i = 0;
        ParseHeader(i);
        ParseGrids(i);
        // The whole-level checks count tiles, faces and groups. After a reading error those counts
        // would be incomplete and would report follow-on problems that are not in the text.
        if (problems_.size() == before) CheckLevel();
        if (problems_.size() != before) return std::nullopt;
        // CheckLevel pairs tiles with tileLines_ by index, and the sort does not touch tileLines_,
        // so it comes after that check.
        for (auto& layer : level_.layers) {
            std::sort(layer.begin(), layer.end(), [](const PuzzleTile& a, const PuzzleTile& b) {
                return a.row != b.row ? a.row < b.row : a.column < b.column;
            });
        }
        return std::move(level_);
    }

  private:
    // A tile with the line it was read from, so that later checks can point at it.
    struct GridTile {
        PuzzleTile tile;
        std::int32_t line;
    };

    void Problem(std::int32_t line, std::string message) {
        problems_.push_back({level_.file, line, std::move(message)});
    }

    // Entry i of lines_ is line i + 1 of the text, which is how the line numbers in messages are
    // made. A final newline adds no empty last line: "a\nb\n" gives two entries.
    void SplitLines() {
        std::size_t start = 0;
        while (start <= text_.size()) {
            const auto end = text_.find('\n', start);
            if (end == std::string_view::npos) {
                if (start < text_.size()) lines_.push_back(text_.substr(start));
                break;
            }
            lines_.push_back(text_.substr(start, end - start));
            start = end + 1;
        }
    }

    // A section line is exactly two words, the first being "layer" or "faces". The second is not
    // checked here: "layer x" passes and ParseGrids then refuses the number. kind and arg are set
    // only on true.
    static bool IsSectionLine(std::string_view line, std::string_view* kind,
                              std::string_view* arg) {
        const auto words = SplitWords(StripComment(line));
        if (words.size() != 2 || (words[0] != "layer" && words[0] != "faces")) return false;
        *kind = words[0];
        *arg = words[1];
        return true;
    }

    // Stops with i on the first section line, where ParseGrids takes over. Keys may come in any
    // order.
    void ParseHeader(std::size_t& i) {
        std::set<std::string, std::less<>> seen;
        for (; i < lines_.size(); ++i) {
            const auto lineNo = static_cast<std::int32_t>(i + 1);
            const std::string_view raw = lines_[i];
            if (Trim(raw).empty() || IsCommentLine(raw)) continue;
            std::string_view kind, arg;
            if (IsSectionLine(raw, &kind, &arg)) break;
            const std::string_view line = StripComment(raw);
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) {
                Problem(lineNo, "expected \"key: value\" or a \"layer N\" line, found \"" +
                                    std::string(Trim(line)) + "\"");
                continue;
            }
            const std::string_view key = Trim(line.substr(0, colon));
            const std::string_view value = Trim(line.substr(colon + 1));
            // The key is recorded before its value is read, so a bad value is reported once and
            // not a second time as a missing key. Of two lines with the same key, the first one
            // counts.
            if (!seen.insert(std::string(key)).second) {
                Problem(lineNo, "key \"" + std::string(key) + "\" given twice");
                continue;
            }
            HeaderValue(lineNo, key, value);
        }
        for (const char* required :
             {"name", "sets", "times", "award-gold", "award-silver", "award-bronze"}) {
            if (!seen.contains(std::string_view(required))) {
                Problem(0, std::string("missing key \"") + required + "\"");
            }
        }
    }

    void HeaderValue(std::int32_t lineNo, std::string_view key, std::string_view value) {
        if (key == "name") {
            if (value.empty()) Problem(lineNo, "empty level name");
            level_.name = std::string(value);
        } else if (key == "mode") {
            if (value == "CLASSIC")
                level_.mode = GameMode::CLASSIC;
            else if (value == "FIND")
                level_.mode = GameMode::FIND;
            else
                Problem(lineNo, "mode must be CLASSIC or FIND, not \"" + std::string(value) + "\"");
        } else if (key == "sets") {
            ParseSets(lineNo, value);
        } else if (key == "award-gold" || key == "award-silver" || key == "award-bronze" ||
                   key == "award-pass") {
            // The last case is "award-pass", the one remaining key that the condition lets
            // through.
            AwardList& list = key == "award-gold"     ? level_.gold
                              : key == "award-silver" ? level_.silver
                              : key == "award-bronze" ? level_.bronze
                                                      : level_.pass;
            ParseAwards(lineNo, value, list);
        } else if (key == "fail-time") {
            ParseSeconds(lineNo, key, value, level_.failTime);
        } else if (key == "times") {
            ParseTimes(lineNo, value);
        } else if (key == "medal-factor") {
            const auto v = ParseDouble(value);
            if (!v || *v <= 0 || *v > 2)
                Problem(lineNo, "medal-factor must be a number in (0, 2]");
            else
                level_.medalFactor = *v;
        } else if (key == "medal-slack") {
            ParseSeconds(lineNo, key, value, level_.medalSlack);
        } else if (key == "origin") {
            // Shifts every grid of the file. With "origin: 2 4" the first character of a grid's
            // first row stands for row 2, column 4. Neither may be negative, which ToPuzzleLevel
            // relies on when it uses -1 for "not set yet".
            const auto words = SplitWords(value);
            std::optional<std::int32_t> r, c;
            if (words.size() == 2) {
                r = ParseInt(words[0]);
                c = ParseInt(words[1]);
            }
            if (!r || !c || *r < 0 || *c < 0) {
                Problem(lineNo,
                        "origin must be two whole numbers: row and column of the grids' "
                        "first cell");
            } else {
                originRow_ = *r;
                originColumn_ = *c;
            }
        } else {
            Problem(lineNo, "unknown key \"" + std::string(key) + "\"");
        }
    }

    // A value that is a whole number of seconds, from 0.
    void ParseSeconds(std::int32_t lineNo, std::string_view key, std::string_view value,
                      std::int32_t& seconds) {
        const auto v = ParseInt(value);
        if (!v || *v < 0) {
            Problem(lineNo, std::string(key) + " must be a whole number of seconds");
        } else {
            seconds = *v;
        }
    }

    void ParseSets(std::int32_t lineNo, std::string_view value) {
        // "BAMBOO 2, COINS 1": suit names with counts, in dealing order.
        const auto words = SplitWords(value);
        if (words.empty() || words.size() % 2 != 0) {
            Problem(lineNo, "sets must list suit names each followed by a count");
            return;
        }
        // Words are taken two at a time, name then count. A bad entry is reported and skipped, so
        // the rest of the line is still checked. The test for a repeated suit looks at the entries
        // accepted so far.
        for (std::size_t w = 0; w < words.size(); w += 2) {
            const auto suit = TileSetFromName(words[w]);
            const auto count = ParseInt(words[w + 1]);
            if (!suit) {
                Problem(lineNo, "unknown suit \"" + std::string(words[w]) + "\"");
                continue;
            }
            if (!count || *count < 1) {
                Problem(lineNo, "the count of " + std::string(words[w]) +
                                    " must be a whole number of at least 1");
                continue;
            }
            const bool twice = std::any_of(level_.tileSets.begin(), level_.tileSets.end(),
                                           [&](const auto& e) { return e.first == *suit; });
            if (twice) {
                Problem(lineNo, std::string(words[w]) + " listed twice");
                continue;
            }
            level_.tileSets.emplace_back(*suit, *count);
        }
    }

    // The numbers are stored by position, in the order the message below names. A bad one ends the
    // reading with the list partly filled, but the reported problem keeps Run from returning that
    // level.
    void ParseAwards(std::int32_t lineNo, std::string_view value, AwardList& list) {
        const auto words = SplitWords(value);
        if (words.size() != list.size()) {
            Problem(lineNo,
                    "an award list has seven whole numbers: coins, undo, shuffle, hint, "
                    "dragon breath, smoke bomb, lucky charm");
            return;
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            const auto v = ParseInt(words[k]);
            if (!v || *v < 0) {
                Problem(lineNo, "award \"" + std::string(words[k]) + "\" is no whole number");
                return;
            }
            list[k] = *v;
        }
    }

    void ParseTimes(std::int32_t lineNo, std::string_view value) {
        const auto words = SplitWords(value);
        // With any other number of words all three stay empty, so a wrong count and a bad number
        // end in the same message.
        std::array<std::optional<std::int32_t>, 3> t;
        if (words.size() == 3) {
            for (std::size_t k = 0; k < 3; ++k)
                t[k] = ParseInt(words[k]);
        }
        if (!t[0] || !t[1] || !t[2]) {
            Problem(lineNo, "times must be three whole numbers of seconds: gold silver bronze");
            return;
        }
        level_.times = {*t[0], *t[1], *t[2]};
        // The rise must be strict: "60 90 120" passes, "60 60 120" does not.
        if (!(0 < *t[0] && *t[0] < *t[1] && *t[1] < *t[2])) {
            Problem(lineNo, "times must rise: 0 < gold < silver < bronze");
        }
    }

    // Grids are first collected by number in sorted maps, so layers and faces may be written in
    // any order and mixed. After that come the numbering check, the geometry check and the merging
    // of faces, and last the copy into level_. The order matters: faces have to be in the tiles
    // before these are copied.
    void ParseGrids(std::size_t& i) {
        std::map<std::int32_t, std::vector<GridTile>> layers, faces;
        std::map<std::int32_t, std::int32_t> layerLine, facesLine;
        while (i < lines_.size()) {
            const auto lineNo = static_cast<std::int32_t>(i + 1);
            const std::string_view raw = lines_[i];
            if (Trim(raw).empty() || IsCommentLine(raw)) {
                ++i;
                continue;
            }
            std::string_view kind, arg;
            if (!IsSectionLine(raw, &kind, &arg)) {
                Problem(lineNo,
                        "expected a \"layer N\" or \"faces N\" line; header keys go "
                        "before the first grid");
                ++i;
                continue;
            }
            const auto number = ParseInt(arg);
            // Steps past the section line before any check, so that the readers and SkipGrid start
            // at the first row of the grid.
            ++i;
            if (!number || *number < 0) {
                Problem(lineNo, "a layer number must be a whole number from 0");
                SkipGrid(i);
                continue;
            }
            // Layers and faces keep separate line maps, so "layer 0" and "faces 0" can stand side
            // by side while a second "layer 0" is refused.
            auto& lines = kind == "layer" ? layerLine : facesLine;
            if (!lines.emplace(*number, lineNo).second) {
                Problem(lineNo, std::string(kind) + " " + std::to_string(*number) + " given twice");
                SkipGrid(i);
                continue;
            }
            if (kind == "layer") {
                layers[*number] = ReadLayerGrid(i, *number);
            } else {
                faces[*number] = ReadFacesGrid(i, *number);
            }
        }
        if (layers.empty()) {
            Problem(0, "no \"layer 0\" grid");
            return;
        }
        // The map runs in rising order, so the first mismatch shows the gap: with layers 0, 1 and
        // 3, expected is 2 when 3 comes up, and the problem points at the line of layer 3.
        // Returning here leaves level_ without layers, which is why the index of a layer there can
        // equal its number.
        std::int32_t expected = 0;
        for (const auto& [number, tiles] : layers) {
            if (number != expected) {
                Problem(layerLine[number],
                        "layers must be numbered 0, 1, 2, ... without gaps; "
                        "layer " +
                            std::to_string(expected) + " is missing");
                return;
            }
            if (tiles.empty()) {
                Problem(layerLine[number], "layer " + std::to_string(number) + " holds no tile");
            }
            ++expected;
        }
        // ApplyFaces walks the layers, so a faces grid without a layer would go unnoticed there.
        for (const auto& [number, line] : facesLine) {
            if (!layers.contains(number)) {
                Problem(line, "faces " + std::to_string(number) + " has no layer grid");
            }
        }
        CheckLayerTiles(layers);
        ApplyFaces(layers, faces, facesLine);
        // level_.layers and tileLines_ grow in step: entry [l][k] of one belongs to entry [l][k]
        // of the other.
        for (auto& [number, tiles] : layers) {
            auto& out = level_.layers.emplace_back();
            for (auto& t : tiles)
                out.push_back(t.tile);
            tileLines_.emplace_back();
            for (auto& t : tiles)
                tileLines_.back().push_back(t.line);
        }
    }

    // Passes over the rows of a grid whose section line was refused. It stops where ForEachGridRow
    // would; otherwise ParseGrids would report each of those rows as an unexpected line.
    void SkipGrid(std::size_t& i) {
        while (i < lines_.size() && !Trim(lines_[i]).empty()) {
            std::string_view kind, arg;
            if (IsSectionLine(lines_[i], &kind, &arg)) break;
            ++i;
        }
    }

    // Grid rows run until a blank line or the next section; comment lines are skipped without
    // taking a row.
    template <class CellFn>
    void ForEachGridRow(std::size_t& i, CellFn&& onRow) {
        std::int32_t row = originRow_;
        while (i < lines_.size()) {
            const std::string_view raw = lines_[i];
            if (Trim(raw).empty()) break;
            std::string_view kind, arg;
            if (IsSectionLine(raw, &kind, &arg)) break;
            if (!IsCommentLine(raw)) {
                onRow(static_cast<std::int32_t>(i + 1), row, StripComment(raw));
                ++row;
            }
            ++i;
        }
    }

    // Each tile character marks the top left cell of a 2x2 tile, so two neighbours in a row are
    // written "#.#." and land on columns 0 and 2. Cells the tile also covers are left as '.' or
    // blank; a second tile character there is read as another tile and reported by CheckLayerTiles
    // as an overlap.
    std::vector<GridTile> ReadLayerGrid(std::size_t& i, std::int32_t layer) {
        std::vector<GridTile> tiles;
        ForEachGridRow(i, [&](std::int32_t lineNo, std::int32_t row, std::string_view cells) {
            for (std::size_t k = 0; k < cells.size(); ++k) {
                const char c = cells[k];
                if (c == '.' || c == ' ') continue;
                const auto column = originColumn_ + static_cast<std::int32_t>(k);
                if (!IsTileChar(c)) {
                    Problem(lineNo, std::string("unexpected '") + c + "' in layer " +
                                        std::to_string(layer) + " at column " +
                                        std::to_string(column));
                    continue;
                }
                PuzzleTile tile(column, row, layer, TypeOfChar(c), 0);
                // "L3" is one LOCKED tile of group 3, anchored at the column of the 'L'. All ten
                // digits are read here, and CheckLevel refuses those above kMaxLockGroup with a
                // message about lock groups. Without a digit the tile keeps the group its
                // constructor gave it.
                if ((c == 'L' || c == 'U') && k + 1 < cells.size() && cells[k + 1] >= '0' &&
                    cells[k + 1] <= '9') {
                    tile.lockGroup = cells[k + 1] - '0';
                    ++k;  // the digit sits in the tile's own second column
                }
                tiles.push_back({tile, lineNo});
            }
        });
        return tiles;
    }

    // The tiles made here only carry a position and a face; ApplyFaces moves the face to the layer
    // tile with the same anchor. The suit letter must therefore stand in the same column as that
    // tile's character.
    std::vector<GridTile> ReadFacesGrid(std::size_t& i, std::int32_t layer) {
        std::vector<GridTile> tiles;
        ForEachGridRow(i, [&](std::int32_t lineNo, std::int32_t row, std::string_view cells) {
            for (std::size_t k = 0; k < cells.size(); ++k) {
                const char c = cells[k];
                if (c == '.' || c == ' ') continue;
                const auto column = originColumn_ + static_cast<std::int32_t>(k);
                const std::int32_t max = MaxFace(c);
                // The digit must lie between 1 and the suit's highest face: 'D' allows up to 3, so
                // "D3" is a face and "D4" is not.
                const bool digit =
                    k + 1 < cells.size() && cells[k + 1] >= '1' && cells[k + 1] - '0' <= max;
                if (max == 0 || !digit) {
                    Problem(lineNo, "faces " + std::to_string(layer) + " at column " +
                                        std::to_string(column) +
                                        ": a face is a suit letter (B C H W D S F) and its "
                                        "number, such as B3");
                    continue;
                }
                PuzzleTile tile(column, row, layer, 0);
                tile.tileValue = std::string(cells.substr(k, 2));
                tiles.push_back({tile, lineNo});
                // The digit is part of the face just read and must not be looked at as a cell of
                // its own.
                ++k;
            }
        });
        return tiles;
    }

    // Compares each pair of tiles in a layer once and reports an overlap on the line of the later
    // one. From layer 1 up, each tile must also share at least one cell with a tile directly
    // below; layer 0 needs no support.
    void CheckLayerTiles(const std::map<std::int32_t, std::vector<GridTile>>& layers) {
        for (const auto& [number, tiles] : layers) {
            for (std::size_t a = 0; a < tiles.size(); ++a) {
                for (std::size_t b = a + 1; b < tiles.size(); ++b) {
                    if (Overlap(tiles[a].tile, tiles[b].tile)) {
                        Problem(tiles[b].line, "layer " + std::to_string(number) +
                                                   ": tile at row " +
                                                   std::to_string(tiles[b].tile.row) + ", column " +
                                                   std::to_string(tiles[b].tile.column) +
                                                   " overlaps the tile at row " +
                                                   std::to_string(tiles[a].tile.row) + ", column " +
                                                   std::to_string(tiles[a].tile.column));
                    }
                }
            }
            if (number == 0) continue;
            const auto below = layers.find(number - 1);
            if (below == layers.end()) continue;
            for (const auto& t : tiles) {
                // A tile rests on the layer under it, and only an obstacle may rest on an
                // obstacle's top: a tile under an IMMOBILE tile could never be taken.
                bool rests = false;
                for (const auto& u : below->second) {
                    if (!Overlap(t.tile, u.tile)) continue;
                    rests = true;
                    if (t.tile.type == TileType::IMMOBILE && u.tile.type != TileType::IMMOBILE) {
                        Problem(t.line, "IMMOBILE tile at layer " + std::to_string(number) +
                                            ", row " + std::to_string(t.tile.row) + ", column " +
                                            std::to_string(t.tile.column) +
                                            " lies on a tile that could then never be taken");
                    }
                }
                if (!rests) {
                    Problem(t.line, "tile at layer " + std::to_string(number) + ", row " +
                                        std::to_string(t.tile.row) + ", column " +
                                        std::to_string(t.tile.column) +
                                        " rests on nothing in the layer below");
                }
            }
        }
    }

    // Stored faces are all or nothing: once the file has one faces grid, even an empty one, each
    // ordinary tile of every layer needs a face. Without any, the tiles keep their values as read
    // and storedFaces is left alone.
    void ApplyFaces(std::map<std::int32_t, std::vector<GridTile>>& layers,
                    const std::map<std::int32_t, std::vector<GridTile>>& faces,
                    const std::map<std::int32_t, std::int32_t>& facesLine) {
        if (faces.empty()) return;
        level_.storedFaces = true;
        for (auto& [number, tiles] : layers) {
            const auto f = faces.find(number);
            for (auto& t : tiles) {
                const GridTile* face = nullptr;
                // A face belongs to a tile only if row and column match exactly; one that lies on
                // another of the tile's four cells does not count.
                if (f != faces.end()) {
                    for (const auto& candidate : f->second) {
                        if (candidate.tile.row == t.tile.row &&
                            candidate.tile.column == t.tile.column) {
                            face = &candidate;
                        }
                    }
                }
                // Face and need are compared both ways. A tile that has no face and takes none
                // passes silently.
                const bool wantsFace = IsOrdinary(t.tile.type);
                if (face && wantsFace) {
                    t.tile.tileValue = face->tile.tileValue;
                } else if (face) {
                    Problem(face->line, "faces " + std::to_string(number) + ": the tile at row " +
                                            std::to_string(t.tile.row) + ", column " +
                                            std::to_string(t.tile.column) +
                                            " takes no face (IMMOBILE, FIND and UNLOCKING tiles "
                                            "show none)");
                } else if (wantsFace) {
                    // If the layer has a faces grid, the gap is in that grid, so its heading is
                    // named; otherwise the tile's own line is the nearest place to point at.
                    const auto line = f != faces.end() ? facesLine.at(number) : t.line;
                    Problem(line, "stored faces: the tile at layer " + std::to_string(number) +
                                      ", row " + std::to_string(t.tile.row) + ", column " +
                                      std::to_string(t.tile.column) + " has no face");
                }
            }
            if (f == faces.end()) continue;
            // The reverse check, for faces that hit no tile. A face written one column off thus
            // gives two problems: the tile without a face above, and the face without a tile here.
            for (const auto& face : f->second) {
                const bool onTile = std::any_of(tiles.begin(), tiles.end(), [&](const GridTile& t) {
                    return t.tile.row == face.tile.row && t.tile.column == face.tile.column;
                });
                if (!onTile) {
                    Problem(face.line, "faces " + std::to_string(number) + ": no tile at row " +
                                           std::to_string(face.tile.row) + ", column " +
                                           std::to_string(face.tile.column));
                }
            }
        }
    }

    void CheckLevel() {
        std::map<std::int32_t, std::int32_t> locked, unlocking;
        std::int32_t find = 0;
        std::int32_t firstFindLine = 0;
        std::map<std::string, std::int32_t> faceCounts;
        for (std::size_t l = 0; l < level_.layers.size(); ++l) {
            for (std::size_t k = 0; k < level_.layers[l].size(); ++k) {
                const PuzzleTile& t = level_.layers[l][k];
                const auto line = tileLines_[l][k];
                const bool grouped = t.type == TileType::LOCKED || t.type == TileType::UNLOCKING;
                if (grouped && t.lockGroup > kMaxLockGroup) {
                    Problem(line,
                            "lock groups run from 0 to 5, not " + std::to_string(t.lockGroup));
                }
                if (t.type == TileType::LOCKED) ++locked[t.lockGroup];
                if (t.type == TileType::UNLOCKING) ++unlocking[t.lockGroup];
                // The increment happens inside the test, so every FIND tile is counted while the
                // line is kept for the first one alone.
                if (t.type == TileType::FIND && find++ == 0) firstFindLine = line;
                if (!t.tileValue.empty()) {
                    // Any two seasons match, and any two flowers.
                    const char suit = t.tileValue[0];
                    // Seasons and flowers are counted by suit letter and the others by full face.
                    // S1 and S3 both count under "S" and make a pair, while B1 and B3 are counted
                    // once each and both reported.
                    ++faceCounts[suit == 'S' || suit == 'F' ? std::string(1, suit) : t.tileValue];
                }
            }
        }
        // Looks at the groups that have UNLOCKING tiles; the loop after it looks at LOCKED tiles
        // whose group has none. A group with a single UNLOCKING tile is therefore reported once,
        // by its wrong count.
        for (const auto& [group, n] : unlocking) {
            if (n != 2) {
                Problem(0, "lock group " + std::to_string(group) + " has " + std::to_string(n) +
                               " UNLOCKING tiles; a group opens with exactly one pair");
            } else if (!locked.contains(group)) {
                Problem(0, "lock group " + std::to_string(group) +
                               " has an UNLOCKING pair but no LOCKED tile");
            }
        }
        for (const auto& [group, n] : locked) {
            if (!unlocking.contains(group)) {
                Problem(0, "lock group " + std::to_string(group) + " has " + std::to_string(n) +
                               " LOCKED tiles and no UNLOCKING pair to open them");
            }
        }
        if (level_.mode == GameMode::FIND && find == 0) {
            Problem(0, "a FIND level needs at least one FIND tile");
        }
        if (level_.mode != GameMode::FIND && find > 0) {
            Problem(firstFindLine, "FIND tiles belong on FIND levels (mode: FIND)");
        }
        const std::int32_t ordinary = CountOrdinaryTiles(level_);
        if (ordinary % 2 != 0) {
            Problem(0, std::to_string(ordinary) +
                           " tiles are removed in pairs (all but IMMOBILE, FIND and UNLOCKING "
                           "tiles); the count must be even");
        }
        // Each entry stands for two tiles. "BAMBOO 1" gives 9 entries, enough for 18 ordinary
        // tiles; with 20 the message says that 9 pairs are dealt and 10 are needed. More entries
        // than needed are accepted.
        const std::int32_t entries = CountValueEntries(level_.tileSets);
        if (entries * 2 < ordinary) {
            Problem(0, "the tile sets deal " + std::to_string(entries) + " pairs of faces but " +
                           std::to_string(ordinary / 2) + " pairs are needed");
        }
        // Without stored faces the map is empty and nothing is checked here.
        for (const auto& [face, n] : faceCounts) {
            if (n % 2 != 0) {
                Problem(0, "stored faces: " + face + " appears " + std::to_string(n) +
                               " times; every face needs a partner");
            }
        }
    }

    std::string_view text_;
    std::vector<SourceProblem>& problems_;
    std::vector<std::string_view> lines_;
    // Source line of each tile, indexed like level_.layers; filled by ParseGrids and read by
    // CheckLevel.
    std::vector<std::vector<std::int32_t>> tileLines_;
    std::int32_t originRow_ = 0;
    std::int32_t originColumn_ = 0;
    LevelSource level_;
};

}  // namespace

std::string SourceProblem::Describe() const {
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

std::optional<LevelSource> ParseLevelSource(std::string_view text, std::string_view fileName,
                                            std::vector<SourceProblem>& problems) {
    return Parser(text, fileName, problems).Run();
}

// Counts pairs of faces, not tiles: "BAMBOO 2, COINS 1" gives 2 * 9 + 1 * 9 = 27 entries, enough
// for 54 tiles. A suit that is not in kSuits adds nothing.
std::int32_t CountValueEntries(const TileSetCounts& tileSets) {
    std::int32_t entries = 0;
    for (const auto& [set, count] : tileSets) {
        for (const auto& suit : kSuits) {
            if (suit.set == set) entries += suit.pairsPerSet * count;
        }
    }
    return entries;
}

std::int32_t CountOrdinaryTiles(const LevelSource& source) {
    std::int32_t n = 0;
    for (const auto& layer : source.layers) {
        for (const auto& t : layer)
            n += IsOrdinary(t.type) ? 1 : 0;
    }
    return n;
}

// Expects a source as ParseLevelSource returns it, with at least one tile and no negative
// position. The medal factor, the medal slack and the storedFaces mark are not carried over.
PuzzleLevel ToPuzzleLevel(const LevelSource& source) {
    // -1 means that no tile has been seen yet. A plain 0 would not do for the minimum, since it
    // would win over every tile of a level that starts further in.
    std::int32_t minRow = -1, minColumn = -1, maxRow = 0, maxColumn = 0;
    for (const auto& layer : source.layers) {
        for (const auto& t : layer) {
            minRow = minRow < 0 ? t.row : std::min(minRow, t.row);
            minColumn = minColumn < 0 ? t.column : std::min(minColumn, t.column);
            maxRow = std::max(maxRow, t.row);
            maxColumn = std::max(maxColumn, t.column);
        }
    }
    // The extent counts the two cells the last tile covers.
    PuzzleLevel level(maxColumn + 2, maxRow + 2);
    level.levelName = source.name;
    level.gameModes = source.mode;
    level.tileSets = source.tileSets;
    level.goldTime = static_cast<float>(source.times.gold);
    level.silverTime = static_cast<float>(source.times.silver);
    level.bronzeTime = static_cast<float>(source.times.bronze);
    level.failTime = static_cast<float>(source.failTime);
    // Matched with kAwardTiers by index, so the four lists must stay in the order of that array.
    const std::array<const AwardList*, kAwardTiers.size()> awards{&source.gold, &source.silver,
                                                                  &source.bronze, &source.pass};
    for (std::size_t k = 0; k < kAwardTiers.size(); ++k) {
        // AwardFields gives pointers to the level's own fields, and writing through them fills the
        // level. The numbers of a list must be in the order of those fields.
        const auto fields = AwardFields(level, kAwardTiers[k]);
        for (std::size_t i = 0; i < fields.size(); ++i)
            *fields[i] = static_cast<float>((*awards[k])[i]);
    }
    // Drops any layers the new level already has, so that the pattern holds those of the source
    // and nothing else.
    level.pattern.Layers.clear();
    std::int32_t reversed = 0, total = 0;
    for (const auto& layer : source.layers) {
        auto& out = level.pattern.Layers.emplace_back();
        for (const auto& t : layer) {
            out.addTile(t);
            ++total;
            reversed += t.type == TileType::REVERSED ? 1 : 0;
        }
    }
    level.pattern.minRow = minRow;
    level.pattern.minColumn = minColumn;
    level.numberOfTiles = total;
    level.numberOfReversedTiles = reversed;
    level.numberOfStartingTiles = 0;
    return level;
}

// Copies the text line by line and changes the times line alone, so comments, spacing and grids
// stay as the author wrote them. Without such a line, "name: A\nlayer 0\n" and the times 60 90 120
// become "name: A\ntimes: 60 90 120\nlayer 0\n".
std::string ReplaceMedalTimes(std::string_view text, const MedalTimes& times) {
    const std::string line = "times: " + std::to_string(times.gold) + " " +
                             std::to_string(times.silver) + " " + std::to_string(times.bronze);
    std::string out;
    std::size_t start = 0;
    bool replaced = false;
    std::size_t lastHeaderEnd = std::string::npos;  // where a missing line is inserted
    bool inHeader = true;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        const bool hasNewline = end != std::string_view::npos;
        if (!hasNewline) end = text.size();
        const std::string_view current = text.substr(start, end - start);
        const auto words = SplitWords(StripComment(current));
        // The same test as IsSectionLine. Past the first section line nothing is replaced and the
        // insertion point stays fixed, because ParseGrids accepts no header key there.
        if (inHeader && words.size() == 2 && (words[0] == "layer" || words[0] == "faces")) {
            inHeader = false;
        }
        if (inHeader && !replaced && Trim(current).starts_with("times:")) {
            // Keep a trailing comment of the line.
            const auto comment = current.find("//");
            out += line;
            if (comment != std::string_view::npos)
                out += "  " + std::string(current.substr(comment));
            replaced = true;
        } else {
            out += current;
        }
        if (hasNewline) out += '\n';
        // Measured in out, after the newline was added, so an inserted line starts on a line of
        // its own behind the last header key. Comment lines do not move the point, even when they
        // contain a colon.
        if (inHeader && current.find(':') != std::string_view::npos && !IsCommentLine(current)) {
            lastHeaderEnd = out.size();
        }
        // On a last line without a newline, end is the text's size, so this steps beyond it and
        // ends the loop.
        start = end + 1;
    }
    if (!replaced) {
        // With no header key in the text, the line goes to the very top.
        const std::size_t at = lastHeaderEnd == std::string::npos ? 0 : lastHeaderEnd;
        out.insert(at, line + "\n");
    }
    return out;
}

}  // namespace leveltool
