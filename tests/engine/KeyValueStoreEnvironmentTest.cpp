#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "base/Resources.h"
#include "engine/SqliteKeyValueStore.h"
#include "engine/support/OtherUser.h"
#include "engine/support/SmallTmpfs.h"
#include "engine/support/TempDir.h"
#include "engine/support/TestVfs.h"

// A store that cannot be used for a reason of the machine (no space, no permission, a read-only
// folder, a folder in the way) is no damaged store: the file stays as it is, the run plays
// from what can be read and the next start uses the file again.
namespace {

namespace fs = std::filesystem;
using engine::SqliteKeyValueStore;

constexpr std::int32_t kSavedCoins = 999;

// Writes the player's save as a finished run leaves it.
void WriteSave(const fs::path& file, std::int32_t coins = kSavedCoins) {
    SqliteKeyValueStore store(file);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("coins", coins);
    store.SetString("Save_oth", "AQEAAAAAAAAA");
    ASSERT_TRUE(store.Flush());
}

// Leaves the latest flush in the WAL journal only, as a run that was killed does.
void WriteSaveAndDie(const fs::path& file, std::int32_t coins) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new SqliteKeyValueStore(file);  // never closed
        store->SetInt("coins", coins);
        _exit(store->Flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// What one start of the store did, in a form a child process can send back.
struct Outcome {
    bool persistent = false;
    bool movedAside = false;
    std::int32_t coins = -1;  // -1: not read
    bool flushed = false;
    std::vector<std::string> log;

    std::string ToText() const {
        std::ostringstream out;
        out << persistent << '\n' << movedAside << '\n' << coins << '\n' << flushed << '\n';
        for (const auto& line : log)
            out << line << '\n';
        return out.str();
    }
    static Outcome FromText(const std::string& text) {
        Outcome o;
        std::istringstream in(text);
        in >> o.persistent >> o.movedAside >> o.coins >> o.flushed;
        in.ignore();
        for (std::string line; std::getline(in, line);)
            o.log.push_back(line);
        return o;
    }
    std::string Log() const {
        std::string all;
        for (const auto& line : log)
            all += line + "\n";
        return all;
    }
    bool LogHas(const std::string& fragment) const {
        return Log().find(fragment) != std::string::npos;
    }
    // Lines that tell the player progress will not be kept.
    long NotKeptLines() const {
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("will not be saved") != std::string::npos;
        });
    }
};

// Opens the store, reads the coins, tries to save twice.
Outcome Start(const fs::path& file) {
    Outcome o;
    engine::ScopedLogCapture log;
    {
        SqliteKeyValueStore store(file, std::chrono::milliseconds(50));
        o.persistent = store.IsPersistent();
        o.movedAside = store.DamagedCopy().has_value();
        o.coins = store.GetInt("coins", -1);
        store.SetInt("coins", 5);
        o.flushed = store.Flush();
        store.SetInt("coins", 6);
        o.flushed = store.Flush() || o.flushed;
    }
    o.log = log.Lines();
    return o;
}

// The save's files in the folder, by name, with their size and a hash of their bytes. SQLite's
// index of the journal ("-shm") and empty journals it creates while trying are no content.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (name == "filler" || name.ends_with("-shm")) continue;
        if (!entry.is_regular_file()) {
            files[name] = "<folder>";
            continue;
        }
        const std::string bytes = engine::Resources::ReadFile(entry.path()).value();
        if (bytes.empty() && name.ends_with("-wal")) continue;
        files[name] = std::to_string(bytes.size()) + " bytes, hash " +
                      std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

void ExpectLeftAloneAndSaidOnce(const Outcome& o) {
    EXPECT_FALSE(o.persistent);
    EXPECT_FALSE(o.movedAside);
    EXPECT_FALSE(o.flushed);
    EXPECT_EQ(o.NotKeptLines(), 1) << o.Log();
    EXPECT_FALSE(o.LogHas("damaged")) << o.Log();
    EXPECT_FALSE(o.LogHas("not an error")) << o.Log();
}

// ---------------------------------------------------------------------------------------------
// Without mounting: folders in the way, permissions (under another user when root, who passes
// every permission check), and a file layer that cannot share memory.

TEST(SqliteKeyValueStoreEnvironmentTest, MachineFaultsLeaveTheFileAndTheNextStartUsesIt) {
    struct Case {
        const char* name;
        // Makes the fault in a folder holding a save; the save file is `file`.
        std::function<void(const fs::path& file)> make;
        std::function<void(const fs::path& file)> undo;
        const char* reason;  // in the log
        bool progressRead;
        bool asOtherUser;  // the fault is a permission, which root passes
    };
    const auto wal = [](const fs::path& f) { return fs::path(f.string() + "-wal"); };
    const Case cases[] = {
        {"a folder in place of the file",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directories(f / "inside");
         },
         [](const fs::path& f) {
             fs::remove_all(f);
             WriteSave(f);
         },
         "a folder is where the save file should be", false, false},
        {"a folder in place of the journal",
         [&](const fs::path& f) { fs::create_directories(wal(f) / "inside"); },
         [&](const fs::path& f) { fs::remove_all(wal(f)); }, "journal file", true, false},
        {"a file the player may not read",
         [](const fs::path& f) { fs::permissions(f, fs::perms::none); },
         [](const fs::path& f) {
             fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
         },
         "permission denied", false, true},
        {"a write-protected file",
         [](const fs::path& f) {
             fs::permissions(
                 f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         [](const fs::path& f) {
             fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
         },
         "can only be read", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempDir dir;
        // Writable for everyone, so that moving the file aside would succeed as any user.
        fs::permissions(dir.path(), fs::perms::all);
        const fs::path file = dir / "save.sqlite3";
        WriteSave(file);
        c.make(file);
        const auto before = Contents(dir.path());

        Outcome o;
        if (c.asOtherUser && geteuid() == 0) {
            const auto text = enginetest::RunAsNobody([&] { return Start(file).ToText(); });
            ASSERT_TRUE(text.has_value()) << "cannot run as the user nobody";
            o = Outcome::FromText(*text);
        } else {
            o = Start(file);
        }
        ExpectLeftAloneAndSaidOnce(o);
        EXPECT_TRUE(o.LogHas(c.reason)) << o.Log();
        EXPECT_TRUE(o.LogHas(file.string())) << o.Log();
        EXPECT_EQ(o.coins, c.progressRead ? kSavedCoins : -1);
        EXPECT_EQ(Contents(dir.path()), before);

        c.undo(file);
        const Outcome next = Start(file);
        EXPECT_TRUE(next.persistent);
        EXPECT_EQ(next.coins, kSavedCoins);
        EXPECT_TRUE(next.flushed);
    }
}

// The durability of a flush rests on the WAL journal being synced before each commit returns;
// a killed process keeps the system's cache, so only counting the syncs shows a change.
TEST(SqliteKeyValueStoreEnvironmentTest, EveryFlushSyncsTheJournalToDisk) {
    enginetest::TempDir dir;
    enginetest::TestVfs vfs;
    SqliteKeyValueStore store(dir / "save.sqlite3");
    ASSERT_TRUE(store.IsPersistent());
    for (int flush = 0; flush < 5; ++flush) {
        SCOPED_TRACE("flush " + std::to_string(flush));
        store.SetInt("coins", flush);
        const int before = vfs.walSyncs;
        ASSERT_TRUE(store.Flush());
        EXPECT_GE(vfs.walSyncs - before, 1);
    }
}

// Without shared memory SQLite keeps its rollback journal, whose commits are not synced the
// same way: the store must not write then.
TEST(SqliteKeyValueStoreEnvironmentTest, StoreThatCannotHaveItsJournalDoesNotWrite) {
    enginetest::TempDir dir;
    Outcome o;
    {
        enginetest::TestVfs vfs(enginetest::TestVfs::SharedMemory::kNo);
        o = Start(dir / "save.sqlite3");
    }
    ExpectLeftAloneAndSaidOnce(o);
    EXPECT_TRUE(o.LogHas("cannot switch to the WAL journal")) << o.Log();
}

// A flush that fails logs its own reason (not what the rollback after it said), keeps the
// changes and writes them with the next flush.
TEST(SqliteKeyValueStoreEnvironmentTest, FailedFlushSaysWhyAndKeepsTheChanges) {
    enginetest::TempDir dir;
    const fs::path file = dir / "save.sqlite3";
    enginetest::TestVfs vfs;
    {
        SqliteKeyValueStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetString("big", std::string(64 * 1024, 'b'));
        vfs.failWrites = true;
        {
            engine::ScopedLogCapture log;
            EXPECT_FALSE(store.Flush());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("cannot save: the disk is full")) << log.Lines()[0];
            EXPECT_FALSE(log.Contains("not an error"));
            EXPECT_FALSE(log.Contains("no transaction is active"));
        }
        vfs.failWrites = false;
        EXPECT_TRUE(store.Flush());
    }
    SqliteKeyValueStore again(file);
    EXPECT_EQ(again.GetString("big").size(), 64u * 1024);
}

// ---------------------------------------------------------------------------------------------
// On a small tmpfs data folder: a real full disk and a real read-only folder.

class SqliteKeyValueStoreOnSmallDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string why = disk_.Mount(256 * 1024);
        if (!why.empty()) GTEST_SKIP() << "no small tmpfs data folder: " << why;
    }
    fs::path File() const { return disk_ / "save.sqlite3"; }
    std::map<std::string, std::string> SaveFiles() const { return Contents(disk_.path()); }

    enginetest::SmallTmpfs disk_;
};

TEST_F(SqliteKeyValueStoreOnSmallDiskTest, FullDiskAtStartKeepsTheSave) {
    WriteSave(File());
    disk_.Fill();
    const auto before = SaveFiles();
    const Outcome o = Start(File());
    ExpectLeftAloneAndSaidOnce(o);
    EXPECT_TRUE(o.LogHas("the disk is full")) << o.Log();
    EXPECT_EQ(o.coins, kSavedCoins);
    EXPECT_EQ(SaveFiles(), before);

    disk_.Free();
    const Outcome next = Start(File());
    EXPECT_TRUE(next.persistent);
    EXPECT_EQ(next.coins, kSavedCoins);
    EXPECT_TRUE(next.flushed);
}

TEST_F(SqliteKeyValueStoreOnSmallDiskTest, FirstRunOnAFullDiskSaysWhyAndTheNextStartIsFresh) {
    disk_.Fill();
    const Outcome o = Start(File());
    EXPECT_FALSE(o.flushed);
    EXPECT_TRUE(o.LogHas("the disk is full")) << o.Log();
    EXPECT_FALSE(o.LogHas("no transaction is active")) << o.Log();
    EXPECT_FALSE(o.LogHas("not an error")) << o.Log();
    EXPECT_FALSE(o.LogHas("damaged")) << o.Log();

    disk_.Free();
    const Outcome next = Start(File());
    EXPECT_TRUE(next.persistent);
    EXPECT_FALSE(next.movedAside);
    EXPECT_TRUE(next.flushed);
}

TEST_F(SqliteKeyValueStoreOnSmallDiskTest, DiskFillingDuringTheRunFailsFlushesUntilSpaceReturns) {
    WriteSave(File());
    {
        SqliteKeyValueStore store(File());
        ASSERT_TRUE(store.IsPersistent());
        disk_.Fill();
        store.SetString("big", std::string(64 * 1024, 'b'));
        {
            engine::ScopedLogCapture log;
            EXPECT_FALSE(store.Flush());
            EXPECT_TRUE(log.Contains("the disk is full")) << log.Lines().at(0);
            EXPECT_FALSE(log.Contains("not an error"));
        }
        EXPECT_EQ(store.GetString("big").size(), 64u * 1024);
        disk_.Free();
        EXPECT_TRUE(store.Flush());
    }
    SqliteKeyValueStore again(File());
    EXPECT_EQ(again.GetInt("coins"), kSavedCoins);
    EXPECT_EQ(again.GetString("big").size(), 64u * 1024);
}

TEST_F(SqliteKeyValueStoreOnSmallDiskTest, ReadOnlyFolderPlaysFromTheSave) {
    struct Case {
        const char* name;
        bool killed;  // the last run left its latest flush in the journal
        std::int32_t coins;
    };
    const Case cases[] = {{"after a finished run", false, kSavedCoins},
                          {"after a killed run", true, 777}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(disk_.Remount(false), "");
        for (const auto& entry : fs::directory_iterator(disk_.path()))
            fs::remove_all(entry.path());
        WriteSave(File());
        if (c.killed) WriteSaveAndDie(File(), c.coins);
        const auto before = SaveFiles();
        ASSERT_EQ(disk_.Remount(true), "");

        const Outcome o = Start(File());
        ExpectLeftAloneAndSaidOnce(o);
        EXPECT_TRUE(o.LogHas("read-only")) << o.Log();
        EXPECT_EQ(o.coins, c.coins);
        EXPECT_EQ(SaveFiles(), before);

        ASSERT_EQ(disk_.Remount(false), "");
        const Outcome next = Start(File());
        EXPECT_TRUE(next.persistent);
        EXPECT_EQ(next.coins, c.coins);
        EXPECT_TRUE(next.flushed);
    }
}

}  // namespace
