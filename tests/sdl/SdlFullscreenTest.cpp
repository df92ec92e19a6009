// Full screen on an X server without a window manager (a kiosk, a bare virtual display): the
// window itself must grow to the screen and shrink back, and the drawable the game draws for
// must be the window's real size at every step.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/RenderList.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 720;
constexpr const char* kTitle = "mahjong-fullscreen-test";

// Size of the X window titled `title` as the X server has it, read with xwininfo.
engine::PixelSize XWindowSize(const std::string& title) {
    const std::string command = "xwininfo -name '" + std::string(title) + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    engine::PixelSize size;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::sscanf(line, " Width: %d", &size.width);
        std::sscanf(line, " Height: %d", &size.height);
    }
    ::pclose(pipe);
    return size;
}

std::string Text(engine::PixelSize s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Set in the copy of the test program that runs on the test's own X server.
constexpr const char* kChildVariable = "MAHJONG_FULLSCREEN_TEST_CHILD";

struct ChildRun {
    int status = 0;
    std::string output;
};

// Runs the current test again in a process of its own: SDL keeps its video driver and its X
// connection for the life of a process, so the other tests of this program must not share them.
ChildRun RunAgainInOwnProcess() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string log = std::filesystem::temp_directory_path() /
                            ("mahjong-fullscreen-" + std::to_string(::getpid()) + ".log");
    const std::string command = std::string(kChildVariable) + "=1 " + self +
                                " --gtest_filter=" + test->test_suite_name() + "." + test->name() +
                                " > " + log + " 2>&1";
    ChildRun run;
    run.status = std::system(command.c_str());
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    return run;
}

// A bare X server of its own (no window manager), and a 640 x 360 window on it.
class SdlFullscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv(kChildVariable) == nullptr) {
            const ChildRun child = RunAgainInOwnProcess();
            if (child.output.find("[  SKIPPED ]") != std::string::npos) {
                GTEST_SKIP() << child.output;
            }
            EXPECT_EQ(child.status, 0) << child.output;
            return;
        }
        if (std::system("command -v Xvfb > /dev/null 2>&1 && command -v xwininfo > /dev/null "
                        "2>&1") != 0) {
            GTEST_SKIP() << "Xvfb and xwininfo are needed";
        }
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb = ::fork();
        ASSERT_GE(xvfb, 0);
        if (xvfb == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen =
                std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string display;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        ::close(fds[0]);
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", (":" + display).c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);

        engine::SdlPlatformOptions options;
        options.title = kTitle;
        options.width = 640;
        options.height = 360;
        options.vsync = false;
        options.audio = false;
        std::string error;
        platform = engine::SdlPlatform::Create(options, error);
        ASSERT_TRUE(platform) << error;
        ASSERT_EQ(platform->VideoDriver(), "x11");
        Settle();
    }

    void TearDown() override {
        platform.reset();
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            ::waitpid(xvfb, nullptr, 0);
        }
    }

    // Runs the event loop for a while, as frames would, and keeps the sizes it reports.
    void Settle() {
        for (int i = 0; i < 30; ++i) {
            std::vector<engine::PlatformEvent> events;
            platform->PollEvents(events);
            for (const engine::PlatformEvent& e : events) {
                if (const auto* w = std::get_if<engine::WindowEvent>(&e);
                    w != nullptr && w->kind == engine::WindowEventKind::Resized) {
                    reported = {w->width, w->height};
                }
            }
            platform->Renderer().Submit(engine::RenderList{});
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The window as X has it, the drawable, and the last size an event reported all agree.
    void ExpectSize(engine::PixelSize expected, const char* when) {
        EXPECT_EQ(Text(XWindowSize(kTitle)), Text(expected)) << when << ": the X window";
        EXPECT_EQ(Text(platform->Renderer().DrawableSize()), Text(expected))
            << when << ": the drawable";
        EXPECT_EQ(Text(platform->WindowSize()), Text(expected)) << when << ": the window size";
        if (reported.width > 0) {
            EXPECT_EQ(Text(reported), Text(expected)) << when << ": the last resize event";
        }
    }

    pid_t xvfb = -1;
    std::unique_ptr<engine::SdlPlatform> platform;
    engine::PixelSize reported;
};

TEST_F(SdlFullscreenTest, WindowFollowsFullScreenAndBackWithoutAWindowManager) {
    if (!platform) return;  // run in a process of its own
    ExpectSize({640, 360}, "at start");
    for (int round = 0; round < 2; ++round) {
        platform->SetFullscreen(true);
        Settle();
        EXPECT_TRUE(platform->Fullscreen());
        ExpectSize({kScreenWidth, kScreenHeight}, "full screen");
        platform->SetFullscreen(false);
        Settle();
        EXPECT_FALSE(platform->Fullscreen());
        ExpectSize({640, 360}, "back in a window");
    }
}

}  // namespace
