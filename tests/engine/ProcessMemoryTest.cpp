#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ProcessMemory.h"

namespace {

using engine::ProcessMemory;

// A few mappings as the kernel lists them: the heap, an unnamed private mapping, a library's
// code and its written-to data, a font file, the stack, and a library whose name has a version.
constexpr const char* kSmaps =
    R"(55d0c0a00000-55d0c0c00000 rw-p 00000000 00:00 0                          [heap]
Size:               2048 kB
Rss:                1500 kB
Anonymous:          1500 kB
VmFlags: rd wr mr mw me ac
7f0000000000-7f0000800000 rw-p 00000000 00:00 0 
Size:               8192 kB
Rss:                4000 kB
Anonymous:          4000 kB
7f1000000000-7f1000400000 r-xp 00000000 08:01 4242                       /usr/lib/x86_64-linux-gnu/libgallium-22.3.6.so
Size:               4096 kB
Rss:                3000 kB
Anonymous:             0 kB
7f1000400000-7f1000410000 rw-p 00400000 08:01 4242                       /usr/lib/x86_64-linux-gnu/libgallium-22.3.6.so
Size:                 64 kB
Rss:                  64 kB
Anonymous:            48 kB
7f2000000000-7f2000100000 r--p 00000000 08:01 777                        /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
Size:               1024 kB
Rss:                 600 kB
Anonymous:             0 kB
7f3000000000-7f3000010000 r-xp 00000000 08:01 99                         /usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0.2600.5
Size:                 64 kB
Rss:                  32 kB
Anonymous:             0 kB
7f4000000000-7f4000010000 r--p 00000000 08:01 98                         /home/p/.cache/mahjong/menu.sopranos
Rss:                  16 kB
Anonymous:             0 kB
7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]
Size:                132 kB
Rss:                  20 kB
Anonymous:            20 kB
)";

constexpr const char* kStatus =
    "Name:\tmahjong\nThreads:\t9\nVmHWM:\t   70000 kB\nVmRSS:\t   "
    "60000 kB\n";

TEST(ProcessMemoryTest, SplitsResidentPagesIntoOwnLibrariesAndOtherFiles) {
    const ProcessMemory m = ProcessMemory::FromProc(kSmaps, kStatus);
    // Heap, the unnamed mapping, the stack and the library page written to.
    EXPECT_EQ(m.anonymousKb, 1500 + 4000 + 20 + 48);
    // Versioned names (".so.0.2600.5") are libraries; ".sopranos" is not.
    EXPECT_EQ(m.librariesKb, 3000 + 16 + 32);
    EXPECT_EQ(m.otherFilesKb, 600 + 16);
    EXPECT_EQ(m.residentKb, 60000);
    EXPECT_EQ(m.peakKb, 70000);
    EXPECT_EQ(m.threads, 9);
}

TEST(ProcessMemoryTest, EmptyOrTruncatedTextsGiveZeroesNotGarbage) {
    for (const std::string& smaps : std::vector<std::string>{
             "", "garbage\n", "7f00-7f10 rw-p", "7f00-7f10 rw-p 0 00:00 0\nRss: lots kB\n"}) {
        const ProcessMemory m = ProcessMemory::FromProc(smaps, "");
        EXPECT_EQ(m.anonymousKb + m.librariesKb + m.otherFilesKb + m.residentKb + m.peakKb, 0)
            << smaps;
    }
}

TEST(ProcessMemoryTest, ThisProcessHasFiguresThatAddUp) {
    const auto m = ProcessMemory::OfThisProcess();
    ASSERT_TRUE(m.has_value());
    EXPECT_GT(m->anonymousKb, 0);
    EXPECT_GT(m->librariesKb, 0);
    EXPECT_GE(m->peakKb, m->residentKb);
    // The split covers what is resident, give or take what changed between the two reads.
    const long long split = m->anonymousKb + m->librariesKb + m->otherFilesKb;
    EXPECT_NEAR(static_cast<double>(split), static_cast<double>(m->residentKb),
                0.2 * static_cast<double>(m->residentKb));
    EXPECT_NE(m->Line().find("own anonymous"), std::string::npos);
}

}  // namespace
