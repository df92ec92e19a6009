#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "board/PuzzleLevel.h"

// Why a level file was rejected: the file, the element that was wrong, and the reason.
struct LevelLoadError {
    std::string file;
    std::string element;
    std::string reason;

    // One line for a person: "<file>: <element>: <reason>".
    std::string Describe() const;
};

// Reads level files. Level id N is entry N of the text resources of "Puzzles/" in their fixed
// order. Keeps no state: every call reads the file again and returns a new record.
class PuzzleLevelFileHandler {
  public:
    // The level of that id, or nothing when there is no such file, it cannot be read or its
    // content is bad (each written to the platform log, naming the file).
    static std::optional<PuzzleLevel> LoadXML(std::int32_t filenameID);

    // The level stored as "<application data>/Resources/Puzzles/<id>.puzzle", or nothing (the
    // reason is logged as for LoadXML).
    static std::optional<PuzzleLevel> Load(std::int32_t filename);

    // Largest level file that is read. A shipped level is a few kB; the cap keeps a wrong file
    // (a disk image, a log) from being read into memory whole.
    static constexpr std::uintmax_t kMaxLevelFileBytes = 16 * 1024 * 1024;

    // Reads one level file, following symlinks: only a regular file of at most
    // kMaxLevelFileBytes, and never by waiting (a FIFO without a writer is refused at once). On
    // failure returns nothing and sets reason to the cause in plain words: "no such file",
    // "permission denied", "symlink loop (too many levels of symbolic links)", "it is a folder",
    // "not a regular file (a FIFO)" and the like, "too large for a level file (N bytes, at most
    // 16 MB)", or the system's message.
    static std::optional<std::string> ReadLevelFile(const std::filesystem::path& file,
                                                    std::string& reason);

    // Parses one level document; on bad content returns nothing and fills error.
    static std::optional<PuzzleLevel> ParseXML(std::string_view text, std::string_view fileName,
                                               LevelLoadError* error);

    // Largest count a tile set may have. The deal generator makes a face list entry for every
    // face of every count up front, so an absurd count (a typo of "2000000000" for "2") would
    // exhaust memory when the level is dealt; no layout needs more than a handful per suit.
    static constexpr std::int32_t kMaxTileSetCount = 1000;

    // The .puzzle serialization (a line-based text form, documented next to its writer).
    static constexpr std::int32_t kPuzzleFormatVersion = 1;
    static std::string SerializePuzzle(const PuzzleLevel& level);
    static std::optional<PuzzleLevel> DeserializePuzzle(std::string_view text,
                                                        std::string_view fileName,
                                                        LevelLoadError* error);

    // Number of level files (entries of "Puzzles/").
    static std::int32_t CountLevelFiles();
};
