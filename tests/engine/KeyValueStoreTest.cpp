/*
 * Checks that a store of integers and strings behaves the same in memory and on SQLite, then what
 * is particular to each class. The shared contract is a typed suite: a factory per store type
 * hands the test a store through the common interface. The SQLite tests use a temporary folder
 * owned by their fixture, and look into the database through a separate connection, so that
 * changes still waiting in the store cannot be mistaken for saved ones. Several tests close a
 * store by ending an inner block before they look at the file or open it again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>

#include "base/Paths.h"
#include "base/PlatformLog.h"
#include "base/Resources.h"
#include "engine/Clock.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/SqliteKeyValueStore.h"
#include "engine/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::MemoryKeyValueStore;
using engine::SqliteKeyValueStore;

// ---------------------------------------------------------------------------------------------
// The contract every store keeps.

struct MemoryStoreFactory {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryKeyValueStore>(); }
};
// The folder is a member, not a local of Make, because the store needs it for as long as it is
// open. The store is a local of the test body and so is destroyed before the fixture that holds
// this factory.
struct SqliteStoreFactory {
    enginetest::TempDir dir;
    std::unique_ptr<KeyValueStore> Make() {
        return std::make_unique<SqliteKeyValueStore>(dir / "store.sqlite3");
    }
};

// gtest builds a new fixture for every test, so the factory is new each time and no keys carry
// over from one test to the next.
template <typename Factory>
class KeyValueStoreContract : public ::testing::Test {
  protected:
    Factory factory;
};
using Factories = ::testing::Types<MemoryStoreFactory, SqliteStoreFactory>;
TYPED_TEST_SUITE(KeyValueStoreContract, Factories);

TYPED_TEST(KeyValueStoreContract, ValuesByKindWithDefaults) {
    auto store = this->factory.Make();
    // On a key that was not set, each getter hands back the caller's default.
    EXPECT_FALSE(store->HasKey("sounds"));
    EXPECT_EQ(store->GetInt("sounds", 7), 7);
    EXPECT_EQ(store->GetString("name", "none"), "none");

    // Zero and the empty string are real values. A store that took them for "missing" would return
    // 7 and "x" below instead of 0 and "".
    store->SetInt("sounds", 0);
    store->SetString("Save_oth", "AQEAAAAAAAAA");
    store->SetString("empty", "");
    EXPECT_TRUE(store->HasKey("sounds"));
    EXPECT_EQ(store->GetInt("sounds", 7), 0);
    EXPECT_EQ(store->GetString("Save_oth"), "AQEAAAAAAAAA");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "x"), "");

    // Asking for the other kind gives the default, whichever kind the key holds.
    EXPECT_EQ(store->GetString("sounds", "d"), "d");
    // The text is not parsed as a number: a string under the key counts as having no integer, so
    // -1 comes back.
    EXPECT_EQ(store->GetInt("Save_oth", -1), -1);

    // A key changes kind when set with the other kind.
    store->SetString("sounds", "on");
    // The earlier integer 0 must be gone, not kept beside the new string; otherwise this would
    // return 0 instead of -1.
    EXPECT_EQ(store->GetInt("sounds", -1), -1);
    EXPECT_EQ(store->GetString("sounds"), "on");

    // The two ends of the 32-bit range show that neither store narrows a value or loses its sign.
    store->SetInt("min", INT32_MIN);
    store->SetInt("max", INT32_MAX);
    EXPECT_EQ(store->GetInt("min"), INT32_MIN);
    EXPECT_EQ(store->GetInt("max"), INT32_MAX);
}

TYPED_TEST(KeyValueStoreContract, DeleteAndReadsSeeUnflushedChanges) {
    auto store = this->factory.Make();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    // This flush makes a=1 and b=2 the saved state, so the delete and the sets after it are
    // pending changes laid over saved values. The reads that follow must show the pending side: a
    // gone, b as 3, c as 4.
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("a");
    store->SetInt("b", 3);
    store->SetInt("c", 4);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 3);
    EXPECT_EQ(store->GetInt("c"), 4);
    // Deleting an unknown key is allowed and must not leave a trace that HasKey would take for an
    // entry.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("never-set"));
    // Deleted, then set again before a flush: the set wins.
    store->DeleteKey("c");
    // A pending delete left standing beside this set could remove the key during the flush. The
    // read after the flush expects 5, so the later change has to replace the earlier one.
    store->SetInt("c", 5);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("c"), 5);
    EXPECT_TRUE(store->Flush());  // nothing pending
}

// ---------------------------------------------------------------------------------------------
// The in-memory store's record of flushes.

TEST(MemoryKeyValueStoreTest, FlushedViewLagsUntilFlush) {
    // Follows one key through two flushes. After the first, the flushed view holds 1 while the
    // live value has already moved to 0; the second flush brings the view to 0 and the count to 2.
    MemoryKeyValueStore store;
    store.SetInt("music", 1);
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_TRUE(store.Flushed().empty());
    store.Flush();
    store.SetInt("music", 0);
    EXPECT_EQ(std::get<std::int32_t>(store.Flushed().at("music")), 1);
    store.Flush();
    EXPECT_EQ(std::get<std::int32_t>(store.Flushed().at("music")), 0);
    EXPECT_FALSE(store.HasUnflushedChanges());
    EXPECT_EQ(store.FlushCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// The file store.

class SqliteKeyValueStoreTest : public ::testing::Test {
  protected:
    fs::path File() const { return dir_ / "save.sqlite3"; }

    // What is in the file, read past the store.
    std::map<std::string, std::string> RawEntries(const fs::path& file) const {
        // Failures here are EXPECTs, since ASSERT cannot be used in a function that returns a
        // value; the calling test goes on with whatever was read.
        std::map<std::string, std::string> entries;
        sqlite3* db = nullptr;
        // Opening read-only means a missing file is an error instead of being created empty by the
        // check itself.
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // quote() turns a value into its SQL literal, which keeps the kinds apart: the integer 0
        // comes back as 0, the text 0 as '0' with its quotes.
        EXPECT_EQ(
            sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM entries", -1, &stmt, nullptr),
            SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite owns the column texts, and the next step or the finalize invalidates them, so
            // they are copied into strings here.
            entries[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        }
        // The statement has to go first: sqlite3_close refuses with SQLITE_BUSY while a prepared
        // statement is still alive, and the connection would stay open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return entries;
    }

    // Lists the files set aside under the damaged name. Callers compare the number of copies, so
    // each one must count once.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 is a prefix test. SQLite's write-ahead side files, ending in
            // -wal and -shm, belong to a copy and are not counted as copies of their own.
            if (name.rfind("save.sqlite3.damaged-", 0) == 0 &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    enginetest::TempDir dir_;
};

TEST_F(SqliteKeyValueStoreTest, FlushedValuesSurviveReopeningAndUnflushedOnesAreFlushedAtClose) {
    // Keys and texts that would break SQL built by pasting, and texts with any byte.
    const std::string tricky = "x'); DROP TABLE entries; --";
    // The length is given because the plain constructor would stop at the NUL and keep just "a".
    // The seven bytes are a, NUL, b, 0xff, a double quote, a single quote and a line feed; 0xff is
    // not valid UTF-8.
    const std::string bytes("a\0b\xff\"'\n", 7);
    {
        SqliteKeyValueStore store(File());
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("sounds", 1);
        store.SetString(tricky, bytes);
        store.SetString("text", "Čínština 中文");
        ASSERT_TRUE(store.Flush());
        // This delete is pending at the closing brace as well, so the destructor has both a
        // removal and a new value to write.
        store.DeleteKey("sounds");
        store.SetInt("music", 0);  // left for the destructor
    }
    const auto raw = RawEntries(File());
    EXPECT_EQ(raw.count("sounds"), 0u);
    EXPECT_EQ(raw.at("music"), "0");  // stored as an integer, not as text

    // The new store has nothing but the file to read from. The default 5 differs from the saved 0,
    // so a lost value would show.
    SqliteKeyValueStore store(File());
    EXPECT_FALSE(store.HasKey("sounds"));
    EXPECT_EQ(store.GetInt("music", 5), 0);
    EXPECT_EQ(store.GetString(tricky), bytes);
    EXPECT_EQ(store.GetString("text"), "Čínština 中文");
}

TEST_F(SqliteKeyValueStoreTest, NothingReachesTheFileBeforeFlush) {
    SqliteKeyValueStore store(File());
    store.SetInt("a", 1);
    // RawEntries expects its SELECT to compile, so this also shows that the constructor has
    // created the table before the first flush; just the rows are missing.
    EXPECT_TRUE(RawEntries(File()).empty());
    store.Flush();
    EXPECT_EQ(RawEntries(File()).size(), 1u);
}

TEST_F(SqliteKeyValueStoreTest, DefaultFileLivesInTheDataFolderWhichIsCreated) {
    // The folder is state shared by the whole program and must be chosen before the store is built
    // without a path. None of the three nested folders exists yet.
    engine::Paths::SetApplicationDataFolder(dir_ / "deep/er/folder");
    {
        SqliteKeyValueStore store;
        EXPECT_EQ(store.File(), dir_ / "deep/er/folder" / SqliteKeyValueStore::kDefaultFileName);
        store.SetInt("x", 1);
        EXPECT_TRUE(store.Flush());
    }
    // The name is spelled out here although the constant was used above: a changed
    // kDefaultFileName would pass that check but fail this one.
    EXPECT_TRUE(fs::is_regular_file(dir_ / "deep/er/folder/save.sqlite3"));
    engine::Paths::SetApplicationDataFolder(dir_.path());
}

// Runs three kinds of damage through the same checks: the bad file is renamed with its bytes
// intact, the log names both paths, and an empty, writable store takes its place.
TEST_F(SqliteKeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) { std::ofstream(f) << "this is not a database at all, no"; }},
        {"header with garbage pages",
         [](const fs::path& f) {
             // The first sixteen bytes and the page size are right, but the rest of the header and
             // the pages are filler. Looking at the magic text alone would accept this file.
             std::ofstream out(f, std::ios::binary);
             std::string page(4096 * 3, '\x5a');
             const char header[] = "SQLite format 3";
             std::copy(header, header + 16, page.begin());  // includes the NUL
             page[16] = 0x10;                               // page size 4096
             page[17] = 0x00;
             out << page;
         }},
        {"truncated real database",
         [](const fs::path& f) {
             {
                 SqliteKeyValueStore store(f);
                 // 400 keys spread the data over several pages, so that cutting the file takes
                 // away real content. The inner block closes the store before the file is cut.
                 for (int i = 0; i < 400; ++i)
                     store.SetString("k" + std::to_string(i), "v");
                 store.Flush();
             }
             // A leftover write-ahead log could supply the pages that are about to be cut off.
             // Removing a file that does not exist is no error here.
             fs::remove(fs::path(f.string() + "-wal"));
             fs::remove(fs::path(f.string() + "-shm"));
             // Half of a file made of whole pages plus 100 bytes ends inside a page: 16384 bytes,
             // for example, would become 8292.
             fs::resize_file(f, fs::file_size(f) / 2 + 100);
         }},
    };
    // The copy's name holds a time stamp. With the clock held still, the stamp computed in the
    // check below equals the one the store used.
    engine::ScopedClockOverride pinned(engine::Clock::Now());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so copies from the case before must go or the count of one
        // below would be wrong.
        for (const auto& p : DamagedCopies())
            fs::remove(p);
        fs::remove(File());
        c.damage(File());
        const std::string before = *engine::Resources::ReadFile(File());
        // The capture is declared before the store because the messages it looks for are written
        // by the constructor.
        engine::ScopedLogCapture log;
        SqliteKeyValueStore store(File());
        ASSERT_TRUE(store.DamagedCopy().has_value());
        EXPECT_TRUE(store.IsPersistent());
        const auto copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0], *store.DamagedCopy());
        EXPECT_EQ(copies[0].filename().string(),
                  "save.sqlite3.damaged-" + engine::Clock::FileStamp());
        EXPECT_EQ(*engine::Resources::ReadFile(copies[0]), before);  // kept byte for byte
        EXPECT_TRUE(log.Contains(File().string()));
        EXPECT_TRUE(log.Contains("damaged"));
        EXPECT_TRUE(log.Contains(copies[0].string()));
        // k1 was among the keys of the truncated database. The new store starts empty; it does not
        // carry over what might still be readable.
        EXPECT_FALSE(store.HasKey("k1"));
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Flush());
    }
}

TEST_F(SqliteKeyValueStoreTest, EmptyFileIsAFreshStoreAndRepeatedDamageGetsItsOwnName) {
    // This leaves a file of zero bytes, which SQLite takes for a new, empty database and not for a
    // corrupt one.
    std::ofstream(File()).close();
    {
        engine::ScopedLogCapture log;
        SqliteKeyValueStore store(File());
        EXPECT_FALSE(store.DamagedCopy().has_value());
        // With an explicit path, a normal opening logs nothing. The constructor without a path
        // logs one line, which PathsTest checks.
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(store.IsPersistent());
    }
    // A clock that stands still gives both copies the same stamp, so the second must find another
    // name instead of overwriting the first.
    engine::ScopedClockOverride pinned(engine::Clock::Now());
    for (int i = 0; i < 2; ++i) {
        // Opening the stream truncates the file, so the second round also replaces the good
        // database the first round's store left there.
        std::ofstream(File()) << "garbage garbage garbage garbage " << i;
        engine::ScopedLogCapture log;
        SqliteKeyValueStore store(File());
        ASSERT_TRUE(store.DamagedCopy().has_value());
    }
    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], copies[1]);
}

// Another process holding the file is no damage: the file stays where it is.
TEST_F(SqliteKeyValueStoreTest, LockedFileIsLeftAloneAndFailedFlushesKeepTheirChanges) {
    {
        SqliteKeyValueStore store(File());
        store.SetInt("coins", 10);
        store.Flush();
    }
    sqlite3* other = nullptr;
    // A second connection plays the other process: SQLite's locks hold between connections, even
    // within one program.
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);

    {
        SqliteKeyValueStore store(File(), std::chrono::milliseconds(20));
        ASSERT_TRUE(store.IsPersistent());
        // BEGIN IMMEDIATE takes the write lock at once but still lets others read. The store was
        // opened before this, so it is persistent and just its flush is blocked.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        store.SetInt("coins", 11);
        {
            engine::ScopedLogCapture log;
            EXPECT_FALSE(store.Flush());
            EXPECT_TRUE(log.Contains("cannot save"));
        }
        EXPECT_EQ(store.GetInt("coins"), 11);
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        // Nothing was set again since the failed flush, so the 11 written now must come from the
        // changes that flush kept.
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(RawEntries(File()).at("coins"), "11");
    }

    // Opening while the other holds an exclusive lock: memory only, nothing moved.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        engine::ScopedLogCapture log;
        SqliteKeyValueStore locked(File(), std::chrono::milliseconds(20));
        EXPECT_FALSE(locked.IsPersistent());
        EXPECT_FALSE(locked.DamagedCopy().has_value());
        EXPECT_TRUE(log.Contains("for this run only"));
        locked.SetInt("coins", 12);
        // The value stays readable from memory, yet Flush reports false because there is no file
        // behind this store.
        EXPECT_FALSE(locked.Flush());
        EXPECT_EQ(locked.GetInt("coins"), 12);
    }
    EXPECT_TRUE(DamagedCopies().empty());
    // In exclusive locking mode SQLite keeps its lock even after the commit. The connection must
    // be closed before RawEntries can read the file, which still holds 11 and not the 12 set in
    // memory.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(RawEntries(File()).at("coins"), "11");
}

}  // namespace
