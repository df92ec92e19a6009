/*
 * Packs a level in progress into a Base64 text for the key-value store and unpacks it again.
 * Encode writes a mark, a version byte, the fields in fixed order and a checksum; Decode checks
 * the outer parts first and then reads the fields in that same order, so a change to one needs the
 * same change in the other and a new kVersion. Reader holds on to its first failure and yields
 * zeros from then on, which lets Decode read straight through and ask once at the end.
 * LevelFingerprint reuses the writer and the checksum.
 */
#include "play/SavedLevel.h"

#include <bit>
#include <cmath>

#include "base/PlatformLog.h"
#include "engine/Base64.h"
#include "engine/KeyValueStore.h"

namespace {

constexpr std::string_view kMagic = "MJLV";
// No level holds more slots than this; a larger count is damage, not a board.
constexpr std::uint32_t kMaxEntries = 4096;
// Counted in bytes, not characters.
constexpr std::uint16_t kMaxText = 64;

// The common CRC-32 of zip and PNG, worked bit by bit without a table. Stored records and
// fingerprints both depend on it, so another variant would turn down existing saves.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t k = 0; k < size; ++k) {
        crc ^= data[k];
        // Subtracting the low bit from 0 gives all ones when it is set and 0 when it is not, so
        // the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Puts the low byte first whatever the machine's own order: 0x0102 becomes 02 01.
class Writer {
  public:
    std::vector<std::uint8_t> bytes;

    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) {
        for (int k = 0; k < 2; ++k)
            U8(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    void U32(std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            U8(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    // Stores the bits themselves, so a float comes back exactly as it was.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Text(const std::string& s) {
        // The length goes before the characters. Reader turns down more than kMaxText bytes, so a
        // longer face could be written but not read back.
        U16(static_cast<std::uint16_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Tile(const PuzzleTile& t) {
        I32(t.row);
        I32(t.column);
        I32(t.layer);
        I32(t.lockGroup);
        U8(static_cast<std::uint8_t>(t.type));
        Text(t.tileValue);
    }
    void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }
};

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    const char* problem() const { return problem_; }
    bool AtEnd() const { return at_ == size_; }

    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return data_[at_++];
    }
    std::uint16_t U16() {
        std::uint16_t v = 0;
        for (int k = 0; k < 2; ++k)
            v = static_cast<std::uint16_t>(v | (U8() << (8 * k)));
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<std::uint32_t>(U8()) << (8 * k);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        const float v = std::bit_cast<float>(U32());
        // Any four bytes form some float, infinities and NaN included; those would slip through
        // later comparisons such as a test for below zero.
        if (!std::isfinite(v)) Fail("a number that is not finite");
        return v;
    }
    std::string Text() {
        const std::uint16_t n = U16();
        if (n > kMaxText) Fail("a tile face longer than any face");
        // The length is checked against the bytes left before any of them is touched.
        if (!ok_ || !Need(n)) return {};
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    PuzzleTile Tile() {
        PuzzleTile t;
        t.row = I32();
        t.column = I32();
        t.layer = I32();
        t.lockGroup = I32();
        const std::uint8_t type = U8();
        // FIND serves as the highest type, so a type added after it is refused until this bound
        // moves.
        if (type > static_cast<std::uint8_t>(TileType::FIND)) Fail("an unknown tile type");
        t.type = static_cast<TileType>(type);
        if (t.layer < 0 || t.layer > 255) Fail("a tile on a layer no level has");
        t.tileValue = Text();
        return t;
    }
    std::size_t Count() {
        const std::uint32_t n = U32();
        // The limit comes before the caller's resize, so a damaged count of some billions never
        // asks for that much memory. A failed reader gives 0, which leaves the list empty and its
        // loop idle.
        if (n > kMaxEntries) Fail("a list longer than any level");
        return ok_ ? n : 0;
    }
    void Fail(const char* why) {
        // Only the first reason is kept, since later failures tend to follow from it.
        if (ok_) problem_ = why;
        ok_ = false;
    }

  private:
    bool Need(std::size_t n) {
        // Compares with the bytes left instead of adding n to the position, which could overflow.
        // The position never passes the size, so the subtraction cannot wrap.
        if (ok_ && size_ - at_ >= n) return true;
        Fail("the record ends early");
        return false;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
    const char* problem_ = "";
};

void Report(std::string_view line) {
    engine::PlatformLog::Write(line);
}

}  // namespace

std::string SavedLevel::Encode() const {
    Writer w;
    for (char c : kMagic)
        w.U8(static_cast<std::uint8_t>(c));
    w.U8(kVersion);
    w.I32(levelID);
    w.U32(levelFingerprint);
    w.U32(dealSeed);
    w.I32(score);
    w.I32(remainingTiles);
    w.F32(timeFromStart);
    w.F32(scoreBonus);
    w.F32(scoreBonusTime);
    w.Count(scoreOverSession.size());
    for (float points : scoreOverSession)
        w.F32(points);
    for (std::int32_t count : tools)
        w.I32(count);
    w.F32(luckLeft);
    w.Count(scissors.size());
    for (std::int32_t id : scissors)
        w.I32(id);
    w.Count(board.size());
    for (const PuzzleTile& tile : board)
        w.Tile(tile);
    w.Count(undo.size());
    for (const UndoEntry& entry : undo) {
        w.Tile(entry.tile);
        w.U8(entry.burned ? 1 : 0);
    }
    w.Count(solution.size());
    for (const PuzzleTile& tile : solution)
        w.Tile(tile);
    // Covers everything written so far, the mark and version included, so it must come last.
    w.U32(Crc32(w.bytes.data(), w.bytes.size()));
    return engine::Base64::Encode(w.bytes);
}

std::optional<SavedLevel> SavedLevel::Decode(std::string_view text, std::string* why) {
    auto fail = [why](const std::string& problem) -> std::optional<SavedLevel> {
        if (why != nullptr) *why = problem;
        return std::nullopt;
    };
    const std::optional<std::vector<std::uint8_t>> bytes = engine::Base64::Decode(text);
    if (!bytes) return fail("it is not Base64");
    // Four bytes of mark, one of version and four of checksum make 9 the least; the subtraction
    // below depends on this test.
    if (bytes->size() < kMagic.size() + 1 + 4) return fail("it is too short to be a record");
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes->begin())) return fail("it has no mark");
    const std::size_t body = bytes->size() - 4;
    std::uint32_t stored = 0;
    for (int k = 0; k < 4; ++k)
        stored |= static_cast<std::uint32_t>((*bytes)[body + static_cast<std::size_t>(k)])
                  << (8 * k);
    // Finds accidental damage before a field is read. The reader's own checks still matter for a
    // record whose checksum fits but whose values do not.
    if (Crc32(bytes->data(), body) != stored) return fail("its checksum does not match");

    Reader r(bytes->data() + kMagic.size(), body - kMagic.size());
    const std::uint8_t version = r.U8();
    // Tested before the other fields, because their order and number hold for this version alone.
    if (version != kVersion)
        return fail("it is of format version " + std::to_string(version) + ", not " +
                    std::to_string(kVersion));
    SavedLevel s;
    s.levelID = r.I32();
    s.levelFingerprint = r.U32();
    s.dealSeed = r.U32();
    s.score = r.I32();
    s.remainingTiles = r.I32();
    s.timeFromStart = r.F32();
    s.scoreBonus = r.F32();
    s.scoreBonusTime = r.F32();
    s.scoreOverSession.resize(r.Count());
    for (float& points : s.scoreOverSession)
        points = r.F32();
    for (std::int32_t& count : s.tools) {
        count = r.I32();
        // The loop simply goes on after a failure; its remaining reads give 0.
        if (count < 0) r.Fail("a negative tool count");
    }
    s.luckLeft = r.F32();
    if (s.luckLeft < 0) r.Fail("a negative charm time");
    s.scissors.resize(r.Count());
    for (std::int32_t& id : s.scissors)
        id = r.I32();
    s.board.resize(r.Count());
    for (PuzzleTile& tile : s.board)
        tile = r.Tile();
    s.undo.resize(r.Count());
    for (UndoEntry& entry : s.undo) {
        entry.tile = r.Tile();
        entry.burned = r.U8() != 0;
    }
    s.solution.resize(r.Count());
    for (PuzzleTile& tile : s.solution)
        tile = r.Tile();
    // Asked only while all is well, as a failed reader stops short of the end and would report the
    // wrong thing.
    if (r.ok() && !r.AtEnd()) r.Fail("it has bytes after its end");
    if (s.levelID < 0) r.Fail("its level number is negative");
    if (s.timeFromStart < 0) r.Fail("its clock is negative");
    if (!r.ok()) return fail(r.problem());
    return s;
}

std::optional<SavedLevel> SavedLevel::Read(engine::KeyValueStore& store) {
    if (!store.HasKey(kKey)) return std::nullopt;
    std::string why;
    std::optional<SavedLevel> saved = Decode(store.GetString(kKey), &why);
    if (!saved) {
        // Kept aside, as the store keeps a damaged file: it can never be continued, but it is
        // the player's and may tell what went wrong.
        const std::string aside = std::string(kKey) + ".damaged";
        Report("Player data: the saved level in \"" + std::string(kKey) +
               "\" cannot be continued (" + why + "); it is moved to \"" + aside + "\"");
        // The copy is made before Drop removes the original, and Drop's flush then writes both
        // changes. A text set aside earlier is replaced.
        store.SetString(aside, store.GetString(kKey));
        Drop(store);
    }
    return saved;
}

bool SavedLevel::Write(engine::KeyValueStore& store, const SavedLevel& saved) {
    store.SetString(kKey, saved.Encode());
    return store.Flush();
}

void SavedLevel::Drop(engine::KeyValueStore& store) {
    // With nothing saved there is no change to flush.
    if (!store.HasKey(kKey)) return;
    store.DeleteKey(kKey);
    store.Flush();
}

void SavedLevel::DropLevel(engine::KeyValueStore& store, std::int32_t levelID) {
    // The record has to be decoded to learn its level, so a damaged one is moved aside here too. A
    // save of another level stays.
    const std::optional<SavedLevel> saved = Read(store);
    if (saved && saved->levelID == levelID) Drop(store);
}

std::uint32_t LevelFingerprint(const PuzzleLevel& level) {
    Writer w;
    w.I32(static_cast<std::int32_t>(level.gameModes));
    w.Count(level.tileSets.size());
    for (const auto& [set, count] : level.tileSets) {
        w.I32(static_cast<std::int32_t>(set));
        w.I32(count);
    }
    for (const PuzzleLayer& layer : level.pattern.Layers) {
        // The count before each layer keeps layers apart: 2 tiles then 1 gives other bytes than 1
        // then 2, even with the same tiles in the same order.
        w.Count(layer.tiles.size());
        for (const PuzzleTile& t : layer.tiles) {
            // The face is left out, so the number depends on the layout and not on which faces
            // were dealt.
            w.I32(t.row);
            w.I32(t.column);
            w.I32(t.layer);
            w.I32(t.lockGroup);
            w.U8(static_cast<std::uint8_t>(t.type));
        }
    }
    return Crc32(w.bytes.data(), w.bytes.size());
}
