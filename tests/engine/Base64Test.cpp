#include <gtest/gtest.h>

#include "engine/Base64.h"

namespace {

using engine::Base64;

std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Base64Test, StandardTestVectorsBothWays) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        const auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(AsText(*decoded), plain);
    }
}

TEST(Base64Test, EveryByteValueRoundTripsAndUsesBothSpecialCharacters) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(255 - i));
    const std::string text = Base64::Encode(bytes);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), bytes);
    // The stored pair 1, 0: a type byte and two little-endian 32-bit values.
    const std::vector<std::uint8_t> pair{1, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Base64::Encode(pair), "AQEAAAAAAAAA");
}

TEST(Base64Test, MalformedTextDecodesToNothing) {
    const char* bad[] = {
        "Zg",      // length not a multiple of 4
        "Zm9vY",   // same
        "Zm9v\n",  // whitespace
        "Zm 9",    // space inside
        "Zm-v",    // URL-safe alphabet is not this one
        "Zm_v",
        "=Zm9",      // padding at the start
        "Z=m9",      // padding in the middle
        "Zg==Zg==",  // padding before the last group
        "Z===",      // three padding characters
        "====",
        "Zm9v\xc3\xa4==",  // non-ASCII
    };
    for (const char* text : bad)
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}

}  // namespace
