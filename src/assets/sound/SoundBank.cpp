/*
 * Gives access to the game's sounds by enum value or by name, and lists them in one table. A
 * lookup by name finds its row in kRecipes, and the row's kind and number choose the typed
 * renderer, which hands over to the effect, button or music code. RenderAllEffects skips the table
 * and walks the SoundId values directly, sharing them among threads. The table is constant, so the
 * bank itself holds no state that changes between calls.
 */
#include "assets/sound/SoundBank.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "assets/sound/MusicTracks.h"
#include "assets/sound/SoundEffects.h"

namespace sound {
namespace {

// The number is cast straight to SoundId or MusicTrack, so it has to follow the order of those
// enums: if a value moves there and not here, its name gives another sound. The button's -1 is
// never cast. The array size comes from the enum counts: a surplus row fails to compile, but a
// missing one just leaves an empty row at the end.
constexpr std::array<SoundRecipe, kSoundIdCount + 1 + kMusicTrackCount> kRecipes = {{
    {"CLICK", ClipKind::Effect, 0, "sounds/click", "light tick of a small wooden key"},
    {"PLAY", ClipKind::Effect, 1, "sounds/play",
     "quick run up the strings with a rising swish, into a bell"},
    {"LOCKED", ClipKind::Effect, 2, "sounds/locked",
     "a latch rattled three times that will not give"},
    {"LOCK_TILE", ClipKind::Effect, 3, "sounds/lock_tile",
     "brass latch snapping shut: click, then clack"},
    {"UNLOCK_TILE", ClipKind::Effect, 4, "sounds/unlock_tile",
     "latch springing open, then two rising soft bells"},
    {"TILE_SELECT", ClipKind::Effect, 5, "sounds/tile_select", "soft clack of a tile touched"},
    {"TILE_SELECT_WRONG", ClipKind::Effect, 6, "sounds/tile_select_wrong",
     "two dull, low knocks on wood"},
    {"ROTATE", ClipKind::Effect, 7, "sounds/rotate",
     "rising swish of a tile turning over, settling with a tick"},
    {"ROTATE_BACK", ClipKind::Effect, 8, "sounds/rotate_back",
     "falling swish of a tile turning back, a lower tick"},
    {"MATCHED", ClipKind::Effect, 9, "sounds/matched",
     "chime: two soft bells a fifth apart over a bright string"},
    {"LEVEL_START", ClipKind::Effect, 10, "sounds/level_start",
     "low string, glissando up two octaves of the pentatonic, landing on bells"},
    {"TOOL_UNDO", ClipKind::Effect, 11, "sounds/tool_undo",
     "swelling, falling tone as if played backwards, with a reversed swish and a tile set back"},
    {"TOOL_SHUFFLE", ClipKind::Effect, 12, "sounds/tool_shuffle",
     "flurry of fourteen tiles knocking under a swish"},
    {"TOOL_DRAGON", ClipKind::Effect, 13, "sounds/tool_dragon",
     "roar of fire with crackles over a low rumble"},
    {"TOOL_HINT", ClipKind::Effect, 14, "sounds/tool_hint", "sparkle of four high bells climbing"},
    {"TOOL_LUCK", ClipKind::Effect, 15, "sounds/tool_luck",
     "warm chord of soft bells, a flute sliding up into it, two last glints"},
    {"TOOL_SMOKE", ClipKind::Effect, 16, "sounds/tool_smoke",
     "soft poof, then a clock ticking backwards"},
    {"LOST_MEDAL", ClipKind::Effect, 17, "sounds/lost_medal", "two falling, wavering tones"},
    {"MEDAL_GOLD", ClipKind::Effect, 18, "sounds/medal_gold",
     "four-note rising fanfare to the octave, full bell chord and a sparkle"},
    {"MEDAL_SILVER", ClipKind::Effect, 19, "sounds/medal_silver",
     "three-note rising fanfare with a high bell"},
    {"MEDAL_BRONZE", ClipKind::Effect, 20, "sounds/medal_bronze", "two-note fanfare, a fifth up"},
    {"AWARD_COINS", ClipKind::Effect, 21, "sounds/award_coins",
     "coins counted up over half a second, each ring higher"},
    {"AWARD_COIN_PARTICLE", ClipKind::Effect, 22, "sounds/award_coin_particle",
     "one coin's double ching"},
    {"AWARD_TOOL_1", ClipKind::Effect, 23, "sounds/award_tool_1", "pop and bell on G5"},
    {"AWARD_TOOL_2", ClipKind::Effect, 24, "sounds/award_tool_2", "pop and bell on A5"},
    {"AWARD_TOOL_3", ClipKind::Effect, 25, "sounds/award_tool_3", "pop and bell on C6"},
    {"AWARD_TOOL_4", ClipKind::Effect, 26, "sounds/award_tool_4", "pop and bell on D6"},
    {"AWARD_TOOL_5", ClipKind::Effect, 27, "sounds/award_tool_5", "pop and bell on E6"},
    {"AWARD_TOOL_6", ClipKind::Effect, 28, "sounds/award_tool_6", "pop and bell on G6"},
    {"buttonSound", ClipKind::Button, -1, "sounds/button", "soft, rounded tok of a button"},
    {"musicMenu", ClipKind::Music, 0, "music/menu",
     "D major pentatonic, 76 bpm, 16 bars: strings, then flute over a pad, bells answering"},
    {"music1", ClipKind::Music, 1, "music/game1",
     "G major pentatonic, 96 bpm, 20 bars: string ostinato, wood blocks, flute and bells"},
    {"music2", ClipKind::Music, 2, "music/game2",
     "A minor pentatonic, 84 bpm, 16 bars: soft bells, pad and frame drum, flute and bells"},
    {"musicResult", ClipKind::Music, 3, "music/result",
     "C major pentatonic, 104 bpm, 16 bars: bright bell tune, then the flute"},
}};

}  // namespace

PcmClip SoundBank::Render(SoundId id) {
    return RenderEffect(id);
}

// The button has no SoundId, so it needs its own entry point and is not among the clips of
// RenderAllEffects.
PcmClip SoundBank::RenderButton() {
    return RenderButtonSound();
}

PcmClip SoundBank::RenderMusic(MusicTrack track) {
    return RenderMusicTrack(track);
}

// Accepts either name of a sound: "MATCHED" and "sounds/matched" both reach row 9 and render
// SoundId 9. The match is exact, including case, and the first fitting row wins. An unknown name
// gives nullopt rather than a silent clip.
std::optional<PcmClip> SoundBank::Render(std::string_view key) {
    for (const SoundRecipe& r : kRecipes) {
        if (key != r.key && key != r.clipId) continue;
        switch (r.kind) {
            case ClipKind::Effect:
                return Render(static_cast<SoundId>(r.number));
            case ClipKind::Button:
                return RenderButton();
            case ClipKind::Music:
                return RenderMusic(static_cast<MusicTrack>(r.number));
        }
    }
    return std::nullopt;
}

std::vector<PcmClip> SoundBank::RenderAllEffects(unsigned workers) {
    // Sized before any thread starts, so the vector never reallocates under a writer, and a clip's
    // index is its SoundId value.
    std::vector<PcmClip> clips(kSoundIdCount);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    workers = std::min<unsigned>(workers, kSoundIdCount);
    // Each thread takes the next effect not yet taken; every clip has its own slot.
    std::atomic<int> next{0};
    auto work = [&clips, &next] {
        // next++ hands each number out once, so no two threads write the same slot. Render runs on
        // several threads at once here, so whatever it calls must not change shared data
        // unguarded.
        for (int n = next++; n < kSoundIdCount; n = next++) {
            clips[static_cast<std::size_t>(n)] = Render(static_cast<SoundId>(n));
        }
    };
    std::vector<std::thread> helpers;
    // Counts from 1 because the calling thread works as well: 4 workers mean 3 helpers, and 1
    // means none.
    for (unsigned k = 1; k < workers; ++k)
        helpers.emplace_back(work);
    work();
    // The helpers hold references to clips and next, which live on this stack, so they must all
    // finish before the return. Joining also makes their finished clips visible to this thread.
    for (std::thread& t : helpers)
        t.join();
    return clips;
}

// A view of the static table, not a copy, so it stays valid for the whole run. Effects come first
// in SoundId order, then the button, then the music.
std::span<const SoundRecipe> SoundBank::Recipes() {
    return kRecipes;
}

}  // namespace sound
