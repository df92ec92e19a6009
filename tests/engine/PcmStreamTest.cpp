/*
 * Writes generated samples with PcmFile::Write, then checks what PcmFile::Open makes of the file.
 * Write reports by text, where an empty string means success. Open returns a stream, or null with
 * the reason in its problem argument. Read takes a position in frames and a buffer in samples, and
 * returns frames, so stereo code converts with a factor of two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/PcmStream.h"
#include "engine/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::PcmFile;

// Steps of 37 that wrap at 65536: the values run -32768, -32731 and so on up to 32759 at index
// 1771, then -32740. As 37 is odd, no value repeats within 65536 samples, so a misplaced piece
// cannot compare equal.
std::vector<std::int16_t> Ramp(std::size_t n) {
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 65536) - 32768);
    return s;
}

TEST(PcmFileTest, WrittenSamplesReadBackPieceByPieceAndStopAtTheEnd) {
    const enginetest::TempDir dir;
    const std::vector<std::int16_t> samples = Ramp(2 * 5000);
    ASSERT_EQ(PcmFile::Write(dir / "sub/track.pcm", samples, 48000, 2), "");
    std::string problem;
    const std::unique_ptr<engine::PcmStream> s = PcmFile::Open(dir / "sub/track.pcm", problem);
    ASSERT_TRUE(s) << problem;
    EXPECT_EQ(s->SampleRate(), 48000);
    EXPECT_EQ(s->Channels(), 2);
    EXPECT_EQ(s->Frames(), 5000u);

    std::vector<std::int16_t> back;
    // 1999 samples hold 999 stereo frames and one spare value. With full reads the 5000 frames
    // come as five times 999 and a last 5.
    std::vector<std::int16_t> piece(2 * 999 + 1);  // an odd size: whole frames only
    for (std::size_t at = 0;;) {
        const std::size_t got = s->Read(at, piece);
        if (got == 0) break;
        EXPECT_LE(got, 999u);
        back.insert(back.end(), piece.begin(), piece.begin() + static_cast<long>(2 * got));
        at += got;
    }
    EXPECT_EQ(back, samples);
    EXPECT_EQ(s->Read(5000, piece), 0u);
    EXPECT_EQ(s->Read(1u << 30, piece), 0u);

    // The same from memory.
    engine::MemoryPcmStream memory(samples, 48000, 2);
    EXPECT_EQ(memory.Frames(), 5000u);
    // Only 10 of the 5000 frames are left from 4990 on, although the buffer has room for 999.
    EXPECT_EQ(memory.Read(4990, piece), 10u);
    EXPECT_EQ(piece[0], samples[2 * 4990]);
}

// A damaged file is named with its problem and not played; a missing one is simply not there.
TEST(PcmFileTest, DamagedFilesAreRefusedWithTheirName) {
    const enginetest::TempDir dir;
    const std::vector<std::int16_t> samples = Ramp(2 * 3000);
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
        const char* problem;
    };
    const std::vector<Damage> cases = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 10); }, "cut short"},
        {"one sample changed", [](std::string& b) { b[b.size() / 2] ^= 0x10; }, "checksum"},
        {"foreign file", [](std::string& b) { b.replace(0, 8, "RIFFWAVE"); }, "not a sound"},
        {"empty", [](std::string& b) { b.clear(); }, "not a sound"},
        {"header only", [](std::string& b) { b.resize(20); }, "bad header"},
        {"three channels", [](std::string& b) { b[12] = 3; }, "bad header"},
    };
    for (const Damage& d : cases) {
        const fs::path file = dir / "t.pcm";
        ASSERT_EQ(PcmFile::Write(file, samples, 48000, 2), "");
        std::string bytes;
        {
            // The inner scope closes the reader before the same file is truncated and rewritten.
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        d.apply(bytes);
        // The temporary stream is flushed and closed at the end of this statement, so Open sees
        // the complete damaged file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        std::string problem;
        EXPECT_FALSE(PcmFile::Open(file, problem)) << d.what;
        EXPECT_NE(problem.find(file.string()), std::string::npos) << d.what << ": " << problem;
        EXPECT_NE(problem.find(d.problem), std::string::npos) << d.what << ": " << problem;
    }
    // The old text must be cleared, since an empty problem is how a caller tells a missing file
    // from a damaged one.
    std::string problem = "stale";
    EXPECT_FALSE(PcmFile::Open(dir / "missing.pcm", problem));
    EXPECT_EQ(problem, "");
    // A folder that cannot be made is a message, not a crash.
    ASSERT_EQ(PcmFile::Write(dir / "plain", samples, 48000, 2), "");
    EXPECT_NE(PcmFile::Write(dir / "plain/inside.pcm", samples, 48000, 2), "");
}

}  // namespace
