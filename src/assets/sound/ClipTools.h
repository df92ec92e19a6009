#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "assets/sound/PcmClip.h"

// Measuring and finishing rendered clips: peaks, loudness, gain, fades, trimming, loop folding.
namespace sound {

float PeakOf(std::span<const float> samples);
double RmsOf(std::span<const float> samples);
// 20 log10(amplitude), with -200 for silence.
double AmplitudeToDb(double amplitude);
double DbToAmplitude(double db);

// Loudness in LUFS from the broadcast K-weighting (a high shelf and a low cut) summed over the
// channels, without gating. A mono clip counts as played on both speakers, so a mono effect
// and a stereo track that sound equally loud measure the same.
double IntegratedLoudness(const PcmClip& clip);
// The loudest 100 ms of the clip on the same scale (windows a millisecond apart): how loud a
// short effect strikes the ear.
double MomentaryLoudnessMax(const PcmClip& clip);

void ApplyGain(PcmClip& clip, float gain);

// Scales the clip so that `measured` becomes `target`, unless its peak would then pass
// `peakCeilingDb`; then the peak lands on the ceiling instead. Returns the gain used.
float NormalizeLoudness(PcmClip& clip, double measured, double target, double peakCeilingDb);

// Lowers the gain around peaks above `ceiling` so that no sample passes it: the gain ramps
// down over about a millisecond before each peak and recovers over `releaseSeconds`.
void LimitPeaks(std::span<float> mono, float ceiling, double releaseSeconds);

// Raised-cosine fades over the first or last frames of a mono signal.
void FadeIn(std::span<float> mono, std::size_t frames);
void FadeOut(std::span<float> mono, std::size_t frames);

// Frames up to the last sample that is still within `belowPeakDb` of the signal's peak
// (everything after it is inaudible tail).
std::size_t AudibleFrames(std::span<const float> mono, double belowPeakDb);

// Makes a loop seamless: whatever was rendered past `loopFrames` (ringing notes and room) is
// added onto the head, as it would sound when the loop plays again, and the samples are cut to
// the loop. `samples` holds interleaved frames of `channels` channels.
void FoldTail(std::vector<float>& samples, int channels, std::size_t loopFrames);

}  // namespace sound
