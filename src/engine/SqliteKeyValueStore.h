#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/EntriesKeyValueStore.h"

namespace engine {

// The player's store on disk: one SQLite database in the player's data folder. Sets are kept
// in memory; Flush writes them in one committed transaction (WAL journal, synchronous=FULL),
// so a crash or power loss leaves the state of the last finished flush. Unflushed changes are
// flushed when the store is destroyed.
//
// Opening checks that the WAL journal and synchronous=FULL really took effect; without them
// the store does not write.
//
// A file that SQLite finds damaged (or not a database) is moved aside to
// "<name>.damaged-<stamp>" (never deleted) and a fresh store is started. Any other failure (a
// full disk, an I/O error, permissions, a read-only folder, a lock, a folder in the file's
// place) leaves the file as it is: the run plays from what can be read from it without writing
// (or from first-run values), keeps its values in memory, and every flush reports failure;
// the next start uses the file again. The log says why, in plain words.
class SqliteKeyValueStore final : public EntriesKeyValueStore {
  public:
    static constexpr const char* kDefaultFileName = "save.sqlite3";
    // The store's file in the player's data folder; empty when there is no usable folder.
    static std::filesystem::path DefaultFile();

    // The player's store in the data folder. Says in the log where that is and why.
    SqliteKeyValueStore();
    // `busyTimeout`: how long a write waits for another process that holds the file locked.
    explicit SqliteKeyValueStore(std::filesystem::path file,
                                 std::chrono::milliseconds busyTimeout = std::chrono::seconds(2));
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool Flush() override;

    const std::filesystem::path& File() const { return file_; }
    // False when no database could be opened and values live in memory only.
    bool IsPersistent() const { return database_ != nullptr; }
    // Where a damaged file found at opening was moved, if one was.
    const std::optional<std::filesystem::path>& DamagedCopy() const { return damagedCopy_; }

  private:
    struct Database;

    void Open();
    // Renames the file and its journal files aside; true when a fresh file may be started.
    bool MoveAside(const std::string& reason);
    // Reads what the file holds without writing to it, for a run kept in memory.
    void RunFromMemory(const std::string& reason, int code, bool damaged);

    std::filesystem::path file_;
    std::chrono::milliseconds busyTimeout_;
    std::unique_ptr<Database> database_;
    std::optional<std::filesystem::path> damagedCopy_;
    bool reportedMemoryOnly_ = false;
};

}  // namespace engine
