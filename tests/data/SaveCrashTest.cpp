#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DataTestSupport.h"
#include "engine/SqliteKeyValueStore.h"
#include "engine/support/TempDir.h"

// A player process that wins levels, buys tools and flips settings in a loop is killed at
// random moments; the store it leaves must always hold exactly the state of one of its flushes,
// never an older one than before and never a mix of two.
//
// The player runs numbered steps s = 1, 2, 3, ...: generation g = (s - 1) / 3 + 1 and phase
// (s - 1) % 3 do, in turn, a purchase (every tool count and the coins become kBase + g, then
// SaveTools), a won level (level 1 + (g - 1) % 11 gets score, time g and a medal, the unlocked
// level becomes g + 1, then SaveLevel) and a settings change (the three settings take the
// three low bits of g, then SaveMinimal). Every state is a function of the last finished step,
// so a mix of two flushes matches no step.
namespace {

constexpr int kLevelFiles = 12;
constexpr int kPlayable = kLevelFiles - 1;
constexpr std::int32_t kBase = 1000;

struct Snapshot {
    std::vector<std::int32_t> tools, ids, scores, times, medals, other;
    std::int32_t sounds = -1, music = -1, tileset = -1;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Read(const engine::KeyValueStore& store) {
    Snapshot s;
    s.tools = IntArray::Read(store, "Save_tls");
    s.ids = IntArray::Read(store, "Save_ids");
    s.scores = IntArray::Read(store, "Save_sco");
    s.times = IntArray::Read(store, "Save_tim");
    s.medals = IntArray::Read(store, "Save_med");
    s.other = IntArray::Read(store, "Save_oth");
    s.sounds = store.GetInt("sounds", -1);
    s.music = store.GetInt("music", -1);
    s.tileset = store.GetInt("tileset", -1);
    return s;
}

std::int64_t Generation(std::int64_t step) {
    return (step - 1) / 3 + 1;
}
int Phase(std::int64_t step) {
    return static_cast<int>((step - 1) % 3);
}
std::int32_t LevelOf(std::int64_t generation) {
    return static_cast<std::int32_t>(1 + (generation - 1) % kPlayable);
}
std::int32_t MedalOf(std::int64_t generation) {
    return static_cast<std::int32_t>(1 + generation % 3);
}

// The stored state after steps 1 to `step` (0: the first start-up has just finished).
Snapshot Expected(std::int64_t step) {
    Snapshot s;
    const std::int64_t g = step == 0 ? 0 : Generation(step);
    const int phase = step == 0 ? 2 : Phase(step);
    const std::int64_t toolGen = g;
    const std::int64_t levelGen = phase >= 1 ? g : g - 1;
    const std::int64_t settingsGen = phase >= 2 ? g : g - 1;

    s.tools = toolGen == 0
                  ? std::vector<std::int32_t>{X::kStartCoins, 0, 0, 0, 0, 0, 0}
                  : std::vector<std::int32_t>(7, static_cast<std::int32_t>(kBase + toolGen));
    s.ids = datatest::Iota(kLevelFiles);
    s.scores.assign(kLevelFiles, 0);
    s.times.assign(kLevelFiles, 0);
    s.medals.assign(kLevelFiles, 0);
    // Each level holds the last generation that played it.
    for (std::int64_t h = std::max<std::int64_t>(1, levelGen - kPlayable + 1); h <= levelGen; ++h) {
        const std::int32_t id = LevelOf(h);
        s.scores[id] = s.times[id] = static_cast<std::int32_t>(h);
        s.medals[id] = MedalOf(h);
    }
    s.other = {static_cast<std::int32_t>(levelGen == 0 ? 1 : levelGen + 1),
               static_cast<std::int32_t>(std::min<std::int64_t>(levelGen, kPlayable))};
    if (settingsGen == 0) {
        s.sounds = s.music = s.tileset = 1;
    } else {
        s.sounds = static_cast<std::int32_t>(settingsGen & 1);
        s.music = static_cast<std::int32_t>((settingsGen >> 1) & 1);
        s.tileset = static_cast<std::int32_t>((settingsGen >> 2) & 1);
    }
    return s;
}

// The step whose state the store holds, if it holds one.
std::optional<std::int64_t> FindStep(const Snapshot& actual) {
    if (actual.tools.size() != 7) return std::nullopt;
    const std::int64_t g = actual.tools[0] == X::kStartCoins ? 0 : actual.tools[0] - kBase;
    if (g < 0) return std::nullopt;
    if (g == 0) {
        if (actual == Expected(0)) return 0;
        return std::nullopt;
    }
    for (int phase = 0; phase < 3; ++phase) {
        const std::int64_t step = 3 * (g - 1) + phase + 1;
        if (actual == Expected(step)) return step;
    }
    return std::nullopt;
}

void RunStep(X& x, std::int64_t step) {
    const std::int64_t g = Generation(step);
    switch (Phase(step)) {
        case 0:
            x.coins = x.undoCount = x.shuffleCount = x.hintCount = x.dragonCount = x.smokeCount =
                x.luckCount = static_cast<std::int32_t>(kBase + g);
            x.SaveTools();
            break;
        case 1:
            x._save->lastUnlockedLevel = static_cast<std::int32_t>(g + 1);
            x.SaveLevel(OneSave(LevelOf(g), static_cast<std::int32_t>(g),
                                static_cast<std::int32_t>(g), MedalOf(g)));
            break;
        default:
            x.sounds = (g & 1) != 0;
            x.music = ((g >> 1) & 1) != 0;
            x.classicTileset = ((g >> 2) & 1) != 0;
            x.SaveMinimal();
            break;
    }
}

// The player: starts the game on the store, finds where the last run stopped and goes on
// until it is killed. After each operation has returned it reports the step on `report`, so
// the test knows which steps the game considers saved.
[[noreturn]] void Play(const std::filesystem::path& file, int report) {
    engine::SqliteKeyValueStore store(file);
    engine::World world;
    X* x = nullptr;
    {
        engine::World::CreationBatch batch(world);
        x = world.CreateGameObject("App")->AddComponent<X>();
        x->store = &store;
        x->countLevelFiles = [] { return kLevelFiles; };
    }
    world.Step(datatest::kFrame);
    const std::optional<std::int64_t> last = FindStep(Read(store));
    if (!last) _exit(4);
    if (write(report, &*last, sizeof *last) != sizeof *last) _exit(5);
    for (std::int64_t step = *last + 1;; ++step) {
        RunStep(*x, step);
        if (write(report, &step, sizeof step) != sizeof step) _exit(5);
    }
}

// The steps the player reports, read from the other end of its pipe.
class Reports {
  public:
    Reports(int fd, std::int64_t none) : fd_(fd), last_(none) {}
    // Waits for the next report; false once the player has gone.
    bool Next() {
        std::int64_t value = 0;
        if (read(fd_, &value, sizeof value) != sizeof value) return false;
        last_ = value;
        ++count_;
        return true;
    }
    // Reads what is left after the player was killed.
    std::int64_t Drain() {
        while (Next()) {
        }
        return last_;
    }
    int count() const { return count_; }

  private:
    int fd_;
    std::int64_t last_;
    int count_ = 0;
};

TEST(SaveCrashTest, KilledPlayerLeavesExactlyOneFlushedState) {
    enginetest::TempDir dir;
    const auto file = dir / "save.sqlite3";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> stepsBeforeKill(0, 5);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    std::uniform_int_distribution<int> killDuringStartUp(0, 7);

    std::int64_t previous = -1;  // -1: the first start-up has not finished
    int runsWithProgress = 0;
    for (int run = 0; run < 300; ++run) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            Play(file, pipeFds[1]);
        }
        close(pipeFds[1]);

        // Kills land at a random moment inside the operations, a few steps after the player
        // has started, so that progress does not depend on the machine's speed; one run in
        // eight kills it at any moment from its start, the start-up included.
        Reports reports(pipeFds[0], previous);
        if (killDuringStartUp(random) != 0) {
            const int steps = stepsBeforeKill(random);
            while (reports.count() <= steps && reports.Next()) {
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "player stopped on its own, status " << status;
        const std::int64_t reported = reports.Drain();
        close(pipeFds[0]);

        SCOPED_TRACE("run " + std::to_string(run));
        engine::SqliteKeyValueStore store(file);
        ASSERT_FALSE(store.DamagedCopy().has_value());
        if (!store.HasKey("Save_oth")) {
            // Killed during the very first start-up: what is there holds the first-run values.
            ASSERT_EQ(previous, -1) << "the level record was lost";
            ASSERT_EQ(reported, -1) << "the start-up returned before its record was flushed";
            if (store.HasKey("sounds")) {
                ASSERT_EQ(store.GetInt("sounds"), 1);
            }
            if (store.HasKey("Save_tls")) {
                ASSERT_EQ(IntArray::Read(store, "Save_tls"), Expected(0).tools);
            }
            continue;
        }
        const std::optional<std::int64_t> step = FindStep(Read(store));
        ASSERT_TRUE(step.has_value()) << "the store holds a mix of two flushes";
        ASSERT_GE(*step, previous) << "a flushed step was lost";
        // Every operation that returned is durable; at most the one under way may be too.
        ASSERT_GE(*step, reported) << "a finished operation was not flushed";
        ASSERT_LE(*step, reported + 1);
        ASSERT_GE(store.GetInt("session"), 1);
        if (*step > previous) ++runsWithProgress;
        previous = *step;
    }
    // Most kills must land after the player got going, or the test proves little.
    EXPECT_GT(runsWithProgress, 150);
    EXPECT_GT(previous, 300);
}

}  // namespace
