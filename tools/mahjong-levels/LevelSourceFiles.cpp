/*
 * Turns command-line arguments into an ordered list of level sources and reads level files as
 * text. Folders are listed, filtered by file name, sorted and checked for gaps, while other paths
 * pass through unopened. Problems are appended to the caller's list instead of stopping the scan,
 * so one call can report on several arguments.
 */
#include "mahjong-levels/LevelSourceFiles.h"

#include <algorithm>
#include <cstdio>

#include "board/PuzzleLevelFileHandler.h"

namespace leveltool {

namespace fs = std::filesystem;

bool IsLevelFileName(std::string_view name, std::string_view extension) {
    // The length test comes first so that the fixed offsets below stay in range: 9 is "level_"
    // plus three digits, so level_012.txt has 9 + 4 = 13 characters.
    if (name.size() != 9 + extension.size() || !name.starts_with("level_") ||
        !name.ends_with(extension)) {
        return false;
    }
    return std::all_of(name.begin() + 6, name.begin() + 9,
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> ReadTextFile(const fs::path& file, std::string* reason) {
    std::string why;
    auto text = PuzzleLevelFileHandler::ReadLevelFile(file, why);
    if (!text && reason) *reason = std::move(why);
    return text;
}

SourceList CollectLevelSources(const std::vector<std::string>& args,
                               std::vector<std::string>& problems) {
    SourceList list;
    for (const auto& arg : args) {
        std::error_code ec;
        const fs::file_status status = fs::status(arg, ec);
        if (status.type() == fs::file_type::not_found) {
            problems.push_back(arg + ": no such file or folder");
            continue;
        }
        if (!fs::is_directory(status)) {
            // Anything else is read as a file, and the read names what is wrong with it.
            list.files.emplace_back(arg);
            continue;
        }
        list.wholeFolders = true;
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(arg, ec)) {
            if (entry.is_regular_file() &&
                IsLevelFileName(entry.path().filename().string(), ".txt")) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        // After sorting, the number in a name must equal its index. With 000, 001 and 003, index 2
        // meets number 3, so level_002.txt is reported. The loop stops there because one gap
        // shifts each later level too.
        for (std::size_t k = 0; k < found.size(); ++k) {
            const auto name = found[k].filename().string();
            const auto number = std::stoi(name.substr(6, 3));
            if (number != static_cast<int>(k)) {
                char expected[32];
                std::snprintf(expected, sizeof expected, "level_%03zu.txt", k);
                problems.push_back((fs::path(arg) / expected).string() +
                                   ": missing; the game numbers levels by their place in the "
                                   "folder, so " +
                                   name + " would become level " + std::to_string(k));
                break;
            }
        }
        if (found.empty()) problems.push_back(arg + ": holds no level_NNN.txt source");
        list.files.insert(list.files.end(), found.begin(), found.end());
    }
    return list;
}

}  // namespace leveltool
