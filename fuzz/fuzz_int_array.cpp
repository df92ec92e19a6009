// Feeds arbitrary text to the integer-array reader and to the level record built on it. Besides
// crashes and sanitizer reports it traps when a result breaks what the game relies on: a decoded
// array re-encodes to the same values, a level entry's id is its index, and a record repaired from
// a damaged store reads back unchanged once saved.
//
// The input is read whole as one stored text, then split at line breaks into the texts of
// "Save_ids", "Save_sco", "Save_tim", "Save_med" and "Save_oth".
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/PlatformLog.h"
#include "data/IntArray.h"
#include "data/Save.h"
#include "engine/Base64.h"
#include "engine/MemoryKeyValueStore.h"

namespace {

void CheckArray(std::string_view text) {
    const std::vector<std::int32_t> values = IntArray::Decode(text);
    if (values.empty()) return;
    const auto bytes = engine::Base64::Decode(text);
    if (!bytes || bytes->size() != 1 + 4 * values.size() || (*bytes)[0] != 1) __builtin_trap();
    if (IntArray::Decode(IntArray::Encode(values)) != values) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damage reports are expected here by the million.
    engine::PlatformLog::SetSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckArray(input);

    static constexpr std::array<std::string_view, 6> kKeys = {Save::kIdsKey,   Save::kScoresKey,
                                                              Save::kTimesKey, Save::kMedalsKey,
                                                              Save::kOtherKey, "Save_tls"};
    engine::MemoryKeyValueStore store;
    std::size_t lengths[4] = {};
    std::size_t start = 0;
    for (std::size_t k = 0; k < kKeys.size() && start <= input.size(); ++k) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view text = input.substr(start, end - start);
        CheckArray(text);
        store.SetString(kKeys[k], text);
        if (k < 4) lengths[k] = IntArray::Decode(text).size();
        start = end + 1;
    }

    Save save(store);
    save.LoadAll();
    if (save.levels.size() != *std::max_element(std::begin(lengths), std::end(lengths)))
        __builtin_trap();
    for (std::size_t k = 0; k < save.levels.size(); ++k) {
        if (save.levels[k].levelID != static_cast<std::int32_t>(k)) __builtin_trap();
    }
    save.SaveAll();
    Save again(store);
    again.LoadAll();
    if (again.levels != save.levels || again.lastUnlockedLevel != save.lastUnlockedLevel ||
        again.acquiredMedals != save.acquiredMedals) {
        __builtin_trap();
    }
    return 0;
}
