// Feeds arbitrary bytes to the XML level reader. Besides crashes and sanitizer reports it
// traps when a reader result breaks what the rest of the game relies on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/PuzzleLevelFileHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelLoadError error;
    const auto level = PuzzleLevelFileHandler::ParseXML(text, "fuzz.xml", &error);
    if (!level) {
        // A rejection always says which file, where and why.
        if (error.file != "fuzz.xml" || error.element.empty() || error.reason.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (level->LayersCount() < 1) __builtin_trap();
    for (std::int32_t l = 0; l < level->LayersCount(); ++l) {
        for (const PuzzleTile& tile : level->GetLayer(l)->tiles) {
            if (tile.layer != l) __builtin_trap();
        }
    }
    // Whatever the XML reader accepts, the .puzzle form keeps exactly (times and awards are
    // finite here, so equality is meaningful).
    const auto back = PuzzleLevelFileHandler::DeserializePuzzle(
        PuzzleLevelFileHandler::SerializePuzzle(*level), "fuzz.puzzle", nullptr);
    if (!back || !(*back == *level)) __builtin_trap();
    return 0;
}
