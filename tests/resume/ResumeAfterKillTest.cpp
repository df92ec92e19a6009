// A level continued after the process was killed at a random moment holds exactly the state
// its last write kept: board and faces, undo list, score, clock and tools.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const fs::path kScripts = fs::path(MAHJONG_SOURCE_DIR) / "tests" / "resume";

struct ProgramRun {
    std::string out;
    bool killed = false;
    int status = 0;
};

// Runs the program on a script and data folder; with `killAfter`, sends SIGKILL once that much
// time has passed (unless it has ended already). Standard output is read as it comes.
ProgramRun RunProgram(const fs::path& script, const fs::path& data,
                      std::optional<std::chrono::microseconds> killAfter) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const std::string s = script.string(), d = data.string();
        execl(MAHJONG_PROGRAM, MAHJONG_PROGRAM, "--headless", "--script", s.c_str(), "--data-dir",
              d.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    ProgramRun run;
    const Clock::time_point deadline =
        Clock::now() + (killAfter ? *killAfter : std::chrono::microseconds(0));
    bool open = true;
    while (open) {
        int waitMs = -1;
        if (killAfter && !run.killed) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                kill(pid, SIGKILL);
                run.killed = true;
            } else {
                waitMs = static_cast<int>(left.count());
            }
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, run.killed ? -1 : (waitMs < 0 ? -1 : std::max(waitMs, 1))) <= 0) continue;
        char buffer[65536];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            open = false;
        else
            run.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

// The text after `prefix` on each whole line that starts with it.
std::vector<std::string> LinesAfter(const std::string& out, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    }
    return found;
}

// What the store may hold after the kill: the last state kept, or the one being written when
// the kill came (then either it or the one before is the store's).
struct Expected {
    std::optional<std::string> kept;
    std::optional<std::string> writing;
};

Expected ExpectedAfter(const std::string& out) {
    Expected e;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (lines.eof() && !out.empty() && out.back() != '\n') break;  // cut mid-line
        if (line.rfind("keeping ", 0) == 0) e.writing = line.substr(8);
        if (line.rfind("kept ", 0) == 0) {
            e.kept = line.substr(5);
            e.writing.reset();
        }
    }
    return e;
}

fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::path(MAHJONG_BINARY_DIR) / "resume-data" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// One kill and one continuation; an empty text when the continued state is what the store may
// hold, else what went wrong.
std::string KillAndContinue(int k, std::chrono::microseconds killAfter) {
    const fs::path data = FreshFolder("kill-" + std::to_string(k));
    const ProgramRun first = RunProgram(kScripts / "play.txt", data, killAfter);
    const Expected expected = ExpectedAfter(first.out);
    const ProgramRun second = RunProgram(kScripts / "continue.txt", data, std::nullopt);
    const std::vector<std::string> continued = LinesAfter(second.out, "level-state ");
    std::ostringstream why;
    why << "kill " << k << " after " << killAfter.count() << " us: ";
    if (!expected.kept && !expected.writing) {
        // Nothing kept yet: the menu offers nothing and no level opens.
        if (!continued.empty()) return why.str() + "a level was continued with nothing kept";
        fs::remove_all(data);
        return {};
    }
    if (continued.empty() && !expected.kept) {
        // Killed during the first write: the store may still hold nothing, and then the menu
        // rightly offers nothing.
        fs::remove_all(data);
        return {};
    }
    if (continued.size() != 1) return why.str() + "no level was continued";
    const bool matches = (expected.kept && continued[0] == *expected.kept) ||
                         (expected.writing && continued[0] == *expected.writing);
    if (!matches) {
        why << "continued " << continued[0] << "\nlast kept " << expected.kept.value_or("(none)")
            << "\nbeing written " << expected.writing.value_or("(none)");
        return why.str();
    }
    fs::remove_all(data);
    return {};
}

}  // namespace

TEST(ResumeAfterKill, AnUnkilledRunKeepsEveryChangeAndItsLastStateContinues) {
    const fs::path data = FreshFolder("whole");
    const Clock::time_point start = Clock::now();
    const ProgramRun first = RunProgram(kScripts / "play.txt", data, std::nullopt);
    ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.out;
    std::cout << "one play run takes "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()
              << " ms\n";
    const std::vector<std::string> kept = LinesAfter(first.out, "kept ");
    ASSERT_GE(kept.size(), 20u) << "the play script should change the level often";
    const ProgramRun second = RunProgram(kScripts / "continue.txt", data, std::nullopt);
    const std::vector<std::string> continued = LinesAfter(second.out, "level-state ");
    ASSERT_EQ(continued.size(), 1u) << second.out;
    EXPECT_EQ(continued[0], kept.back());
}

TEST(ResumeAfterKill, HundredRandomKillsContinueTheLastKeptState) {
    // The play run's length in this build, so that the kills spread over all of it.
    const Clock::time_point start = Clock::now();
    const ProgramRun whole =
        RunProgram(kScripts / "play.txt", FreshFolder("measure"), std::nullopt);
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0);
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

    const unsigned seed = std::random_device{}();
    std::cout << "kill moments drawn with seed " << seed << " over " << length.count() << " us\n";
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, length.count());
    constexpr int kKills = 100;
    constexpr int kParallel = 4;
    std::vector<std::string> failures(kKills);
    std::vector<long> moments(kKills);
    for (long& m : moments)
        m = moment(random);
    for (int first = 0; first < kKills; first += kParallel) {
        std::vector<std::thread> workers;
        for (int k = first; k < std::min(first + kParallel, kKills); ++k) {
            workers.emplace_back([k, &failures, &moments] {
                failures[static_cast<std::size_t>(k)] = KillAndContinue(
                    k, std::chrono::microseconds(moments[static_cast<std::size_t>(k)]));
            });
        }
        for (std::thread& w : workers)
            w.join();
    }
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "") << "seed " << seed;
}
