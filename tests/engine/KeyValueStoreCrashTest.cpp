#include <gtest/gtest.h>
#include <poll.h>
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
// under "generation" and flushes; it runs until it is killed. After every flush has returned
// it writes the generation to `flushed`.
[[noreturn]] void WriteGenerationsForever(const std::filesystem::path& file, int flushed) {
    engine::SqliteKeyValueStore store(file);
    for (std::int32_t generation = store.GetInt("generation") + 1;; ++generation) {
        for (int i = 0; i < kKeys; ++i)
            store.SetInt("k_" + std::to_string(i), generation);
        store.SetInt("generation", generation);
        if (!store.Flush()) _exit(3);
        if (write(flushed, &generation, sizeof generation) != sizeof generation) _exit(4);
    }
}

// The last generation the writer reported as flushed, read after it was killed; `none` when it
// reported nothing.
std::int32_t LastReported(int fd, std::int32_t none) {
    std::int32_t last = none;
    for (std::int32_t value = 0; read(fd, &value, sizeof value) == sizeof value;)
        last = value;
    return last;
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

// Kills the writer at random moments and checks that the file always holds exactly one flushed
// generation, never loses a flushed one, and holds every flush that returned before the kill
// (the last reported one, or the one under way). Even runs kill at a random time after the start
// (also while the file is being created); odd runs at a random time after the writer's first
// flush, so that those kills land in or between commits however slow the machine is.
TEST(SqliteKeyValueStoreCrashTest, KilledWriterLeavesExactlyOneFlushedState) {
    enginetest::TempDir dir;
    const auto file = dir / "save.sqlite3";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> fromStart(0, 4000);
    std::uniform_int_distribution<int> afterFlush(0, 3000);

    int previous = 0;
    int runsWithProgress = 0;
    for (int run = 0; run < 200; ++run) {
        int flushed[2];
        ASSERT_EQ(pipe(flushed), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(flushed[0]);
            WriteGenerationsForever(file, flushed[1]);
        }
        close(flushed[1]);
        if (run % 2 == 1) {
            pollfd wait{flushed[0], POLLIN, 0};
            ASSERT_EQ(poll(&wait, 1, 10000), 1) << "writer did not flush";
            std::this_thread::sleep_for(std::chrono::microseconds(afterFlush(random)));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(fromStart(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own, status " << status;
        const std::int32_t reported = LastReported(flushed[0], previous);
        close(flushed[0]);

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
        ASSERT_GE(state.generation, reported) << "a flush reported done is not in the file";
        ASSERT_LE(state.generation, reported + 1);
        if (state.generation > previous) ++runsWithProgress;
        previous = state.generation;
    }
    EXPECT_GE(runsWithProgress, 100);
}

}  // namespace
