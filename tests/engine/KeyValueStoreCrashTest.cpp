#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/SqliteKeyValueStore.h"
#include "engine/support/TempDir.h"

namespace {

constexpr int kKeys = 20;

// The writer: each round sets every key to the next generation number, records that number
// under "generation" and flushes; it runs until it is killed.
[[noreturn]] void WriteGenerationsForever(const std::filesystem::path& file) {
    engine::SqliteKeyValueStore store(file);
    for (std::int32_t generation = store.GetInt("generation") + 1;; ++generation) {
        for (int i = 0; i < kKeys; ++i)
            store.SetInt("k_" + std::to_string(i), generation);
        store.SetInt("generation", generation);
        if (!store.Flush()) _exit(3);
    }
}

struct FileState {
    std::string integrity;
    int generation = 0;  // 0: nothing flushed yet
    std::vector<int> keys;
};

FileState ReadFile(const std::filesystem::path& file) {
    FileState state;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        state.integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    // The table may not exist yet when the writer died while creating it.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const int value = sqlite3_column_int(stmt, 1);
            if (key == "generation") {
                state.generation = value;
            } else {
                state.keys.push_back(value);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return state;
}

// Kills the writer at random moments, also in the middle of commits, and checks that the file
// always holds exactly one flushed generation and never loses a flushed one.
TEST(SqliteKeyValueStoreCrashTest, KilledWriterLeavesExactlyOneFlushedState) {
    enginetest::TempDir dir;
    const auto file = dir / "save.sqlite3";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 6000);

    int previous = 0;
    int runsWithProgress = 0;
    for (int run = 0; run < 200; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteGenerationsForever(file);

        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own, status " << status;

        const FileState state = ReadFile(file);
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_EQ(state.integrity, "ok");
        ASSERT_GE(state.generation, previous) << "a flushed generation was lost";
        if (state.generation == 0) {
            ASSERT_TRUE(state.keys.empty());
        } else {
            ASSERT_EQ(state.keys.size(), static_cast<std::size_t>(kKeys));
            for (int value : state.keys)
                ASSERT_EQ(value, state.generation) << "mixed state";
        }
        if (state.generation > previous) ++runsWithProgress;
        previous = state.generation;
    }
    // Most kills must land after the writer got going, or the test proves nothing.
    EXPECT_GT(runsWithProgress, 100);
    EXPECT_GT(previous, 200);
}

}  // namespace
