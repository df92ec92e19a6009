/*
 * Deals random faces onto a board in two draws: first which pair values are used, then which tile
 * gets which face. The tiles to fill are gathered as pointers into the level, the pair values are
 * expanded to two faces each, and the shuffled faces are written back through those pointers.
 * Nothing is written until the count check has passed, so a refused deal leaves the level
 * unchanged.
 */
#include "board/RandomFaces.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/PuzzleOperations.h"

namespace {

template <class T>
void ShuffleWith(std::vector<T>& list, std::mt19937& rng) {
    for (std::size_t i = list.size(); i > 1; --i) {
        std::uniform_int_distribution<std::size_t> pick(0, i - 1);
        std::swap(list[i - 1], list[pick(rng)]);
    }
}

// A count of 2 for the suit gives eight numbers, 1 to 4 twice; a suit the level lacks gives an
// empty pool, which Numbered refills.
std::vector<int> FaceNumbers(const PuzzleLevel& level, TileSet suit, std::mt19937& rng) {
    std::vector<int> pool;
    for (const auto& [set, count] : level.tileSets) {
        if (set != suit) continue;
        for (std::int32_t c = 0; c < count; ++c) {
            for (int n = 1; n <= 4; ++n)
                pool.push_back(n);
        }
    }
    ShuffleWith(pool, rng);
    return pool;
}

// A season or flower takes the next number of its pool; a board can need more of them than the
// tile sets number, and then the numbers repeat.
std::string Numbered(char letter, std::vector<int>& pool) {
    if (pool.empty()) pool = {1, 2, 3, 4};
    const int n = pool.back();
    pool.pop_back();
    return std::string(1, letter) + std::to_string(n);
}

}  // namespace

bool DealRandomFaces(PuzzleLevel& level, std::mt19937& rng) {
    std::vector<PuzzleTile*> dealt;
    std::vector<PuzzleTile*> find;
    for (PuzzleLayer& layer : level.pattern.Layers) {
        for (PuzzleTile& tile : layer.tiles) {
            if (tile.type == TileType::FIND) find.push_back(&tile);
            if (tile.type == TileType::STANDARD || tile.type == TileType::REVERSED ||
                tile.type == TileType::LOCKED) {
                dealt.push_back(&tile);
            }
        }
    }
    std::vector<std::string> values = PuzzleOperations::GenerateTileValues(level);
    // Seven tiles make 3 pairs and 6 faces, so the last tile gathered is left out.
    const std::size_t pairs = dealt.size() / 2;
    if (values.size() < pairs) return false;
    // The list comes reordered by the board's own generator; sorted, the draw below is rng's.
    std::sort(values.begin(), values.end());
    ShuffleWith(values, rng);
    std::vector<int> seasons = FaceNumbers(level, TileSet::SEASONS, rng);
    std::vector<int> flowers = FaceNumbers(level, TileSet::FLOWERS, rng);
    std::vector<std::string> faces;
    faces.reserve(2 * pairs);
    for (std::size_t p = 0; p < pairs; ++p) {
        for (int k = 0; k < 2; ++k) {
            const std::string& value = values[p];
            // Each half of the pair draws its own number, so one "S" can become S1 and S3.
            if (value == "S") {
                faces.push_back(Numbered('S', seasons));
            } else if (value == "F") {
                faces.push_back(Numbered('F', flowers));
            } else {
                faces.push_back(value);
            }
        }
    }
    // Without this second shuffle both faces of a pair would land on neighbouring entries of
    // dealt.
    ShuffleWith(faces, rng);
    for (std::size_t k = 0; k < faces.size(); ++k)
        dealt[k]->tileValue = std::move(faces[k]);
    for (PuzzleTile* tile : find)
        tile->tileValue = "Z";
    return true;
}
