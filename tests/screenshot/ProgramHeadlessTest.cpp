/*
 * Runs the built program through the shell once per scene, captures its output in a log, then
 * checks the exit status, the headless video line and the closing clock line that ClockIn parses.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramClock.h"

namespace {

namespace fs = std::filesystem;

// `mahjong --headless`: no window (there is no display to open one on), no sound device, fixed
// frames of 1/60 s, and the world's clock keeps to the frames it was given.
TEST(ProgramHeadlessTest, RunsFixedFramesWithoutAWindowAndItsClockKeepsToThem) {
    for (const char* scene : {"--showcase", "--game"}) {
        SCOPED_TRACE(scene);
        const fs::path dir =
            fs::temp_directory_path() / ("mahjong-headless-" + std::to_string(::getpid()) + scene);
        fs::create_directories(dir);
        const fs::path log = dir / "run.log";
        // With both display variables unset, SDL's x11 driver has nothing to connect to, so a run
        // that still tried to open a window would fail here.
        const std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa "
            "XDG_CACHE_HOME=" MAHJONG_BINARY_DIR "/test-cache " MAHJONG_PROGRAM " --headless " +
            std::string(scene) + " --bench-frames 200 --data-dir " + (dir / "data").string() +
            " > " + log.string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "see " << log;
        std::ifstream in(log);
        const std::string output{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
        EXPECT_NE(output.find("headless video"), std::string::npos) << output;
        const auto clock = programtest::ClockIn(output);
        ASSERT_TRUE(clock.has_value()) << output;
        EXPECT_GE(clock->frames, 200);
        // The clock spans first frame start to last frame start, so 200 frames make 199 steps: 199
        // / 60 = 3.317 s.
        const double stepped = (clock->frames - 1) / 60.0;
        EXPECT_NEAR(clock->world, stepped, stepped * 0.01);
        EXPECT_NEAR(clock->real, stepped, 0.001) << "each frame lasts 1/60 s (printed to the ms)";
        // HasFailure covers the whole test so far, so a failed showcase pass also keeps the game
        // pass's folder and log.
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
}

}  // namespace
