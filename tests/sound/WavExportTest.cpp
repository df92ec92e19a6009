/*
 * Checks the WAV encoder byte by byte, then the file writer, then the export of the whole sound
 * set. The encoder test stays in memory; the others write under a folder that the fixture empties
 * before each test and deletes after it. Two small readers take little-endian numbers out of raw
 * bytes, so the expected layout is spelled out here. Failures come back as text, which must name
 * the path concerned.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "assets/sound/SoundBank.h"
#include "assets/sound/SoundExport.h"
#include "assets/sound/WavFile.h"

namespace {

namespace fs = std::filesystem;
using sound::PcmClip;

// The top byte is widened before its shift, because a value of 128 or more shifted by 24 would not
// fit a promoted int. Four bytes must exist from `at`.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::int16_t S16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(MAHJONG_BINARY_DIR) / "sound-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(WavFileTest, HeaderAndSamples) {
    PcmClip clip;
    clip.sampleRate = 48000;
    clip.channels = 2;
    clip.samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
    const std::vector<std::uint8_t> b = sound::EncodeWav(clip);
    // Six samples of two bytes follow the 44-byte header. A wrong size ends the test here, since
    // the reads below index without bounds checks.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(U32(b, 4), 36u + 12u);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(b[20] | (b[21] << 8), 1);  // integer PCM
    EXPECT_EQ(b[22] | (b[23] << 8), 2);
    EXPECT_EQ(U32(b, 24), 48000u);
    EXPECT_EQ(U32(b, 28), 48000u * 4);
    EXPECT_EQ(b[32] | (b[33] << 8), 4);
    EXPECT_EQ(b[34] | (b[35] << 8), 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(b, 40), 12u);
    // Full scale is 32767 both ways, so -1 gives -32767, not -32768; 0.5 gives 16383.5, which
    // rounds up to 16384.
    const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767};  // held at ±1
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(S16(b, 44 + 2 * i), expected[i]) << i;
}

TEST_F(TempFolder, WritingIntoAMissingFolderNamesTheFile) {
    PcmClip clip;
    clip.samples = {0.0f};
    const fs::path file = dir_ / "no-such-folder" / "x.wav";
    const std::string error = sound::WriteWav(file, clip);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(sound::WriteWav(dir_ / "x.wav", clip), "");
    EXPECT_EQ(fs::file_size(dir_ / "x.wav"), 46u);
}

// What the preview tool does: every clip of the set, each a playable WAV named after its key.
TEST_F(TempFolder, ExportWritesEveryClipAsAWavFile) {
    std::ostringstream report;
    const sound::SoundExportResult result = sound::ExportSoundSet(dir_ / "set", &report);
    EXPECT_TRUE(result.errors.empty());
    ASSERT_EQ(result.written.size(), sound::SoundBank::Recipes().size());
    for (const sound::SoundRecipe& r : sound::SoundBank::Recipes()) {
        const fs::path file = dir_ / "set" / (std::string(r.key) + ".wav");
        ASSERT_TRUE(fs::exists(file)) << file;
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> head(44);
        in.read(reinterpret_cast<char*>(head.data()), 44);
        EXPECT_EQ(std::memcmp(head.data(), "RIFF", 4), 0);
        // The data size stored at offset 40 plus the header must account for the whole file, so a
        // cut-off clip fails.
        EXPECT_EQ(U32(head, 40) + 44, fs::file_size(file));
        EXPECT_NE(report.str().find(std::string(r.key) + ".wav"), std::string::npos);
    }
}

TEST_F(TempFolder, ExportIntoAFileReportsTheFolder) {
    const fs::path blocker = dir_ / "taken";
    // The temporary stream closes at the end of this statement, so the blocking file is on disk
    // before the export runs.
    std::ofstream(blocker) << "not a folder";
    const sound::SoundExportResult result = sound::ExportSoundSet(blocker, nullptr);
    EXPECT_TRUE(result.written.empty());
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find(blocker.string()), std::string::npos) << result.errors[0];
}

}  // namespace
