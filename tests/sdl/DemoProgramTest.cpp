#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/sdl/SdlImageFiles.h"

namespace {

namespace fs = std::filesystem;

// The device demo under a virtual X server, as a player would start it, down to the PNG.
TEST(DemoProgramTest, ScreenshotShowsTheScene) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const fs::path dir = fs::temp_directory_path() / ("mahjong-demo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path shot = dir / "shot.png";
    const std::string command =
        // No leak check for the child: its tracer can crash among the GL driver's threads.
        std::string(
            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
            "1280x720x24' ") +
        MAHJONG_DEVICE_DEMO + " --screenshot " + shot.string() + " --after 0.5 > " +
        (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "log.txt");

    std::string error;
    const auto image = engine::LoadImageFile(shot, error);
    ASSERT_TRUE(image) << error;
    // 16:9 at 80% of the 1280x720 screen.
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 576);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(image->rgba[i]) << 16 |
                       static_cast<std::uint32_t>(image->rgba[i + 1]) << 8 | image->rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 500u) << "tiles, text and blur make many colours";
    // The felt is green at the bottom corner; the label's light glyphs are at the top.
    const engine::Color32 felt = image->At(5, 570);
    EXPECT_GT(felt.g, felt.r);
    EXPECT_GT(felt.g, felt.b);
    int light = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < image->width; ++x)
            light += image->At(x, y).r > 200 ? 1 : 0;
    }
    EXPECT_GT(light, 500);
    fs::remove_all(dir);
}

}  // namespace
