#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/PuzzleLevel.h"

// The editable source form of one level (content/levels-src/level_NNN.txt): a header of
// "key: value" lines, then one ASCII grid per layer at half-tile resolution. The format is
// described for authors in content/levels-src/README.md.
namespace leveltool {

// Seven award values in file order: coins, undo, shuffle, hint, dragon breath, smoke bomb,
// lucky charm.
using AwardList = std::array<std::int32_t, 7>;

// Medal times in seconds, before the game raises them: gold, silver, bronze.
struct MedalTimes {
    std::int32_t gold = 0, silver = 0, bronze = 0;
    friend bool operator==(const MedalTimes&, const MedalTimes&) = default;
};

struct LevelSource {
    std::string file;  // as given on the command line, for messages
    std::string name;
    GameMode mode = GameMode::CLASSIC;
    TileSetCounts tileSets;
    AwardList gold{}, silver{}, bronze{}, pass{};
    std::int32_t failTime = 0;
    MedalTimes times;
    // The medal rule simulate applies to this level: times = percentile x factor + slack.
    double medalFactor = 1.0;
    std::int32_t medalSlack = 0;
    // Layers bottom first; tiles in reading order (row, then column), which is the file order
    // of the built XML and so the order every board scan meets them in.
    std::vector<std::vector<PuzzleTile>> layers;
    bool storedFaces = false;  // the grids carry faces for every tile that gets one
};

// One problem of a source, with the 1-based line it was found on (0 when it concerns the
// whole file).
struct SourceProblem {
    std::string file;
    std::int32_t line = 0;
    std::string message;

    // "<file>:<line>: <message>", or "<file>: <message>" without a line.
    std::string Describe() const;
};

// Parses and checks one source. Every problem found is appended to problems; the level comes
// back only when there were none.
std::optional<LevelSource> ParseLevelSource(std::string_view text, std::string_view fileName,
                                            std::vector<SourceProblem>& problems);

// The level record the built XML file describes.
PuzzleLevel ToPuzzleLevel(const LevelSource& source);

// How many pairs of faces the tile sets deal (one set of a suit of nine faces gives 9 pairs,
// winds 4, dragons 3, seasons and flowers 2 each).
std::int32_t CountValueEntries(const TileSetCounts& tileSets);

// Tiles the deal pairs by face: everything but IMMOBILE, FIND and UNLOCKING tiles.
std::int32_t CountOrdinaryTiles(const LevelSource& source);

// The source text with its "times:" line set to the given times (added after the header's
// last line when there is none). Everything else is kept byte for byte.
std::string ReplaceMedalTimes(std::string_view text, const MedalTimes& times);

}  // namespace leveltool
