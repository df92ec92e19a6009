#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class KeyValueStore;
}

// Integer arrays in the key-value store: one text value holding the Base64 (standard alphabet,
// "=" padding) of a type byte 1 followed by every element as a little-endian 32-bit two's
// complement integer. The bytes are the same on every device.
class IntArray {
  public:
    static constexpr std::uint8_t kTypeInt32 = 1;

    static std::string Encode(std::span<const std::int32_t> values);
    // Empty for text that is not Base64, bytes of a length other than 1 + 4n, or a type byte
    // other than 1. Damage is not reported here; callers that know the expected shape decide.
    static std::vector<std::int32_t> Decode(std::string_view text);

    static void Write(engine::KeyValueStore& store, std::string_view key,
                      std::span<const std::int32_t> values);
    // Empty when the key is absent (or holds an integer instead of a text).
    static std::vector<std::int32_t> Read(const engine::KeyValueStore& store, std::string_view key);
};
