#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace sound {

struct SoundExportResult {
    std::vector<std::filesystem::path> written;
    // Messages naming the file or folder and the problem.
    std::vector<std::string> errors;
};

// Renders every clip of the sound set and writes it as "<key>.wav" into `folder`, creating
// the folder when it is missing. One line per clip goes to `report` (when given): file, clip
// id, length, channels, loudness, peak, render time and what it sounds like.
SoundExportResult ExportSoundSet(const std::filesystem::path& folder, std::ostream* report);

}  // namespace sound
