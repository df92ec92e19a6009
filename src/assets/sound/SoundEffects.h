#pragma once

#include "assets/sound/PcmClip.h"
#include "assets/sound/SoundId.h"

// The recipes of the effects: each renders a mono 48 kHz clip, trimmed to its audible length,
// faded at both ends and levelled to the effects' common loudness.
namespace sound {

// The loudest 100 ms of every effect aims at this (LUFS); peaks stay at or below the ceiling.
inline constexpr double kEffectLoudnessLufs = -12.0;
inline constexpr double kPeakCeilingDb = -3.0;

PcmClip RenderEffect(SoundId id);
PcmClip RenderButtonSound();

}  // namespace sound
