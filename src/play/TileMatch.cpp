/*
 * Decides whether two tiles pair, by lock group when both are unlocking tiles and otherwise by
 * face.
 */
#include "play/TileMatch.h"

#include <cctype>
#include <string>

bool SameFace(const PuzzleTile& a, const PuzzleTile& b) {
    const std::string& x = a.tileValue;
    const std::string& y = b.tileValue;
    // For S and F the first letter alone decides, so "S1" pairs with "S4" although the texts
    // differ.
    if (!x.empty() && !y.empty() && x[0] == y[0] && (x[0] == 'S' || x[0] == 'F')) return true;
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(x[i])) !=
            std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    }
    return true;
}

bool TilesPair(const PuzzleTile& first, const PuzzleTile& second) {
    if (first.type == TileType::UNLOCKING && second.type == TileType::UNLOCKING)
        return first.lockGroup == second.lockGroup;
    // Reached when at most one tile is unlocking; such a tile pairs by its face.
    if (first.type == TileType::FIND || second.type == TileType::FIND) return false;
    return SameFace(first, second);
}
