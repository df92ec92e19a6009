#pragma once

#include "assets/sound/PcmClip.h"
#include "assets/sound/Score.h"
#include "assets/sound/SoundId.h"

// The four music tracks as scores: menu, two game tracks and the level-complete music.
namespace sound {

// Music sits below the effects: each track's loudness over its whole loop (LUFS).
inline constexpr double kMusicLoudnessLufs = -20.0;

Score MusicScore(MusicTrack track);
// Renders the track's loop (48 kHz stereo); safe to call from a background thread.
PcmClip RenderMusicTrack(MusicTrack track);

}  // namespace sound
