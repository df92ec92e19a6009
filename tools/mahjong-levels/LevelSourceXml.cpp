/*
 * Writes a level record as the XML text of a level file. LevelXmlText builds one string from top
 * to bottom, sending simple fields through Element and assembling tile lines directly. The order
 * of the output matters, because the loader takes a tile's fields by position. Nothing here
 * touches a file or keeps state between calls, so the text depends on the level alone.
 */
#include "mahjong-levels/LevelSourceXml.h"

#include <charconv>
#include <cmath>

#include "board/EnumNames.h"
#include "board/LevelAwards.h"

namespace leveltool {

namespace {

// Covers the characters that would break element text, plus the double quote. Working one
// character at a time means the "&" of an entity just written is not escaped again: "a<b" becomes
// "a&lt;b".
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Whole numbers without a decimal point; anything else in the shortest form that reads back
// to the same float.
std::string Number(float value) {
    // The bound keeps the cast to long long in range, and the finite test keeps infinities and NaN
    // away from it. So 90.0f gives "90", while 2.5f fails the floor comparison and goes to
    // to_chars.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9f) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// One tier's seven awards, comma-separated in file order.
std::string AwardText(const PuzzleLevel& level, std::string_view tier) {
    std::string text;
    for (const float* field : AwardFields(level, tier)) {
        if (!text.empty()) text += ',';
        text += Number(*field);
    }
    return text;
}

// The value goes in as it stands, so a caller with free text, such as the level name, must pass it
// through Escape first.
void Element(std::string& out, std::string_view indent, std::string_view name,
             std::string_view value) {
    out += indent;
    out += '<';
    out += name;
    out += '>';
    out += value;
    out += "</";
    out += name;
    out += ">\n";
}

}  // namespace

std::string LevelXmlText(const PuzzleLevel& level) {
    const PuzzleLevel& l = level;
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<level>\n";
    Element(out, "  ", "levelName", Escape(l.levelName));
    Element(out, "  ", "goldTime", Number(l.goldTime));
    Element(out, "  ", "silverTime", Number(l.silverTime));
    Element(out, "  ", "bronzeTime", Number(l.bronzeTime));
    Element(out, "  ", "failTime", Number(l.failTime));
    for (const char* tier : kAwardTiers) {
        Element(out, "  ", std::string(tier) + "Award", AwardText(l, tier));
    }
    Element(out, "  ", "numberOfTiles", std::to_string(l.numberOfTiles));
    Element(out, "  ", "numberOfReversedTiles", std::to_string(l.numberOfReversedTiles));
    Element(out, "  ", "numberOfStartingTiles", std::to_string(l.numberOfStartingTiles));
    out += "  <gameModes>\n";
    Element(out, "    ", "mode", GameModeName(l.gameModes));
    out += "  </gameModes>\n  <tileSets>\n";
    // Each set is one element holding name and count with a comma between them, in the iteration
    // order of tileSets.
    for (const auto& [set, count] : l.tileSets) {
        Element(out, "    ", "set", std::string(TileSetName(set)) + "," + std::to_string(count));
    }
    out += "  </tileSets>\n  <pattern>\n";
    Element(out, "    ", "rows", std::to_string(l.pattern.Rows));
    Element(out, "    ", "columns", std::to_string(l.pattern.Columns));
    Element(out, "    ", "minRow", std::to_string(l.pattern.minRow));
    Element(out, "    ", "minColumn", std::to_string(l.pattern.minColumn));
    out += "    <layers>\n";
    // The layer number written with each tile is the index k of its layer in Layers, so moving a
    // layer within the vector renumbers its tiles.
    for (std::size_t k = 0; k < l.pattern.Layers.size(); ++k) {
        out += "      <layer>\n";
        for (const auto& t : l.pattern.Layers[k].tiles) {
            // The loader reads a tile's fields by position: row, column, layer, value, lock
            // group, type.
            out += "        <tile><row>" + std::to_string(t.row) + "</row><column>" +
                   std::to_string(t.column) + "</column><layer>" + std::to_string(k) +
                   "</layer><value>" + Escape(t.tileValue) + "</value><lockGroup>" +
                   std::to_string(t.lockGroup) + "</lockGroup><type>" +
                   std::string(TileTypeName(t.type)) + "</type></tile>\n";
        }
        out += "      </layer>\n";
    }
    out += "    </layers>\n  </pattern>\n</level>\n";
    return out;
}

}  // namespace leveltool
