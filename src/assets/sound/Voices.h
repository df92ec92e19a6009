#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "assets/sound/Dsp.h"

// The instruments. Each Add* function renders one note or strike and adds it, scaled by its
// gain, into `out` from out[0] on; it stops at the end of `out`, so callers pass the span that
// starts where the note starts.
namespace sound {

// A plucked string: a noise burst circulating in a tuned delay loop that loses a little of its
// highs on every pass, bright and metallic like a zither.
struct PluckVoice {
    double hz = 440.0;
    double seconds = 1.5;     // rendered length; the last 20 ms fade out
    double t60 = 1.5;         // time for the fundamental to fall by 60 dB
    float brightness = 0.6f;  // 0 dull .. 1 bright (pick and string losses)
    float position = 0.12f;   // pluck point as a share of the string (0 .. 0.5)
    float gain = 1.0f;
    std::uint32_t seed = 1;
};
void AddPluck(std::span<float> out, const PluckVoice& v);

// Which partials a bell has (as multiples of its pitch).
enum class BellKind {
    Temple,  // clangorous: a hum below, a minor third and inharmonic upper partials
    Glass,   // a chime bar: 1, 2.76, 5.40, 8.93
    Soft,    // round and harmonic, like a celesta
};

// A struck bell: a sum of decaying partials, the higher ones fainter and shorter-lived.
struct BellVoice {
    double hz = 880.0;
    double t60 = 1.2;  // the pitch partial's fall by 60 dB; rendered this long
    BellKind kind = BellKind::Temple;
    float brightness = 0.7f;    // strength of the upper partials (0 .. 1.5)
    float shimmerCents = 0.0f;  // > 0 adds a detuned twin of the pitch partial: a slow beat
    float gain = 1.0f;
    double attack = 0.002;
};
void AddBell(std::span<float> out, const BellVoice& v);

// Adds a decaying sine (starting at phase 0, amplitude `amplitude`, falling 60 dB in t60) to
// out. Rendered four samples at a time by rotating four phasors, so it costs about one
// multiply-add per sample.
void AddRinging(std::span<float> out, double hz, double t60, float amplitude);

// A bamboo flute: a near-sine with a few harmonics, delayed vibrato, breath noise and an
// optional glide into the note.
struct FluteVoice {
    double hz = 660.0;
    double seconds = 0.5;  // gate; the release follows
    double attack = 0.06;
    double release = 0.18;
    double vibratoHz = 5.2;
    float vibratoDepth = 0.005f;  // share of the pitch
    double vibratoDelay = 0.2;
    float breath = 0.1f;
    double fromHz = 0.0;  // > 0: starts at this pitch and glides to hz
    double glideSeconds = 0.06;
    float gain = 1.0f;
    std::uint32_t seed = 1;
};
void AddFlute(std::span<float> out, const FluteVoice& v);

// One resonant mode of a struck body.
struct Mode {
    float hz;
    float t60;
    float gain;
};

// A struck body (tile, wood block, coin, latch): a bank of resonators excited by a short
// impulse and noise burst.
struct StrikeVoice {
    std::span<const Mode> modes;
    float pitch = 1.0f;     // scales every mode frequency
    float hardness = 0.6f;  // 0 soft mallet .. 1 hard: shorter, brighter excitation
    float click = 0.15f;    // share of the raw burst heard directly
    float decay = 1.0f;     // scales every mode's t60
    float gain = 1.0f;
    std::uint32_t seed = 1;
};
void AddStrike(std::span<float> out, const StrikeVoice& v);

// A soft drum or knock: a sine whose pitch falls quickly, with a noise skin.
struct ThumpVoice {
    double fromHz = 180.0;
    double toHz = 90.0;
    double sweep = 0.03;  // time constant of the pitch fall
    double t60 = 0.25;
    float noise = 0.2f;
    double noiseHz = 1500.0;
    float gain = 1.0f;
    std::uint32_t seed = 1;
};
void AddThump(std::span<float> out, const ThumpVoice& v);

// Filtered noise whose band sweeps from one frequency to another, swelling and fading.
struct WhooshVoice {
    double fromHz = 500.0;
    double toHz = 3000.0;
    double seconds = 0.3;
    double q = 1.0;
    float peakAt = 0.5f;  // where the swell peaks, as a share of the length
    float gain = 1.0f;
    std::uint32_t seed = 1;
};
void AddWhoosh(std::span<float> out, const WhooshVoice& v);

// A tone made of up to four harmonics, gliding smoothly from one pitch to another.
struct ToneVoice {
    double fromHz = 440.0;
    double toHz = 440.0;
    double seconds = 0.3;       // gate
    double glideSeconds = 0.3;  // the glide takes this long from the start
    std::array<float, 4> harmonics{1.0f, 0.0f, 0.0f, 0.0f};
    Envelope::Shape shape{0.01, 0.1, 1.0, 0.1};
    double vibratoHz = 0.0;
    float vibratoDepth = 0.0f;
    float gain = 1.0f;
};
void AddTone(std::span<float> out, const ToneVoice& v);

// A warm sustained pad: per note two detuned band-limited saws; up to three notes of a chord
// share one envelope and low-pass.
struct PadVoice {
    std::array<double, 3> hz{220.0, 0.0, 0.0};  // 0: no note
    double seconds = 2.0;                       // gate; the release follows
    double attack = 0.6;
    double release = 1.2;
    float detuneCents = 8.0f;
    double cutoffHz = 1600.0;
    float gain = 1.0f;
};
void AddPad(std::span<float> out, const PadVoice& v);

// Frames a voice renders before it falls silent (what Add* would write into an endless span).
std::size_t PluckFrames(const PluckVoice& v);
std::size_t BellFrames(const BellVoice& v);
std::size_t FluteFrames(const FluteVoice& v);
std::size_t StrikeFrames(const StrikeVoice& v);
std::size_t ThumpFrames(const ThumpVoice& v);
std::size_t PadFrames(const PadVoice& v);

}  // namespace sound
