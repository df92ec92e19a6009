// Feeds arbitrary bytes to the .puzzle reader; what it accepts must write back to a form that
// reads to the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/PuzzleLevelFileHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelLoadError error;
    const auto level = PuzzleLevelFileHandler::DeserializePuzzle(text, "fuzz.puzzle", &error);
    if (!level) {
        if (error.file != "fuzz.puzzle" || error.element.empty() || error.reason.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    // Compared as text: a stored NaN never equals itself as a record.
    const std::string once = PuzzleLevelFileHandler::SerializePuzzle(*level);
    const auto again = PuzzleLevelFileHandler::DeserializePuzzle(once, "again.puzzle", nullptr);
    if (!again || PuzzleLevelFileHandler::SerializePuzzle(*again) != once) __builtin_trap();
    return 0;
}
