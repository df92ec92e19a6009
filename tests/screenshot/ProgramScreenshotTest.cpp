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

    // Runs the program with `arguments` in a window of `size` ("" lets the program choose) and
    // reads its screenshot.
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
            "XDG_CACHE_HOME=" MAHJONG_BINARY_DIR
            "/test-cache xvfb-run -a -s '-screen 0 1280x720x24' " +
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
    const engine::Image image = Shoot("still", "--still --tiles 144 --after 0.8");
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

// Without a size the window opens 16:9 at 80% of the screen (a 1280 x 720 screen here).
TEST_F(ProgramScreenshotTest, WindowFitsTheScreenWhenNoSizeIsGiven) {
    const engine::Image image = Shoot("default", "--still --after 0.3", "");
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
    const engine::Image classic = Shoot("classic", "--still --tiles 144 --after 0.8");
    const engine::Image lacquer =
        Shoot("lacquer", "--still --tiles 144 --theme lacquer --startup-time --after 0.8");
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
    const engine::Image sharp = Shoot("sharp", "--still --after 0.8");
    const engine::Image blurred = Shoot("blurred", "--still --blur --after 0.8");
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

}  // namespace
