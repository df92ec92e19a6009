/*
 * Runs the built contact-sheet program through the shell and judges it from outside, by exit
 * status, printed text and the files it leaves. The fixture gives each test an empty folder and
 * RunTool makes it the working directory, so the relative name sheet.png lands where the test
 * looks for it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(MAHJONG_BINARY_DIR) / "tools/contact-sheet/mahjong-contact-sheet";

struct Outcome {
    // Stays -1 when the pipe can't be opened, which no expected exit code matches.
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the tool in the folder; arguments are quoted for the shell.
Outcome RunTool(const fs::path& folder, const std::vector<std::string>& args) {
    std::string command = "cd '" + folder.string() + "' && '" + kTool.string() + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    // popen captures standard output alone, so without this the text sent to stderr would be
    // missing from the result.
    command += " 2>&1";
    Outcome r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code, so it has to be unpacked before comparing
    // with 2 or 0.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class ContactSheetTool : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
        // The process id keeps test processes running side by side out of each other's folder;
        // leftovers under a reused id are cleared next.
        dir_ = fs::temp_directory_path() / ("mahjong-sheet-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// A picture of nothing is no answer: what was asked for and not found is said, and no file
// is written.
TEST_F(ContactSheetTool, OnlyNamingNoGroupIsBadUsage) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"sheet.png", "--only", "no-such-group"},
         "--only 'no-such-group' is part of no group name; the groups are: tiles.classic"},
        {{"sheet.png", "--only"}, "unknown option or missing value: --only"},
        {{"sheet.png", "--bogus"}, "unknown option or missing value: --bogus"},
    };
    for (const auto& c : cases) {
        const Outcome r = RunTool(dir_, c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // The cases share one folder, so a file written by one would also fail those after it.
        EXPECT_TRUE(fs::is_empty(dir_)) << c.args.back();
    }
}

TEST_F(ContactSheetTool, OnlyNamingPartOfAGroupWritesItsSheet) {
    const Outcome r = RunTool(dir_, {"sheet.png", "--only", "overlay"});
    EXPECT_EQ(r.status, 0) << r.output;
    // Stops the test here, because file_size throws on a missing file.
    ASSERT_TRUE(fs::exists(dir_ / "sheet.png"));
    EXPECT_GT(fs::file_size(dir_ / "sheet.png"), 0u);
}

}  // namespace
