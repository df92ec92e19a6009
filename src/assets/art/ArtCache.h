#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "assets/art/Atlas.h"

namespace art {

// Drawn atlases kept on disk between runs, so start-up reads pictures instead of drawing them.
// One file per group and scale, named after both and the content key; a file is trusted only
// when its header, sizes and checksum all agree. A damaged or foreign file is reported in the
// platform log, naming the file and the problem, and ignored (the caller draws again and the
// next write replaces it).
class ArtCache {
  public:
    explicit ArtCache(std::filesystem::path folder);

    // $XDG_CACHE_HOME/mahjong, else ~/.cache/mahjong; empty when neither can be found.
    static std::filesystem::path DefaultFolder();

    // The file of a group at a scale under a key.
    std::filesystem::path FileFor(std::string_view group, double scale, std::uint64_t key) const;

    std::optional<Atlas> Read(std::string_view group, double scale, std::uint64_t key) const;
    // The same without logging: a damaged file's log line is put in `problem` instead (for
    // readers on other threads, which leave logging to their caller).
    std::optional<Atlas> Read(std::string_view group, double scale, std::uint64_t key,
                              std::string& problem) const;
    // Writes through a temporary file and a rename, and removes the group's files of other keys
    // at the same scale. False (with a log line) when the folder or file cannot be written.
    bool Write(const Atlas& atlas, std::uint64_t key) const;

    const std::filesystem::path& Folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

// A fast 64-bit checksum over words, for whole atlas files.
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size);

// FNV-1a, 64 bits: the cache key.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);
std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size, std::uint64_t seed);

}  // namespace art
