/*
 * Checks that a level in progress survives being written as a text record and read back, and that
 * an unreadable record is refused with a reason. One sample supplies the round trip, the store
 * test and the bytes the damage cases alter; a local checksum lets an altered record pass the
 * checksum comparison and reach the later checks. The store test's steps depend on their order,
 * since each acts on what the previous one left under the key. The last test compares fingerprints
 * of one level file before and after edits.
 */
#include "play/SavedLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "base/Resources.h"
#include "board/PuzzleLevelFileHandler.h"
#include "engine/Base64.h"
#include "engine/MemoryKeyValueStore.h"

namespace {

// Seed and fingerprint are above 2147483647, so a trip through a signed 32-bit integer would show
// as a changed value. The board also holds a coordinate of -1 and an empty face.
SavedLevel Sample() {
    SavedLevel s;
    s.levelID = 12;
    s.levelFingerprint = 0xDEADBEEF;
    s.dealSeed = 4'000'000'000u;
    s.score = 1360;
    s.remainingTiles = 90;
    s.timeFromStart = 17.15f;
    s.scoreBonus = 600;
    s.scoreBonusTime = 4.983f;
    s.scoreOverSession = {100, 260, 1000};
    s.tools = {4, 1, 0, 2, 0, 999'999'999};
    s.luckLeft = 12.5f;
    s.scissors = {3, 1, 5, 4, 2, 0};
    s.board = {PuzzleTile(20, 7, 0, "W3", TileType::STANDARD, 0),
               PuzzleTile(27, 10, 1, "C7", TileType::REVERSED, 0),
               PuzzleTile(5, -1, 2, "", TileType::IMMOBILE, 0),
               PuzzleTile(9, 3, 1, "S2", TileType::LOCKED, 4)};
    s.undo = {{PuzzleTile(16, 7, 0, "F1", TileType::STANDARD, 0), false},
              {PuzzleTile(28, 11, 2, "F4", TileType::UNLOCKING, 4), false},
              {PuzzleTile(30, 9, 0, "B5", TileType::STANDARD, 0), true}};
    s.solution = {s.board[0], s.board[1]};
    return s;
}

// CRC-32 (the zip polynomial), to forge records that are whole but wrong in one field.
std::uint32_t Crc(const std::vector<std::uint8_t>& b, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t k = 0; k < n; ++k) {
        crc ^= b[k];
        // The subtraction makes a mask, all ones when the low bit is set and zero otherwise, so
        // the polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The sample's bytes changed by `edit`, with the checksum made right again.
std::string Forged(const std::function<void(std::vector<std::uint8_t>&)>& edit) {
    std::vector<std::uint8_t> bytes = *engine::Base64::Decode(Sample().Encode());
    // The old checksum goes before the edit runs, so that an edit which appends or trims works on
    // the end of the body.
    bytes.resize(bytes.size() - 4);
    edit(bytes);
    const std::uint32_t crc = Crc(bytes, bytes.size());
    // Lowest byte first: 0x11223344 is appended as 44 33 22 11.
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    return engine::Base64::Encode(bytes);
}

// Header: "MJLV", version (byte 4), level id (5..8).
constexpr std::size_t kVersionAt = 4, kLevelAt = 5;
// After the level id: fingerprint, seed, score, remaining, clock (byte 25..28).
constexpr std::size_t kClockAt = 25;

// Collects log lines while it lives. The sink holds this object's address, so the destructor must
// take it out before the lines are gone, and a copy of the object would receive nothing.
class PlatformLines {
  public:
    PlatformLines() {
        engine::PlatformLog::SetSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~PlatformLines() { engine::PlatformLog::ResetSink(); }
    std::vector<std::string> lines;
};

}  // namespace

TEST(SavedLevel, EveryFieldSurvivesTheRoundTrip) {
    const SavedLevel s = Sample();
    const std::optional<SavedLevel> back = SavedLevel::Decode(s.Encode());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s);
}

TEST(SavedLevel, DamagedRecordsReadAsNoneAndSayWhy) {
    const std::string whole = Sample().Encode();
    std::vector<std::uint8_t> flipped = *engine::Base64::Decode(whole);
    flipped[40] ^= 0x10;
    std::vector<std::uint8_t> cut = *engine::Base64::Decode(whole);
    // Takes the four checksum bytes and five of the body, so body data now stands where the
    // checksum is looked for.
    cut.resize(cut.size() - 9);
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    // The cases also pin the order of the checks: the unmarked text carries no computed checksum,
    // yet must be reported for its mark. Level 12 with 0x80 in its top byte becomes 0x8000000C,
    // negative as a signed number; 0x7F and 0xC0 in the clock's top two bytes make the float a
    // NaN.
    const Case cases[] = {
        {"not Base64", "not a record!", "not Base64"},
        {"empty", "", "too short"},
        {"no mark", engine::Base64::Encode(std::string_view("XXXX\x01....")), "no mark"},
        {"one bit flipped", engine::Base64::Encode(flipped), "checksum"},
        {"cut short", engine::Base64::Encode(cut), "checksum"},
        {"newer format", Forged([](auto& b) { b[kVersionAt] = 2; }), "format version 2"},
        {"bytes after the end", Forged([](auto& b) { b.push_back(0); }), "after its end"},
        {"ends early", Forged([](auto& b) { b.resize(b.size() - 3); }), "ends early"},
        {"negative level", Forged([](auto& b) { b[kLevelAt + 3] = 0x80; }), "level number"},
        {"clock not a number",
         Forged([](auto& b) { b[kClockAt + 3] = 0x7F, b[kClockAt + 2] = 0xC0; }), "not finite"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(SavedLevel::Decode(c.text, &why).has_value()) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

TEST(SavedLevel, TheStoreKeepsOneRecordAndADamagedOneIsMovedAside) {
    engine::MemoryKeyValueStore store;
    EXPECT_FALSE(SavedLevel::Read(store).has_value());
    ASSERT_TRUE(SavedLevel::Write(store, Sample()));
    EXPECT_EQ(SavedLevel::Read(store), Sample());

    // Leaving another level keeps this one's record; leaving this level drops it.
    SavedLevel::DropLevel(store, 13);
    EXPECT_TRUE(store.HasKey(SavedLevel::kKey));
    SavedLevel::DropLevel(store, 12);
    EXPECT_FALSE(store.HasKey(SavedLevel::kKey));

    // Installed only now, so the count of one below covers just the steps from here on.
    PlatformLines log;
    store.SetString(SavedLevel::kKey, "garbage");
    // This read also changes the store: the bad text leaves the main key and is kept unchanged
    // under the damaged one.
    EXPECT_FALSE(SavedLevel::Read(store).has_value());
    EXPECT_FALSE(store.HasKey(SavedLevel::kKey));
    EXPECT_EQ(store.GetString("Save_lvl.damaged"), "garbage");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"Save_lvl\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("not Base64"), std::string::npos) << log.lines[0];
}

// The fingerprint follows what the file decides (slots, their types and groups, mode, tile
// sets), not the faces a deal puts on the slots.
TEST(SavedLevel, LevelFingerprintFollowsTheFileNotTheDeal) {
    engine::Resources::SetRoot(MAHJONG_CONTENT_DIR);
    const std::optional<PuzzleLevel> file = PuzzleLevelFileHandler::LoadXML(19);
    ASSERT_TRUE(file.has_value());
    const std::uint32_t base = LevelFingerprint(*file);

    PuzzleLevel dealt = *file;
    dealt.pattern.Layers[0].tiles[0].tileValue = "B9";
    dealt.goldTime += 10;
    EXPECT_EQ(LevelFingerprint(dealt), base);

    // Each edit must really alter level 19: were its mode already FIND or the chosen slot already
    // LOCKED, the fingerprint would stay equal and the case would fail.
    const std::vector<std::pair<const char*, std::function<void(PuzzleLevel&)>>> changes = {
        {"a slot moved", [](PuzzleLevel& l) { l.pattern.Layers[0].tiles[0].column += 2; }},
        {"a slot's type",
         [](PuzzleLevel& l) { l.pattern.Layers[1].tiles[0].type = TileType::LOCKED; }},
        {"a lock group", [](PuzzleLevel& l) { l.pattern.Layers[0].tiles[3].lockGroup = 7; }},
        {"a slot removed", [](PuzzleLevel& l) { l.pattern.Layers[0].tiles.pop_back(); }},
        {"the mode", [](PuzzleLevel& l) { l.gameModes = GameMode::FIND; }},
        {"a tile set", [](PuzzleLevel& l) { l.tileSets[0].second += 1; }},
    };
    for (const auto& [name, change] : changes) {
        // A fresh copy for each edit, so that a difference can come from that edit alone.
        PuzzleLevel changed = *file;
        change(changed);
        EXPECT_NE(LevelFingerprint(changed), base) << name;
    }
}
