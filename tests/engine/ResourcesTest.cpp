/*
 * Checks text loading by Resources against a small folder tree built for each test, and the
 * nesting of ScopedLogCapture. The resource root is shared by the whole process, so the fixture
 * points it at the temporary tree in SetUp and back to the content folder in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/PlatformLog.h"
#include "base/Resources.h"

namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root_ = fs::temp_directory_path() / ("mahjong-res-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Puzzles" / "nested");
        // Created in reverse name order, so that a loader returning files in creation order would
        // be noticed.
        Write("Puzzles/level_010.xml", "ten");
        Write("Puzzles/level_002.xml", "two");
        Write("Puzzles/level_001.xml", "one");
        Write("Puzzles/nested/ignored.xml", "x");
        Write("localized_texts/LStrings.xml", "<x/>");
        engine::Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The root is put back first, so it never names a deleted folder and later tests find the
        // real content.
        engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
        fs::remove_all(root_);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

TEST_F(ResourcesTest, FolderIsReadInNameOrderWithoutSubfolders) {
    const auto all = engine::Resources::LoadAllText("Puzzles/");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].text, "one");
    EXPECT_EQ(all[1].text, "two");
    EXPECT_EQ(all[2].text, "ten");
    EXPECT_EQ(all[0].path, "Puzzles/level_001.xml");
    EXPECT_TRUE(engine::Resources::LoadAllText("Missing/").empty());
}

TEST_F(ResourcesTest, OneResourceByPathWithOrWithoutExtension) {
    EXPECT_EQ(engine::Resources::LoadText("localized_texts/LStrings").value_or(""), "<x/>");
    EXPECT_EQ(engine::Resources::LoadText("localized_texts/LStrings.xml").value_or(""), "<x/>");
    EXPECT_FALSE(engine::Resources::LoadText("localized_texts/Nothing").has_value());
}

TEST(PlatformLogTest, CaptureCollectsLinesAndRestores) {
    {
        engine::ScopedLogCapture capture;
        engine::PlatformLog::Write("File Not Found! 7");
        EXPECT_TRUE(capture.Contains("Not Found"));
        ASSERT_EQ(capture.Lines().size(), 1u);
        {
            engine::ScopedLogCapture inner;
            engine::PlatformLog::Write("inner");
            EXPECT_EQ(inner.Lines().size(), 1u);
        }
        engine::PlatformLog::Write("after");
        // The lines are the first one and "after". The one written during the inner capture went
        // only there.
        EXPECT_EQ(capture.Lines().size(), 2u);
    }
}

}  // namespace
