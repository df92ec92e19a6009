/*
 * Stores lists of 32-bit integers as Base64 text in a key-value store. The encoded bytes are one
 * type marker followed by four bytes per value, lowest byte first. A missing key and malformed
 * text both read back as an empty list, so callers cannot tell them from a stored empty list.
 */
#include "data/IntArray.h"

#include "engine/Base64.h"
#include "engine/KeyValueStore.h"

std::string IntArray::Encode(std::span<const std::int32_t> values) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 + 4 * values.size());
    bytes.push_back(kTypeInt32);
    for (const std::int32_t value : values) {
        // Shifts of the unsigned value give little-endian whatever the host's byte order.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return engine::Base64::Encode(bytes);
}

std::vector<std::int32_t> IntArray::Decode(std::string_view text) {
    const auto bytes = engine::Base64::Decode(text);
    // The empty check must come before size() - 1, which would otherwise wrap; three values make
    // 13 bytes, and 12 divides by 4.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0 || (*bytes)[0] != kTypeInt32)
        return {};
    std::vector<std::int32_t> values;
    values.reserve((bytes->size() - 1) / 4);
    for (std::size_t at = 1; at < bytes->size(); at += 4) {
        std::uint32_t bits = 0;
        // Bytes 2, 1, 0, 0 give 2 + 1 * 256 = 258.
        for (int k = 0; k < 4; ++k)
            bits |= static_cast<std::uint32_t>((*bytes)[at + k]) << (8 * k);
        values.push_back(static_cast<std::int32_t>(bits));
    }
    return values;
}

void IntArray::Write(engine::KeyValueStore& store, std::string_view key,
                     std::span<const std::int32_t> values) {
    store.SetString(key, Encode(values));
}

std::vector<std::int32_t> IntArray::Read(const engine::KeyValueStore& store, std::string_view key) {
    if (!store.HasKey(key)) return {};
    return Decode(store.GetString(key));
}
