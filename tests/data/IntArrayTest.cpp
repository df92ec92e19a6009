/*
 * Pins the text form in which integer arrays are stored: a type byte of 1, then four bytes for
 * each value, lowest first, all in Base64. Encoding and decoding are checked against fixed texts
 * and raw bytes, then damaged input, then reading and writing through a key-value store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/IntArray.h"
#include "engine/Base64.h"
#include "engine/MemoryKeyValueStore.h"

namespace {

// Lets a case spell out raw bytes instead of Base64 text. It uses the engine's own encoder, so the
// literal texts among the cases are what tie the format to fixed characters.
std::string Bytes(std::vector<std::uint8_t> bytes) {
    return engine::Base64::Encode(bytes);
}

TEST(IntArrayTest, EncodesTypeByteAndLittleEndianValuesByteForByte) {
    struct Case {
        std::vector<std::int32_t> values;
        std::string text;
    };
    // Two values take 1 + 2 * 4 = 9 bytes, hence 12 characters without padding; an empty array is
    // still the type byte alone, "AQ==".
    const Case cases[] = {
        {{1, 0}, "AQEAAAAAAAAA"},
        {{}, "AQ=="},
        {{0x01020304}, Bytes({1, 4, 3, 2, 1})},
        {{-1}, Bytes({1, 0xff, 0xff, 0xff, 0xff})},
        {{INT32_MIN, INT32_MAX}, Bytes({1, 0, 0, 0, 0x80, 0xff, 0xff, 0xff, 0x7f})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntArray::Encode(c.values), c.text);
        EXPECT_EQ(IntArray::Decode(c.text), c.values) << c.text;
    }
    // A seven-element tool array: 29 bytes, 40 characters.
    const std::vector<std::int32_t> tools{1500, 1, 2, 3, 4, 5, 6};
    const std::string text = IntArray::Encode(tools);
    EXPECT_EQ(text.size(), 40u);
    EXPECT_EQ(engine::Base64::Decode(text)->size(), 29u);
    EXPECT_EQ(IntArray::Decode(text), tools);
}

TEST(IntArrayTest, DamagedTextReadsAsEmpty) {
    // Decode gives an empty array for these, the same result as for the valid "AQ==", so a caller
    // can't tell damage from an empty array.
    const std::string damaged[] = {
        Bytes(std::vector<std::uint8_t>(28, 1)),  // 28 bytes: 27 is no multiple of 4
        Bytes({1, 0, 0}),                         // a value cut short
        Bytes({2, 1, 0, 0, 0}),                   // type byte 2
        Bytes({0, 1, 0, 0, 0}),                   // type byte 0
        "",                                       // no type byte
        "AQEAAAAAAAA",                            // not a multiple of 4 characters
        "AQEA AAAAAAAA",                          // whitespace
        "AQEA*AAAAAAA",                           // outside the alphabet
        "AQ=AAAAAAAAA",                           // padding inside
        "AQEAAAAAAAAA\n",                         // trailing newline
    };
    for (const std::string& text : damaged)
        EXPECT_TRUE(IntArray::Decode(text).empty()) << "'" << text << "'";
}

TEST(IntArrayTest, StoreReadsAbsentOrIntegerKeysAsEmpty) {
    engine::MemoryKeyValueStore store;
    EXPECT_TRUE(IntArray::Read(store, "Save_tls").empty());
    store.SetInt("Save_tls", 7);
    // An integer under the key is not turned into a one-element array.
    EXPECT_TRUE(IntArray::Read(store, "Save_tls").empty());

    const std::vector<std::int32_t> values{3, -4, 5};
    IntArray::Write(store, "Save_tls", values);
    EXPECT_EQ(store.GetString("Save_tls"), IntArray::Encode(values));
    EXPECT_EQ(IntArray::Read(store, "Save_tls"), values);
    // Write leaves flushing to its caller, so several changes can go out in one flush.
    EXPECT_FALSE(store.FlushCount()) << "writing an array must not flush";
}

}  // namespace
