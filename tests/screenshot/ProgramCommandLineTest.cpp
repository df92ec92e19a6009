// The program as a shell runs it: help and version exit 0 on stdout, a bad command line exits 2
// with its reason on stderr, before any window opens.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
};

// Runs the program with `arguments`; stderr goes to stdout when `mergeErrors` is set.
ProgramRun RunProgram(const std::string& arguments, bool mergeErrors) {
    const std::string command =
        std::string(MAHJONG_PROGRAM) + " " + arguments + (mergeErrors ? " 2>&1" : " 2>/dev/null");
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ProgramCommandLineTest, HelpVersionAndBadValuesExitAsAShellExpects) {
    struct Case {
        const char* arguments;
        int status;
        bool onStdout;
        const char* says;
    };
    const Case cases[] = {
        {"--help", 0, true, "--screenshot FILE"},
        {"--version", 0, true, "mahjong "},
        {"--lang xx", 2, false, "--lang: expected one of"},
        {"--tiles 99999999999", 2, false, "--tiles"},
        {"--size 10", 2, false, "--size"},
        {"--fps", 2, false, "--fps needs a value"},
        {"--nonsense", 2, false, "unknown option '--nonsense'"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(c.arguments, !c.onStdout);
        EXPECT_EQ(run.status, c.status) << c.arguments << ":\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << ":\n" << run.out;
    }
}

}  // namespace
