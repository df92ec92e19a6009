#include "assets/sound/SoundBank.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "assets/sound/MusicTracks.h"
#include "assets/sound/SoundEffects.h"

namespace sound {
namespace {

constexpr std::array<SoundRecipe, kSoundIdCount + 1 + kMusicTrackCount> kRecipes = {{
    {"CLICK", ClipKind::Effect, 0, "light tick of a small wooden key"},
    {"PLAY", ClipKind::Effect, 1, "quick run up the strings with a rising swish, into a bell"},
    {"LOCKED", ClipKind::Effect, 2, "a latch rattled three times that will not give"},
    {"LOCK_TILE", ClipKind::Effect, 3, "brass latch snapping shut: click, then clack"},
    {"UNLOCK_TILE", ClipKind::Effect, 4, "latch springing open, then two rising soft bells"},
    {"TILE_SELECT", ClipKind::Effect, 5, "soft clack of a tile touched"},
    {"TILE_SELECT_WRONG", ClipKind::Effect, 6, "two dull, low knocks on wood"},
    {"ROTATE", ClipKind::Effect, 7, "rising swish of a tile turning over, settling with a tick"},
    {"ROTATE_BACK", ClipKind::Effect, 8, "falling swish of a tile turning back, a lower tick"},
    {"MATCHED", ClipKind::Effect, 9, "chime: two soft bells a fifth apart over a bright string"},
    {"LEVEL_START", ClipKind::Effect, 10,
     "low string, glissando up two octaves of the pentatonic, landing on bells"},
    {"TOOL_UNDO", ClipKind::Effect, 11,
     "swelling, falling tone as if played backwards, with a reversed swish and a tile set back"},
    {"TOOL_SHUFFLE", ClipKind::Effect, 12, "flurry of fourteen tiles knocking under a swish"},
    {"TOOL_DRAGON", ClipKind::Effect, 13, "roar of fire with crackles over a low rumble"},
    {"TOOL_HINT", ClipKind::Effect, 14, "sparkle of four high bells climbing"},
    {"TOOL_LUCK", ClipKind::Effect, 15,
     "warm chord of soft bells, a flute sliding up into it, two last glints"},
    {"TOOL_SMOKE", ClipKind::Effect, 16, "soft poof, then a clock ticking backwards"},
    {"LOST_MEDAL", ClipKind::Effect, 17, "two falling, wavering tones"},
    {"MEDAL_GOLD", ClipKind::Effect, 18,
     "four-note rising fanfare to the octave, full bell chord and a sparkle"},
    {"MEDAL_SILVER", ClipKind::Effect, 19, "three-note rising fanfare with a high bell"},
    {"MEDAL_BRONZE", ClipKind::Effect, 20, "two-note fanfare, a fifth up"},
    {"AWARD_COINS", ClipKind::Effect, 21, "coins counted up over half a second, each ring higher"},
    {"AWARD_COIN_PARTICLE", ClipKind::Effect, 22, "one coin's double ching"},
    {"AWARD_TOOL_1", ClipKind::Effect, 23, "pop and bell on G5"},
    {"AWARD_TOOL_2", ClipKind::Effect, 24, "pop and bell on A5"},
    {"AWARD_TOOL_3", ClipKind::Effect, 25, "pop and bell on C6"},
    {"AWARD_TOOL_4", ClipKind::Effect, 26, "pop and bell on D6"},
    {"AWARD_TOOL_5", ClipKind::Effect, 27, "pop and bell on E6"},
    {"AWARD_TOOL_6", ClipKind::Effect, 28, "pop and bell on G6"},
    {"buttonSound", ClipKind::Button, -1, "soft, rounded tok of a button"},
    {"musicMenu", ClipKind::Music, 0,
     "D major pentatonic, 76 bpm, 16 bars: strings, then flute over a pad, bells answering"},
    {"music1", ClipKind::Music, 1,
     "G major pentatonic, 96 bpm, 20 bars: string ostinato, wood blocks, flute and bells"},
    {"music2", ClipKind::Music, 2,
     "A minor pentatonic, 84 bpm, 16 bars: soft bells, pad and frame drum, flute and bells"},
    {"musicResult", ClipKind::Music, 3,
     "C major pentatonic, 104 bpm, 16 bars: bright bell tune, then the flute"},
}};

}  // namespace

PcmClip SoundBank::Render(SoundId id) {
    return RenderEffect(id);
}

PcmClip SoundBank::RenderButton() {
    return RenderButtonSound();
}

PcmClip SoundBank::RenderMusic(MusicTrack track) {
    return RenderMusicTrack(track);
}

std::optional<PcmClip> SoundBank::Render(std::string_view key) {
    if (const auto id = SoundIdFromName(key)) return Render(*id);
    if (const auto track = MusicTrackFromName(key)) return RenderMusic(*track);
    if (key == "buttonSound") return RenderButton();
    return std::nullopt;
}

std::vector<PcmClip> SoundBank::RenderAllEffects(unsigned workers) {
    std::vector<PcmClip> clips(kSoundIdCount);
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    workers = std::min<unsigned>(workers, kSoundIdCount);
    // Each thread takes the next effect not yet taken; every clip has its own slot.
    std::atomic<int> next{0};
    auto work = [&clips, &next] {
        for (int n = next++; n < kSoundIdCount; n = next++) {
            clips[static_cast<std::size_t>(n)] = Render(static_cast<SoundId>(n));
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned k = 1; k < workers; ++k)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
    return clips;
}

std::span<const SoundRecipe> SoundBank::Recipes() {
    return kRecipes;
}

}  // namespace sound
