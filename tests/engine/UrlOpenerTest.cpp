/*
 * Checks which links get through to the desktop's opener and in what form. The fixture replaces
 * the process-wide launcher with a recorder, so OpenUrl does its checks and builds its argument
 * list while no program starts. The spawn test uses the real launcher instead, with a script
 * placed first on PATH.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "base/PlatformLog.h"
#include "base/Resources.h"
#include "engine/UrlOpener.h"
#include "engine/support/TempDir.h"

namespace {

using engine::UrlOpener;

class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return true;
        });
    }
    // The launcher outlives the test and its lambda holds this fixture's address, so it must be
    // taken out before the fixture is destroyed.
    void TearDown() override { UrlOpener::SetLauncher(nullptr); }
    std::vector<std::vector<std::string>> launched_;
};

TEST_F(UrlOpenerTest, OnlyWebAndStoreLinksAreHandedOnAsOneArgument) {
    const std::string link = "market://details?id=com.example.game&x=$(reboot);`id`|true";
    EXPECT_TRUE(engine::OpenUrl(link));
    EXPECT_TRUE(engine::OpenUrl("HTTP://example.com/"));
    ASSERT_EQ(launched_.size(), 2u);
    // Comparing the whole vector shows that the shell syntax in the link neither splits it nor
    // changes it.
    EXPECT_EQ(launched_[0], (std::vector<std::string>{"xdg-open", link}));
    EXPECT_EQ(launched_[1][1], "HTTP://example.com/");
}

TEST_F(UrlOpenerTest, OtherSchemesAndControlCharactersAreRefusedWithALogLine) {
    // Some entries are near misses: "marketplace:" begins with "market", "https:" has nothing
    // after the scheme, and "-e ..." could be read as an option rather than a link.
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "/usr/bin/xterm",
                             "-e touch /tmp/x",
                             "ftp://example.com",
                             "https:",
                             "https://example.com/\nrm -rf /",
                             "https://example.com/a b",
                             "marketplace://x",
                             ""};
    for (const char* url : refused) {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(engine::OpenUrl(url)) << url;
        ASSERT_EQ(log.Lines().size(), 1u) << url;
        EXPECT_NE(log.Lines()[0].find("Refused to open the link"), std::string::npos);
        // The link with a line break must not be able to start a second line in the log.
        EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos);
    }
    EXPECT_TRUE(launched_.empty());
}

// The real launcher, with a stand-in xdg-open on PATH that records the arguments it got.
TEST(UrlOpenerSpawnTest, SpawnsXdgOpenWithoutAShell) {
    enginetest::TempDir dir;
    const auto record = dir / "args.txt";
    const auto marker = dir / "injected";
    const auto script = dir / "xdg-open";
    // The script writes to a temporary name and then renames it, so the wait below cannot find a
    // half-written record.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string()
                          << ".tmp'\nmv '" << record.string() << ".tmp' '" << record.string()
                          << "'\n";
    chmod(script.c_str(), 0755);
    const std::string previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path().string() + ":" + previousPath).c_str(), 1);

    // ${IFS} expands to white space in a shell, which gets a command with an argument into a link
    // that has no space of its own.
    const std::string link = "https://example.com/?q=';touch${IFS}" + marker.string() + ";'";
    const bool started = engine::OpenUrl(link);
    // PATH is put back before the assertion, because a failed ASSERT leaves the test at once.
    setenv("PATH", previousPath.c_str(), 1);
    ASSERT_TRUE(started);

    // The script runs in its own process and may finish after OpenUrl returns; the wait is at most
    // 500 x 10 ms = 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto args = engine::Resources::ReadFile(record);
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));

    EXPECT_FALSE(UrlOpener::Spawn({"no-such-program-for-this-test"}));
}

}  // namespace
