#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "board/EnumNames.h"

namespace {

// Every value has its own name, and the name reads back to the value: a value added to an
// enumeration without a name would be written as "?" and never load again.
template <class Enum>
void ExpectRoundTrips(int count, std::string_view (*name)(Enum),
                      std::optional<Enum> (*fromName)(std::string_view)) {
    std::set<std::string_view> seen;
    for (int v = 0; v < count; ++v) {
        const auto value = static_cast<Enum>(v);
        const std::string_view text = name(value);
        SCOPED_TRACE(std::string(text));
        EXPECT_NE(text, "?");
        EXPECT_TRUE(seen.insert(text).second) << "name used twice";
        EXPECT_EQ(fromName(text), value);
    }
    EXPECT_EQ(name(static_cast<Enum>(count)), "?");
}

TEST(EnumNames, EveryValueRoundTrips) {
    ExpectRoundTrips<GameMode>(4, GameModeName, GameModeFromName);
    ExpectRoundTrips<TileSet>(7, TileSetName, TileSetFromName);
    ExpectRoundTrips<TileType>(6, TileTypeName, TileTypeFromName);
}

TEST(EnumNames, OnlyExactNamesAreRead) {
    for (const char* text : {"", "locked", "LOCKED ", " LOCKED", "LOCK", "?"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TileTypeFromName(text).has_value());
    }
    EXPECT_EQ(TileTypeFromName("LOCKED"), TileType::LOCKED);
    EXPECT_EQ(GameModeFromName("FIND"), GameMode::FIND);
    EXPECT_EQ(TileSetFromName("FLOWERS"), TileSet::FLOWERS);
}

}  // namespace
