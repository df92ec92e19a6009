#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "assets/sound/PcmClip.h"
#include "assets/sound/SoundId.h"

namespace sound {

enum class ClipKind { Effect, Button, Music };

// One entry of the sound set: the key the clip goes by, what it is and what it sounds like.
struct SoundRecipe {
    std::string_view key;  // "TILE_SELECT", "buttonSound", "musicMenu", ...
    ClipKind kind;
    int number;  // the effect id's number, or the track's number; -1 for the button sound
    // The id the audio manager looks the clip up by in its clip library: "sounds/" and the
    // effect's name in lower case, "sounds/button", or "music/menu", "music/game1", ...
    std::string_view clipId;
    std::string_view description;
};

// The game's whole sound set, synthesised on request. Effects are mono, music is stereo, all
// at 48 kHz. Rendering keeps no state: the same call gives the same samples, on any thread.
// Effects are cheap enough to render at start-up; a music track takes longer and may be
// rendered in the background when it is first needed.
class SoundBank {
  public:
    static constexpr int kSampleRate = 48000;

    // An empty clip for a number outside the enumeration.
    static PcmClip Render(SoundId id);
    static PcmClip RenderButton();
    static PcmClip RenderMusic(MusicTrack track);
    // Any clip by its key or its clip id; nothing for an unknown one.
    static std::optional<PcmClip> Render(std::string_view key);
    // Every effect, indexed by its id's number (the array the audio manager plays from).
    // With workers > 1 the effects are shared out among that many threads (0: one per
    // hardware thread); the samples are the same either way.
    static std::vector<PcmClip> RenderAllEffects(unsigned workers = 1);

    // The effects in id order, then the button sound, then the four tracks.
    static std::span<const SoundRecipe> Recipes();
};

}  // namespace sound
