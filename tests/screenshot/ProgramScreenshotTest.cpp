#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "ProgramClock.h"
#include "engine/Image.h"
#include "engine/sdl/SdlImageFiles.h"

namespace {

namespace fs = std::filesystem;

// The mahjong program under a virtual X server, started as a player starts it, down to the PNG
// it writes. The showcase at 1280 x 720 without motion lays out the same way every time, so
// colours at known places can be checked.
class ProgramScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        dir = fs::temp_directory_path() /
              ("mahjong-shot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    }

    // Runs the program with `arguments` in a window of `size` ("" lets the program choose, on a
    // 1280 x 720 screen) and reads its screenshot.
    engine::Image Shoot(const std::string& name, const std::string& arguments,
                        const std::string& size = "1280x720") {
        const fs::path shot = dir / (name + ".png");
        const fs::path log = dir / (name + ".log");
        const std::string command =
            // The dummy sound driver still takes the clips, so the sound path runs too; drawn
            // art is cached in the build folder, away from the user's cache. Under the
            // sanitizers, the leak check at exit is off for this child: its tracer can crash
            // among the GL driver's threads, and the in-process tests check our leaks.
            "SDL_AUDIODRIVER=dummy LP_NUM_THREADS=4 ASAN_OPTIONS=detect_leaks=0 "
            "XDG_CACHE_HOME=" MAHJONG_BINARY_DIR "/test-cache xvfb-run -a -s '-screen 0 " +
            // A window of its own size fits the screen whatever its shape.
            std::string(size.empty() ? "1280x720" : "1920x1280") + "x24' " +
            std::string(MAHJONG_PROGRAM) + (size.empty() ? "" : " --size " + size) +
            " --data-dir " + (dir / "data").string() + " " + arguments + " --screenshot " +
            shot.string() + " > " + log.string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "see " << log;
        std::string error;
        auto image = engine::LoadImageFile(shot, error);
        EXPECT_TRUE(image) << error << " (see " << log << ")";
        return image ? *image : engine::Image();
    }

    std::string LogOf(const std::string& name) const {
        std::ifstream in(dir / (name + ".log"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // How much neighbouring pixels differ inside a rectangle: high for sharp detail.
    static double Detail(const engine::Image& image, int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1 - 1; ++x) {
                const engine::Color32 a = image.At(x, y), b = image.At(x + 1, y);
                sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            }
        }
        return sum / ((x1 - x0) * (y1 - y0));
    }

    template <class Pred>
    static int Count(const engine::Image& image, int x0, int y0, int x1, int y1, Pred pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                n += pred(image.At(x, y)) ? 1 : 0;
        }
        return n;
    }

    fs::path dir;
};

TEST_F(ProgramScreenshotTest, ShowcaseShowsBoardPanelAndHud) {
    const engine::Image image = Shoot("still", "--showcase --still --tiles 144 --after 0.8");
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(image.rgba[i]) << 16 |
                       static_cast<std::uint32_t>(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 2000u) << "tiles, faces, text and shading make many colours";

    // The felt left of the board is green; the HUD bar at the top is the lighter jade panel.
    const engine::Color32 felt = image.At(40, 400);
    EXPECT_GT(felt.g, felt.r + 20);
    EXPECT_GT(felt.g, felt.b + 10);
    const engine::Color32 bar = image.At(350, 30);
    EXPECT_GT(bar.g, bar.r + 40);
    EXPECT_GT(bar.g, felt.g + 30) << "the panel stands out from the felt";
    // Ivory tile faces fill much of the board.
    auto ivory = [](engine::Color32 c) {
        return c.r > 180 && c.g > 175 && c.b > 150 && c.r >= c.b;
    };
    EXPECT_GT(Count(image, 110, 110, 760, 670, ivory), 110000);
    // The selected special tile glows yellow.
    auto yellow = [](engine::Color32 c) { return c.r > 230 && c.g > 210 && c.b < 170; };
    EXPECT_GT(Count(image, 1125, 425, 1200, 500, yellow), 150);
    // The panel's six languages: light text on the dark panel.
    auto light = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(Count(image, 910, 110, 1260, 290, light), 3000);
    // The HUD's score caption at the top left.
    EXPECT_GT(Count(image, 20, 15, 160, 50, light), 300);
}

// A still screen idles, waiting up to a second between frames; the world's clock still keeps
// to real time.
TEST_F(ProgramScreenshotTest, IdleWindowKeepsRealTime) {
#if defined(__SANITIZE_THREAD__)
    // Under ThreadSanitizer busy frames outlast the frame-time cap, which drops time by design.
    GTEST_SKIP() << "frame times under ThreadSanitizer are too slow for a real-time clock check";
#endif
    Shoot("idle", "--showcase --still --no-audio --after 3");
    const auto clock = programtest::ClockIn(LogOf("idle"));
    ASSERT_TRUE(clock.has_value()) << LogOf("idle");
    EXPECT_LT(clock->frames, 30) << "the program idled";
    EXPECT_GT(clock->real, 2.5);
    EXPECT_NEAR(clock->world, clock->real, clock->real * 0.01);
}

// Without a size the window opens 16:9 at 80% of the screen (a 1280 x 720 screen here).
TEST_F(ProgramScreenshotTest, WindowFitsTheScreenWhenNoSizeIsGiven) {
    const engine::Image image = Shoot("default", "--showcase --still --after 0.3", "");
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 576);
}

// --no-audio is a choice, not a fault: the game and the showcase run on a silent device with
// their audio manager and say nothing about sound.
TEST_F(ProgramScreenshotTest, NoAudioRunsSilentWithoutAWord) {
    for (const char* scene : {"--game", "--showcase --still"}) {
        SCOPED_TRACE(scene);
        const std::string name = scene[2] == 'g' ? "silent-game" : "silent-showcase";
        EXPECT_FALSE(Shoot(name, std::string(scene) + " --no-audio --after 0.3").Empty());
        std::istringstream log(LogOf(name));
        for (std::string line; std::getline(log, line);) {
            // The program's own report of what it drew and wrote.
            if (line.rfind("renderer ", 0) == 0 || line.rfind("screenshot ", 0) == 0) continue;
            // Where the save lives: the path holds the test's own name.
            if (line.rfind("Save store: ", 0) == 0) continue;
            for (char& c : line)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (const char* word : {"audio", "sound", "clip"})
                EXPECT_EQ(line.find(word), std::string::npos) << line;
        }
    }
}

// The board in the lacquer theme: dark faces where the classic theme has ivory ones (dark, and
// not the green felt); the start-up report is printed and no picture is missing.
TEST_F(ProgramScreenshotTest, LacquerThemeDarkensTheBoard) {
    const engine::Image classic = Shoot("classic", "--showcase --still --tiles 144 --after 0.8");
    const engine::Image lacquer = Shoot(
        "lacquer", "--showcase --still --tiles 144 --theme lacquer --startup-time --after 0.8");
    ASSERT_EQ(classic.width, 1280);
    ASSERT_EQ(lacquer.width, 1280);
    auto ivory = [](engine::Color32 c) {
        return c.r > 180 && c.g > 175 && c.b > 150 && c.r >= c.b;
    };
    auto lacquered = [](engine::Color32 c) { return c.r + c.g + c.b < 150 && c.g <= c.b + 10; };
    const int ivoryClassic = Count(classic, 110, 110, 760, 670, ivory);
    const int ivoryLacquer = Count(lacquer, 110, 110, 760, 670, ivory);
    const int darkClassic = Count(classic, 110, 110, 760, 670, lacquered);
    const int darkLacquer = Count(lacquer, 110, 110, 760, 670, lacquered);
    EXPECT_LT(ivoryLacquer * 5, ivoryClassic) << ivoryLacquer << " vs " << ivoryClassic;
    EXPECT_GT(darkLacquer, darkClassic * 3 + 50000) << darkLacquer << " vs " << darkClassic;
    const std::string log = LogOf("lacquer");
    EXPECT_NE(log.find("start-up ms: first frame"), std::string::npos) << log;
    EXPECT_EQ(log.find("Sprite frame missing"), std::string::npos) << log;
}

TEST_F(ProgramScreenshotTest, BlurSoftensTheBoardButNotTheHud) {
    const engine::Image sharp = Shoot("sharp", "--showcase --still --after 0.8");
    const engine::Image blurred = Shoot("blurred", "--showcase --still --blur --after 0.8");
    ASSERT_FALSE(sharp.Empty());
    ASSERT_FALSE(blurred.Empty());
    const double boardSharp = Detail(sharp, 110, 110, 760, 670);
    const double boardBlurred = Detail(blurred, 110, 110, 760, 670);
    EXPECT_LT(boardBlurred, boardSharp * 0.6)
        << "sharp " << boardSharp << ", blurred " << boardBlurred;
    const double hudSharp = Detail(sharp, 0, 0, 1280, 64);
    const double hudBlurred = Detail(blurred, 0, 0, 1280, 64);
    EXPECT_GT(hudBlurred, hudSharp * 0.9) << "the HUD canvas draws after the blur";
}

// At 4:3 and in a tall window the showcase keeps everything inside: the board and the panel
// leave the felt showing at both sides (nothing is cut at the window's edge), the HUD's bar
// spans the top with the clock in its place at the right, and the help line stays at the foot.
TEST_F(ProgramScreenshotTest, ShowcaseFitsNarrowAndTallWindows) {
    struct Box {
        int x0, y0, x1, y1;
    };
    struct Shape {
        const char* size;
        int width, height;
        int barHeight, helpHeight;  // pixels the HUD's bars cover at the top and the foot
        Box clock;
    };
    const Shape shapes[] = {
        {"960x720", 960, 720, 48, 30, {640, 4, 740, 44}},
        {"720x1280", 720, 1280, 120, 60, {530, 6, 700, 56}},
    };
    auto felt = [](engine::Color32 c) { return c.g > c.r + 20 && c.g > c.b + 10 && c.g < 120; };
    auto notFelt = [&felt](engine::Color32 c) { return !felt(c); };
    auto jade = [](engine::Color32 c) { return c.g > c.r + 40; };
    auto clockGold = [](engine::Color32 c) {
        return c.r > 220 && c.g > 190 && c.b > 110 && c.b < 185 && c.r > c.b + 60;
    };
    auto ivory = [](engine::Color32 c) {
        return c.r > 180 && c.g > 175 && c.b > 150 && c.r >= c.b;
    };
    auto light = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.size);
        const engine::Image image = Shoot(std::string("shape-") + shape.size,
                                          "--showcase --still --tiles 144 --after 0.8", shape.size);
        ASSERT_EQ(image.width, shape.width);
        ASSERT_EQ(image.height, shape.height);
        const int w = image.width, h = image.height;
        EXPECT_TRUE(jade(image.At(12, shape.barHeight / 2))) << "the bar reaches the left edge";
        EXPECT_TRUE(jade(image.At(w - 12, shape.barHeight / 2)))
            << "the bar reaches the right edge";
        const Box& c = shape.clock;
        EXPECT_GT(Count(image, c.x0, c.y0, c.x1, c.y1, clockGold), 80) << "the clock's digits";
        // Below the bar and above the help line, the outermost columns are felt.
        const int top = shape.barHeight + 6, bottom = h - shape.helpHeight - 6;
        EXPECT_EQ(Count(image, 0, top, 6, bottom, notFelt), 0) << "cut at the left edge";
        EXPECT_EQ(Count(image, w - 6, top, w, bottom, notFelt), 0) << "cut at the right edge";
        // And the board and the panel are there, at a readable size.
        EXPECT_GT(Count(image, 0, top, w, bottom, ivory), w * h / 6);
        EXPECT_GT(Count(image, 0, top, w, bottom, light), 3000);
        // The help line: white at three quarters over the felt.
        auto pale = [](engine::Color32 c) { return c.r > 150 && c.g > 150 && c.b > 150; };
        EXPECT_GT(Count(image, 0, bottom, w, h, pale), 200) << "the help line";
    }
}

// The loading scene's bar keeps its whole track (both rounded ends on the felt) and the
// background covers the window, at 4:3, 21:9 and in a tall window.
TEST_F(ProgramScreenshotTest, LoadingSceneFitsEveryShape) {
    for (const char* size : {"960x720", "1680x720", "720x1280"}) {
        SCOPED_TRACE(size);
        const engine::Image image = Shoot(std::string("loading-") + size, "--game --after 0", size);
        ASSERT_FALSE(image.Empty());
        const int w = image.width, h = image.height;
        // The background's green in every corner (no camera colour showing past it).
        for (const auto& [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}}) {
            const engine::Color32 corner = image.At(x, y);
            EXPECT_GT(corner.g, corner.r + 10) << x << "," << y;
            EXPECT_GT(corner.g, corner.b + 5) << x << "," << y;
        }
        // The track's dark body ends inside the window on both sides: the outer columns at the
        // bar's height are background, not track.
        int trackRow = -1;
        for (int y = h / 2; y < h && trackRow < 0; ++y) {
            const engine::Color32 mid = image.At(w / 2 + 40, y);
            if (mid.r + mid.g + mid.b < 90) trackRow = y;
        }
        ASSERT_GE(trackRow, 0) << "no track below the middle";
        auto dark = [](engine::Color32 c) { return c.r + c.g + c.b < 90; };
        EXPECT_EQ(Count(image, 0, trackRow, 8, trackRow + 1, dark), 0) << "cut at the left";
        EXPECT_EQ(Count(image, w - 8, trackRow, w, trackRow + 1, dark), 0) << "cut at the right";
    }
}

}  // namespace
