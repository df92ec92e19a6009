/*
 * Looks up a sound id's name in a table whose size is checked at compile time.
 */
#include "audio/S.h"

#include "assets/sound/SoundNames.h"

static_assert(kSoundIdNames.size() == kSoundCount);

std::string_view SoundName(S sound) {
    const auto index = static_cast<std::int32_t>(sound);
    // The last id is 28, so 29 or -1 gives an empty view.
    if (index < 0 || index >= kSoundCount) return {};
    return kSoundIdNames[static_cast<std::size_t>(index)];
}
