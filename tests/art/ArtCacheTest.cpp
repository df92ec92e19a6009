/*
 * Checks the on-disk store of drawn atlases and the book that draws groups and keeps them there,
 * using real files in a temporary folder. The first tests drive art::ArtCache alone with a small
 * hand-made atlas; the later ones go through art::ArtBook and tell a drawing from a cache hit by
 * its DrawnGroups and CachedGroups counters. Damage is made by reading a written file as raw
 * bytes, altering them and putting them back at the path FileFor gives. A new book on the same
 * folder stands for a new start of the program, since it can share atlases with the earlier one
 * only through the files.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/art/ArtBook.h"
#include "assets/art/ArtCache.h"
#include "base/PlatformLog.h"

namespace {

namespace fs = std::filesystem;

class ArtCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test programs that run side by side out of each
        // other's files.
        folder_ = fs::temp_directory_path() /
                  ("mj-art-cache-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. The folder itself is
        // not created here, which UnwritableFolderOnlyCostsTheCache depends on.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static art::Atlas SmallAtlas() {
        art::Atlas atlas;
        atlas.group = "test.group";
        atlas.scale = 0.75;
        atlas.image = engine::Image(6, 4);
        // A 6 x 4 picture has 96 bytes. The values wrap at index 37, where 259 becomes 3, so
        // colour and alpha bytes both vary and a shifted or swapped byte shows up in the
        // comparison.
        for (std::size_t i = 0; i < atlas.image.rgba.size(); ++i) {
            atlas.image.rgba[i] = static_cast<std::uint8_t>(i * 7);
        }
        // One entry has borders and one has none, and the second rect ends exactly at the right
        // and bottom edges (3 + 3 = 6, 1 + 3 = 4), so the read must accept a rect that touches the
        // limit.
        atlas.entries = {{3, {0, 0, 2, 2}, {1, 0, 1, 0}, 20, 20}, {9, {3, 1, 3, 3}, {}, 30, 30}};
        return atlas;
    }

    static std::vector<char> Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const fs::path& file, const std::vector<char>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder_;
};

TEST_F(ArtCacheTest, WrittenAtlasReadsBackIdentical) {
    const art::ArtCache cache(folder_);
    const art::Atlas atlas = SmallAtlas();
    ASSERT_TRUE(cache.Write(atlas, 42));
    const auto back = cache.Read("test.group", 0.75, 42);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->group, atlas.group);
    // Exact comparison is fine here because 0.75 has an exact binary form.
    EXPECT_EQ(back->scale, atlas.scale);
    EXPECT_EQ(back->image.width, atlas.image.width);
    EXPECT_EQ(back->image.rgba, atlas.image.rgba);
    EXPECT_EQ(back->entries, atlas.entries);
    // Another key or scale is simply not there.
    EXPECT_FALSE(cache.Read("test.group", 0.75, 43).has_value());
    EXPECT_FALSE(cache.Read("test.group", 1.0, 42).has_value());
}

TEST_F(ArtCacheTest, NewKeyReplacesTheOldFile) {
    const art::ArtCache cache(folder_);
    ASSERT_TRUE(cache.Write(SmallAtlas(), 1));
    ASSERT_TRUE(cache.Write(SmallAtlas(), 2));
    // Writing under a new key must also delete the file of the old key for the same group and
    // scale, or each change of key would leave a dead file behind.
    EXPECT_FALSE(fs::exists(cache.FileFor("test.group", 0.75, 1)));
    EXPECT_TRUE(fs::exists(cache.FileFor("test.group", 0.75, 2)));
}

TEST_F(ArtCacheTest, DamagedFilesAreRefusedWithTheFileNamed) {
    const art::ArtCache cache(folder_);
    ASSERT_TRUE(cache.Write(SmallAtlas(), 7));
    const fs::path file = cache.FileFor("test.group", 0.75, 7);
    const std::vector<char> good = Bytes(file);
    struct Damage {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<Damage> damages;
    {
        auto b = good;
        // One flipped bit leaves the length and the start of the file intact, so only a check over
        // the contents can notice it.
        b[b.size() - 20] ^= 0x40;  // a pixel
        damages.push_back({"flipped pixel", b});
    }
    {
        auto b = good;
        b.resize(b.size() / 2);
        damages.push_back({"cut in half", b});
    }
    {
        auto b = good;
        b[0] = 'X';
        damages.push_back({"wrong magic", b});
    }
    // The file exists with zero length, which has to be reported as damage, unlike a key that was
    // never written.
    damages.push_back({"empty", {}});
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each round writes its own bytes anew, so it does not matter what the previous Read did
        // with the file.
        Put(file, d.bytes);
        // A capture per round keeps the lines of one damage from satisfying the checks of the
        // next.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(cache.Read("test.group", 0.75, 7).has_value());
        EXPECT_TRUE(log.Contains(file.string())) << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_TRUE(log.Contains("damaged"));
    }
}

TEST_F(ArtCacheTest, BookDrawsOnceThenReadsAndRedrawsADamagedCache) {
    const std::string group = "menu.medals";
    engine::Image first;
    {
        art::ArtBook book(0.5, folder_);
        ASSERT_NE(book.GroupAtlas(group), nullptr);
        EXPECT_EQ(book.DrawnGroups(), 1);
        EXPECT_EQ(book.CachedGroups(), 0);
        // Copied out because the book and its atlas end with this block. The pixels serve as the
        // reference for the later books.
        first = book.GroupAtlas(group)->image;
    }
    fs::path file;
    {
        art::ArtBook book(0.5, folder_);
        const art::Atlas* atlas = book.GroupAtlas(group);
        ASSERT_NE(atlas, nullptr);
        // This book starts with nothing in memory, so zero drawn and one cached shows that the
        // atlas came from the file.
        EXPECT_EQ(book.DrawnGroups(), 0);
        EXPECT_EQ(book.CachedGroups(), 1);
        EXPECT_EQ(atlas->image.rgba, first.rgba);
        // The file name depends on the key, so the test asks the book for it instead of fixing a
        // value that would change with the art.
        file = art::ArtCache(folder_).FileFor(group, 0.5, book.KeyOf(group));
    }
    ASSERT_TRUE(fs::exists(file));
    {
        auto bytes = Bytes(file);
        bytes[bytes.size() / 2] ^= 0x01;
        Put(file, bytes);
    }
    {
        engine::ScopedLogCapture log;
        art::ArtBook book(0.5, folder_);
        const art::Atlas* atlas = book.GroupAtlas(group);
        ASSERT_NE(atlas, nullptr);
        // A refused file counts as a drawing, not as a cache hit, and the caller still gets the
        // same pixels.
        EXPECT_EQ(book.DrawnGroups(), 1);
        EXPECT_EQ(atlas->image.rgba, first.rgba);
        EXPECT_TRUE(log.Contains(file.string()));
    }
    {
        // The redraw replaced the damaged file.
        art::ArtBook book(0.5, folder_);
        book.GroupAtlas(group);
        EXPECT_EQ(book.CachedGroups(), 1);
    }
}

// A page handed to the registry can have its pixels back: from the cache file, or drawn again
// when the file has gone in the meantime.
TEST_F(ArtCacheTest, APixelSourceReadsTheCacheAndDrawsWhenTheFileHasGone) {
    const std::string group = "menu.medals";
    art::ArtBook book(0.5, folder_);
    const std::optional<art::Atlas> atlas = book.TakeAtlas(group);
    ASSERT_TRUE(atlas);
    const auto source = book.PixelSource(group);
    ASSERT_TRUE(source);
    EXPECT_EQ(source().rgba, atlas->image.rgba);
    // From here the source cannot read the file, so equal pixels below mean that the group was
    // drawn again.
    fs::remove_all(folder_);
    EXPECT_EQ(source().rgba, atlas->image.rgba);

    // An unknown group gives an empty source, so callers can test it before calling it.
    EXPECT_FALSE(book.PixelSource("no.such.group"));
    art::ArtBook uncached(0.5);
    EXPECT_FALSE(uncached.PixelSource(group)) << "without a cache the registry keeps the pixels";
}

TEST_F(ArtCacheTest, PreparingOnThreadsGivesTheSameAtlasesAndFillsTheCache) {
    const std::vector<std::string> groups =
        art::ArtBook::GroupsForScene(2, art::TileTheme::Lacquer);
    // Has no folder and so cannot pick up what the other book writes. The comparison is between
    // two independent drawings.
    art::ArtBook sequential(0.5);
    art::ArtBook parallel(0.5, folder_);
    parallel.Prepare(groups);
    EXPECT_EQ(parallel.DrawnGroups(), static_cast<int>(groups.size()));
    for (const std::string& g : groups) {
        SCOPED_TRACE(g);
        ASSERT_NE(sequential.GroupAtlas(g), nullptr);
        EXPECT_EQ(parallel.GroupAtlas(g)->image.rgba, sequential.GroupAtlas(g)->image.rgba);
        EXPECT_EQ(parallel.GroupAtlas(g)->entries, sequential.GroupAtlas(g)->entries);
    }
    // The GroupAtlas calls in the loop must have been served from what Prepare made, otherwise the
    // counter would have grown.
    EXPECT_EQ(parallel.DrawnGroups(), static_cast<int>(groups.size()));  // nothing drawn twice
    art::ArtBook again(0.5, folder_);
    again.Prepare(groups);
    EXPECT_EQ(again.CachedGroups(), static_cast<int>(groups.size()));
    EXPECT_EQ(again.DrawnGroups(), 0);
    // A damaged file among them is reported once, from the calling thread, and drawn anew.
    const fs::path file = art::ArtCache(folder_).FileFor(groups[1], 0.5, again.KeyOf(groups[1]));
    // Needs at least two groups in the scene, as the second one is the one damaged. Its neighbours
    // stay intact and must still be read from their files.
    auto bytes = Bytes(file);
    bytes[bytes.size() / 3] ^= 0x10;
    Put(file, bytes);
    engine::ScopedLogCapture log;
    art::ArtBook third(0.5, folder_);
    third.Prepare(groups);
    EXPECT_EQ(third.DrawnGroups(), 1);
    EXPECT_EQ(third.CachedGroups(), static_cast<int>(groups.size()) - 1);
    // Exactly one line: the damage must not be reported again by another thread or by the redraw.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_EQ(third.GroupAtlas(groups[1])->image.rgba,
              sequential.GroupAtlas(groups[1])->image.rgba);
}

TEST_F(ArtCacheTest, UnwritableFolderOnlyCostsTheCache) {
    // A file where the folder should be: writing fails, drawing still works.
    fs::create_directories(folder_.parent_path());
    // A plain file at this path blocks the creation of the folder even for a user whom permission
    // bits would not stop.
    Put(folder_, {'x'});
    engine::ScopedLogCapture log;
    art::ArtBook book(0.5, folder_);
    ASSERT_NE(book.GroupAtlas("menu.medals"), nullptr);
    EXPECT_FALSE(book.GroupAtlas("menu.medals")->image.Empty());
    EXPECT_FALSE(log.Lines().empty());
    fs::remove(folder_);
}

TEST(ArtCacheFolder, FollowsXdgCacheHome) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied before setenv, which may invalidate the text that getenv pointed to. Afterwards the
    // old pointer is only compared with null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", "/tmp/xdg-cache-test", 1);
    EXPECT_EQ(art::ArtCache::DefaultFolder(), fs::path("/tmp/xdg-cache-test/mahjong"));
    if (old) {
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    } else {
        // Restoring an empty string instead would leave the variable set, which is a different
        // state for the tests that follow in this process.
        unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
