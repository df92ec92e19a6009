#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One packaged text resource: its path relative to the content root, and its text.
struct TextResource {
    std::string path;
    std::string text;
};

// Packaged resources, rooted at the game's content folder. The root is, in this order: the one
// set by SetRoot, the environment variable MAHJONG_CONTENT, the "content" folder beside the
// executable's folder, and the source tree's content folder.
class Resources {
  public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Every regular file of the folder (not its subfolders), ordered by file name (byte order),
    // so that names like "level_000.xml" give the level order.
    static std::vector<TextResource> LoadAllText(std::string_view folder);
    // File names of the folder in the same order, without reading them.
    static std::vector<std::string> List(std::string_view folder);
    // One resource by path; a path without an extension also matches "<path>.xml" and
    // "<path>.txt". Nothing when it does not exist or cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);

    // Reads a whole file; nothing on failure.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
