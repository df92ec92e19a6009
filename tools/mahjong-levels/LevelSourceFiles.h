#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leveltool {

struct SourceList {
    std::vector<std::filesystem::path> files;
    bool wholeFolders = false;  // at least one folder was given, not only single files
};

// The level sources named by args: files as given, folders expanded to their level_NNN.txt
// files in name order. A folder must number its levels 000, 001, ... without gaps, because the
// game gives each level file the id of its place in the folder.
SourceList CollectLevelSources(const std::vector<std::string>& args,
                               std::vector<std::string>& problems);

// "level_" + three digits + extension.
bool IsLevelFileName(std::string_view name, std::string_view extension);

// The whole file, byte for byte, read as the game reads a level file (a regular file of at most
// PuzzleLevelFileHandler::kMaxLevelFileBytes); nothing when it cannot be read, and then, when
// reason is given, why ("no such file", "not a regular file (a FIFO)", ...).
std::optional<std::string> ReadTextFile(const std::filesystem::path& file,
                                        std::string* reason = nullptr);

}  // namespace leveltool
