/*
 * Finds the game's content folder and reads text files from it. Root() gives the override when one
 * is set and otherwise a default worked out once; List, LoadAllText and LoadText join their paths
 * to it and leave the reading to ReadFile. A missing folder or file shows up as an empty list or
 * an empty optional.
 */
#include "base/Resources.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : self.parent_path();
}

fs::path DefaultRoot() {
    if (const char* env = std::getenv("MAHJONG_CONTENT"); env != nullptr && *env != '\0') {
        return env;
    }
    std::error_code ec;
    const fs::path exe = ExecutableFolder();
    for (const fs::path& candidate : {exe / "content", exe.parent_path() / "content",
                                      exe.parent_path() / "share" / "mahjong" / "content"}) {
        // For a program in /opt/game/bin this tries bin/content, then /opt/game/content, then
        // /opt/game/share/mahjong/content. A folder without "Puzzles" inside is passed over. With
        // an unknown executable path the candidates would be relative to the working directory, so
        // none is taken.
        if (!exe.empty() && fs::is_directory(candidate / "Puzzles", ec)) return candidate;
    }
#ifdef MAHJONG_CONTENT_DIR
    return MAHJONG_CONTENT_DIR;
#else
    return "content";
#endif
}

std::optional<fs::path>& RootOverride() {
    static std::optional<fs::path> root;
    return root;
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    RootOverride() = std::move(root);
}

const fs::path& Resources::Root() {
    // Worked out on the first call, even when an override is set; later changes to the environment
    // variable have no effect.
    static const fs::path defaultRoot = DefaultRoot();
    return RootOverride() ? *RootOverride() : defaultRoot;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(Root() / fs::path(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        // An entry whose kind cannot be read is skipped without ending the loop, since increment
        // resets ec before the condition tests it.
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, hence the sort. It compares text, so "level_10.xml" comes
    // before "level_2.xml" unless numbers are padded with zeros.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<TextResource> Resources::LoadAllText(std::string_view folder) {
    std::vector<TextResource> resources;
    const fs::path base = fs::path(folder);
    for (const std::string& name : List(folder)) {
        // A file that cannot be read is left out, so positions here can differ from those in List.
        if (auto text = ReadFile(Root() / base / name)) {
            resources.push_back({(base / name).generic_string(), std::move(*text)});
        }
    }
    return resources;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const fs::path file = Root() / fs::path(path);
    if (auto text = ReadFile(file)) return text;
    if (!file.has_extension()) {
        for (const char* ext : {".xml", ".txt"}) {
            fs::path withExt = file;
            // Appends to the file name itself, where "/" would start a subfolder: "a" becomes
            // "a.xml". A name like "a.b" already counts as having an extension and never gets
            // here.
            withExt += ext;
            if (auto text = ReadFile(withExt)) return text;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    // An empty file sets the fail state of buffer, not of in, so it yields an empty string and not
    // a missing result.
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

}  // namespace engine
