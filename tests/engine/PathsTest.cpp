/*
 * Checks which folder the save goes to and how the store behaves with the result. The rules read
 * environment variables and a folder chosen for the whole program, so both are saved before a test
 * changes them and put back by destructors. The tests then compare the folder, the stated source
 * of the choice and the store's single log line. The last test runs as a user without a home
 * folder, where the game has to keep its save in memory.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/Paths.h"
#include "base/PlatformLog.h"
#include "engine/SqliteKeyValueStore.h"
#include "engine/support/OtherUser.h"
#include "engine/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Paths;

// Sets (or with nullopt unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    // The old value is copied into a string at once, since the setenv or unsetenv below may
    // invalidate the pointer getenv returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was not set at all, which is not the same as being set
        // to "", so it is unset again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly after another object has changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Other tests may have chosen a folder for the whole program; these need the rules.
class PathsTest : public ::testing::Test {
  protected:
    PathsTest() {
        // The choice is remembered if one was made; when the folder came from the rules, chosen_
        // stays empty. The destructor passes that empty path on, which clears any choice a test
        // has made.
        const auto choice = Paths::LocateApplicationDataFolder();
        if (choice.source == Paths::kChosenSource) chosen_ = choice.folder;
        Paths::SetApplicationDataFolder({});
    }
    ~PathsTest() override { Paths::SetApplicationDataFolder(chosen_); }

  private:
    fs::path chosen_;
};

// Returns an empty path if the user has no entry. The home text lies in storage that later
// getpwuid calls may overwrite, so it is copied into the path.
fs::path PasswordHome() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? fs::path(entry->pw_dir) : fs::path();
}

TEST_F(PathsTest, FolderFollowsTheBaseDirectoryRules) {
    const fs::path passwordHome = PasswordHome();
    ASSERT_FALSE(passwordHome.empty()) << "this user has no home folder in the password database";
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        fs::path expected;
        const char* source;
    };
    // XDG_DATA_HOME gets "mahjong" added, a home folder gets ".local/share/mahjong". A relative
    // value is skipped and the source says so, while an empty XDG_DATA_HOME counts as unset. A
    // relative, empty or missing HOME leads on to the password database.
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", "/data/xdg", "/home/player", "/data/xdg/mahjong",
         "XDG_DATA_HOME"},
        {"relative XDG_DATA_HOME is ignored", "rel/xdg", "/home/player",
         "/home/player/.local/share/mahjong", "XDG_DATA_HOME ignored"},
        {"empty XDG_DATA_HOME", "", "/home/player", "/home/player/.local/share/mahjong", "HOME"},
        {"neither: the password database", std::nullopt, std::nullopt,
         passwordHome / ".local/share/mahjong", "password database"},
        {"relative HOME: the password database", std::nullopt, "rel/home",
         passwordHome / ".local/share/mahjong", "password database"},
        {"relative both", "rel/xdg", "", passwordHome / ".local/share/mahjong",
         "XDG_DATA_HOME ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are put back at the end of each round, so a case does not see the values
        // of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        const auto choice = Paths::LocateApplicationDataFolder();
        EXPECT_EQ(choice.folder, c.expected);
        // The source is a longer text for the log, so just the telling part is compared.
        EXPECT_NE(choice.source.find(c.source), std::string::npos) << choice.source;
        EXPECT_EQ(Paths::ApplicationDataFolder(), c.expected);
    }

    // A chosen folder wins over all of them.
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    // XDG_DATA_HOME still holds a usable folder here, so the result shows that the choice comes
    // first.
    Paths::SetApplicationDataFolder("/chosen");
    EXPECT_EQ(Paths::ApplicationDataFolder(), fs::path("/chosen"));
}

TEST_F(PathsTest, TheStoreSaysWhereTheSaveLives) {
    enginetest::TempDir dir;
    // The variable and the log capture have to be in place before the store is built, as its
    // constructor finds the folder and logs it.
    ScopedEnv xdg("XDG_DATA_HOME", dir.path().string());
    engine::ScopedLogCapture log;
    engine::SqliteKeyValueStore store;
    EXPECT_EQ(store.File(), dir / "mahjong/save.sqlite3");
    EXPECT_TRUE(store.IsPersistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find((dir / "mahjong/save.sqlite3").string()), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("XDG_DATA_HOME"), std::string::npos);
}

// With no folder anywhere the save is kept in memory, never in whatever the current folder is.
TEST_F(PathsTest, NoFolderAnywherePlaysFromMemoryAndWritesNothingHere) {
    constexpr uid_t kUnknownUser = 54321;
    // A known user would get a home folder from the password database, and the case without any
    // folder would not arise.
    if (getpwuid(kUnknownUser) != nullptr) GTEST_SKIP() << "user id 54321 is in use here";
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a user the system does not know";
    enginetest::TempDir dir;
    // Every user may write here, so an empty folder at the end cannot be put down to missing
    // permissions.
    fs::permissions(dir.path(), fs::perms::all);
    const auto result = enginetest::RunAsUser(kUnknownUser, [&] {
        if (chdir(dir.path().c_str()) != 0) return std::string("chdir failed");
        // With both variables gone, the password database is the last source left, and it has no
        // entry for this user.
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        engine::ScopedLogCapture log;
        engine::SqliteKeyValueStore store;
        store.SetInt("coins", 1);
        const bool flushed = store.Flush();
        std::string lines;
        for (const auto& line : log.Lines())
            lines += line + "\n";
        // The outcome is packed into one string, a line for each fact and then the log lines, and
        // taken apart again by the caller.
        return std::string(store.IsPersistent() ? "persistent" : "memory") + "\n" +
               (flushed ? "flushed" : "not flushed") + "\n" + "file: " + store.File().string() +
               "\n" + lines;
    });
    ASSERT_TRUE(result.has_value());
    std::istringstream in(*result);
    std::vector<std::string> fields;
    for (std::string line; std::getline(in, line);)
        fields.push_back(line);
    // Three facts and one log line make four; a second log line would make five. The final line
    // break adds no empty field.
    ASSERT_EQ(fields.size(), 4u) << *result;  // one log line
    EXPECT_EQ(fields[0], "memory");
    EXPECT_EQ(fields[1], "not flushed");
    // Nothing follows the label: without a folder the store has an empty path instead of a
    // relative one.
    EXPECT_EQ(fields[2], "file: ");
    EXPECT_NE(fields[3].find("password database"), std::string::npos) << fields[3];
    EXPECT_NE(fields[3].find("will not be saved"), std::string::npos) << fields[3];
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
