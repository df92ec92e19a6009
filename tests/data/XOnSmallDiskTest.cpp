#include <gtest/gtest.h>

#include <memory>

#include "DataTestSupport.h"
#include "base/PlatformLog.h"
#include "engine/SqliteKeyValueStore.h"
#include "engine/support/SmallTmpfs.h"

// The player's progress on a data folder that fills up or turns read-only: the game plays from
// the save and finds it intact once the folder is usable again.
namespace {

constexpr int kLevelFiles = 5;

class XOnSmallDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string why = disk_.Mount(512 * 1024);
        if (!why.empty()) GTEST_SKIP() << "no small tmpfs data folder: " << why;
    }
    void TearDown() override { Quit(); }

    // One run of the game on the store in the data folder, up to its first frame.
    X* Launch() {
        Quit();
        store_ = std::make_unique<engine::SqliteKeyValueStore>(disk_ / "save.sqlite3");
        world_ = std::make_unique<engine::World>();
        X* x = nullptr;
        {
            engine::World::CreationBatch batch(*world_);
            x = world_->CreateGameObject("App")->AddComponent<X>();
            x->store = store_.get();
            x->countLevelFiles = [] { return kLevelFiles; };
        }
        world_->Step(datatest::kFrame);
        return x;
    }
    void Quit() {
        world_.reset();
        store_.reset();
    }

    enginetest::SmallTmpfs disk_;
    std::unique_ptr<engine::SqliteKeyValueStore> store_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(XOnSmallDiskTest, ProgressSurvivesAFullDiskAndAReadOnlyFolder) {
    X* x = Launch();
    x->coins = 500;
    x->SaveTools();
    x->SaveLevel(OneSave(2, 900, 61, 3));
    Launch();  // session 2

    struct Case {
        const char* name;
        std::function<void()> make, undo;
    };
    const Case cases[] = {
        {"full disk", [&] { disk_.Fill(); }, [&] { disk_.Free(); }},
        {"read-only folder", [&] { ASSERT_EQ(disk_.Remount(true), ""); },
         [&] { ASSERT_EQ(disk_.Remount(false), ""); }},
    };
    std::int32_t session = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quit();  // the fault comes between runs
        c.make();
        {
            engine::ScopedLogCapture log;
            x = Launch();
            EXPECT_FALSE(store_->IsPersistent());
            EXPECT_TRUE(log.Contains("will not be saved"));
        }
        EXPECT_EQ(x->coins, 500);
        EXPECT_EQ(x->_save->levels.at(2), OneSave(2, 900, 61, 3));
        EXPECT_EQ(x->session, session + 1);
        x->coins = 1;  // played from memory, not kept
        x->SaveTools();
        Quit();
        c.undo();

        x = Launch();
        EXPECT_TRUE(store_->IsPersistent());
        EXPECT_FALSE(store_->DamagedCopy().has_value());
        EXPECT_EQ(x->coins, 500);
        EXPECT_EQ(x->_save->levels.at(2), OneSave(2, 900, 61, 3));
        EXPECT_EQ(x->session, ++session);
    }
}

}  // namespace
