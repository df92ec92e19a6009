#include "assets/sound/SoundEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "assets/sound/ClipTools.h"
#include "assets/sound/Dsp.h"
#include "assets/sound/Reverb.h"
#include "assets/sound/Score.h"
#include "assets/sound/Voices.h"

namespace sound {
namespace {

// --- Bodies that get struck -------------------------------------------------------------

// A tile set down on a tile: hard and short, a few high modes.
constexpr std::array<Mode, 4> kTileModes = {{{2350.0f, 0.05f, 1.0f},
                                             {3720.0f, 0.035f, 0.6f},
                                             {5410.0f, 0.022f, 0.4f},
                                             {1210.0f, 0.04f, 0.3f}}};
// A soft, rounded button press.
constexpr std::array<Mode, 3> kButtonModes = {
    {{820.0f, 0.06f, 1.0f}, {1730.0f, 0.035f, 0.35f}, {3100.0f, 0.02f, 0.15f}}};
// A light tick.
constexpr std::array<Mode, 2> kTickModes = {{{1900.0f, 0.04f, 1.0f}, {4200.0f, 0.02f, 0.3f}}};
// A small brass latch.
constexpr std::array<Mode, 5> kLatchModes = {{{3150.0f, 0.09f, 1.0f},
                                              {4470.0f, 0.07f, 0.7f},
                                              {6230.0f, 0.05f, 0.5f},
                                              {1830.0f, 0.1f, 0.4f},
                                              {8100.0f, 0.03f, 0.25f}}};
// A coin: long-ringing, slightly inharmonic partials.
constexpr std::array<Mode, 5> kCoinModes = {{{2100.0f, 0.45f, 1.0f},
                                             {3390.0f, 0.35f, 0.7f},
                                             {5080.0f, 0.28f, 0.5f},
                                             {6910.0f, 0.2f, 0.35f},
                                             {8450.0f, 0.15f, 0.2f}}};
// A wood block at about 1 kHz.
constexpr std::array<Mode, 3> kWoodModes = {
    {{1000.0f, 0.07f, 1.0f}, {2470.0f, 0.035f, 0.3f}, {3910.0f, 0.02f, 0.12f}}};

double Hz(const char* pitch) {
    return MidiHz(ParsePitch(pitch));
}

// A mono scratch buffer that voices are placed into by time.
class Mix {
  public:
    explicit Mix(double seconds) : samples_(SecondsToFrames(seconds), 0.0f) {}
    std::span<float> At(double seconds) {
        const std::size_t at = std::min(samples_.size(), SecondsToFrames(seconds));
        return std::span<float>(samples_).subspan(at);
    }
    std::vector<float>& Samples() { return samples_; }

  private:
    std::vector<float> samples_;
};

struct Finish {
    double room = 0.0;  // share of a small room added to the dry sound (taps stay dry)
    double roomSeconds = 0.9;
    double lowPassHz = 0.0;  // 0: no filter
};

PcmClip FinishEffect(Mix& mix, const Finish& finish) {
    std::vector<float>& x = mix.Samples();
    // Nothing past the dry sound's audible end needs filtering, except the room's tail.
    const std::size_t room = finish.room > 0.0 ? SecondsToFrames(0.8 * finish.roomSeconds) : 0;
    x.resize(std::min(x.size(), AudibleFrames(x, 60.0) + room + SecondsToFrames(0.005)));
    // (No DC blocker: every voice here is free of offset, and the clips are too short for
    // rumble to matter.)
    if (finish.lowPassHz > 0.0) {
        Biquad lp = Biquad::LowPass(finish.lowPassHz, 0.7);
        for (float& s : x)
            s = lp.Process(s);
    }
    if (finish.room > 0.0) {
        std::vector<float> wet(x.size(), 0.0f);
        Reverb reverb({finish.roomSeconds, 6000.0, 0.008});
        reverb.Process(x, wet);
        const auto share = static_cast<float>(finish.room);
        for (std::size_t n = 0; n < x.size(); ++n)
            x[n] += share * wet[n];
    }
    // Cut the inaudible tail, keep a few milliseconds for the fade.
    const std::size_t audible = AudibleFrames(x, 60.0);
    x.resize(std::min(x.size(), audible + SecondsToFrames(0.005)));
    FadeIn(x, SecondsToFrames(0.001));
    FadeOut(x, std::min(x.size() / 4, SecondsToFrames(0.012)));

    PcmClip clip;
    clip.sampleRate = kSampleRate;
    clip.channels = 1;
    clip.samples = std::move(x);
    // Clicks and knocks peak far above their loudness. Up to 6 dB of their sharpest peaks are
    // softened by a limiter; only beyond that does the whole clip stay below the target.
    double loudness = MomentaryLoudnessMax(clip);
    const float peak = PeakOf(clip.samples);
    const auto ceiling =
        static_cast<float>(DbToAmplitude(kPeakCeilingDb - (kEffectLoudnessLufs - loudness)));
    if (peak > ceiling) {
        LimitPeaks(clip.samples, std::max(ceiling, 0.5f * peak), 0.02);
        loudness = MomentaryLoudnessMax(clip);
    }
    NormalizeLoudness(clip, loudness, kEffectLoudnessLufs, kPeakCeilingDb);
    return clip;
}

StrikeVoice Strike(std::span<const Mode> modes, float pitch, float hardness, float click,
                   float decay, float gain, std::uint32_t seed) {
    StrikeVoice v;
    v.modes = modes;
    v.pitch = pitch;
    v.hardness = hardness;
    v.click = click;
    v.decay = decay;
    v.gain = gain;
    v.seed = seed;
    return v;
}

BellVoice Bell(double hz, double t60, BellKind kind, float brightness, float shimmer, float gain) {
    BellVoice v;
    v.hz = hz;
    v.t60 = t60;
    v.kind = kind;
    v.brightness = brightness;
    v.shimmerCents = shimmer;
    v.gain = gain;
    return v;
}

BellVoice SoftBell(double hz, double t60, float gain) {
    return Bell(hz, t60, BellKind::Soft, 0.7f, 0.0f, gain);
}

PluckVoice Pluck(double hz, double t60, float brightness, float gain, std::uint32_t seed) {
    return PluckVoice{hz, std::min(t60, 2.5), t60, brightness, 0.12f, gain, seed};
}

// --- Buttons and taps ------------------------------------------------------------------

PcmClip ButtonSound() {
    Mix mix(0.25);
    AddStrike(mix.At(0), Strike(kButtonModes, 1.0f, 0.4f, 0.08f, 1.4f, 1.0f, 101));
    AddThump(mix.At(0), ThumpVoice{520.0, 380.0, 0.01, 0.08, 0.0f, 2000.0, 0.45f, 102});
    return FinishEffect(mix, {0.0, 0.9, 6000.0});
}

PcmClip Click() {
    Mix mix(0.15);
    AddStrike(mix.At(0), Strike(kTickModes, 1.0f, 0.7f, 0.15f, 1.0f, 1.0f, 1));
    return FinishEffect(mix, {0.0, 0.9, 9000.0});
}

PcmClip TileSelect() {
    Mix mix(0.6);
    AddStrike(mix.At(0), Strike(kTileModes, 1.0f, 0.6f, 0.15f, 1.6f, 1.0f, 5));
    AddThump(mix.At(0), ThumpVoice{300.0, 220.0, 0.01, 0.08, 0.0f, 2000.0, 0.35f, 55});
    return FinishEffect(mix, {0.0, 0.5, 8000.0});
}

// Two dull knocks on wood: "not this one".
PcmClip TileSelectWrong() {
    Mix mix(0.45);
    for (int k = 0; k < 2; ++k) {
        const double at = 0.09 * k;
        const float scale = k == 0 ? 1.0f : 0.7f;
        const double drop = k == 0 ? 1.0 : 0.9;
        AddThump(mix.At(at), ThumpVoice{330.0 * drop, 200.0 * drop, 0.015, 0.14, 0.3f, 900.0, scale,
                                        static_cast<std::uint32_t>(60 + k)});
        AddStrike(mix.At(at), Strike(kWoodModes, 0.5f * static_cast<float>(drop), 0.2f, 0.0f, 0.8f,
                                     0.6f * scale, static_cast<std::uint32_t>(62 + k)));
    }
    return FinishEffect(mix, {0.0, 0.9, 1500.0});
}

// A tile turning: air moving, then the tile settling.
PcmClip Rotate(bool back) {
    Mix mix(0.4);
    const double from = back ? 3200.0 : 700.0;
    const double to = back ? 700.0 : 3200.0;
    AddWhoosh(mix.At(0), WhooshVoice{from, to, 0.17, 1.4, 0.65f, 0.9f, back ? 81u : 71u});
    AddStrike(mix.At(0.15),
              Strike(kTileModes, back ? 0.9f : 1.15f, 0.6f, 0.1f, 0.6f, 0.45f, back ? 82u : 72u));
    return FinishEffect(mix, {0.0, 0.5, 0.0});
}

// --- Board events ----------------------------------------------------------------------

// A pair found: two soft bells a fifth apart over a bright string.
PcmClip Matched() {
    Mix mix(1.3);
    AddBell(mix.At(0), Bell(Hz("E6"), 0.9, BellKind::Soft, 0.7f, 3.0f, 0.8f));
    AddBell(mix.At(0.075), Bell(Hz("B6"), 0.8, BellKind::Soft, 0.6f, 0.0f, 0.55f));
    AddPluck(mix.At(0), Pluck(Hz("E5"), 0.6, 0.8f, 0.45f, 9));
    return FinishEffect(mix, {0.18, 1.0, 0.0});
}

// A brass latch snapping shut: a first click, then the clack with a little body.
PcmClip LockTile() {
    Mix mix(0.5);
    AddStrike(mix.At(0), Strike(kLatchModes, 1.1f, 0.8f, 0.35f, 0.5f, 0.5f, 31));
    AddStrike(mix.At(0.065), Strike(kLatchModes, 0.85f, 0.9f, 0.4f, 1.0f, 1.0f, 32));
    AddThump(mix.At(0.065), ThumpVoice{260.0, 150.0, 0.01, 0.08, 0.2f, 1200.0, 0.5f, 33});
    return FinishEffect(mix, {0.0, 0.5, 0.0});
}

// The latch springing open, and the tiles chiming free.
PcmClip UnlockTile() {
    Mix mix(1.3);
    AddStrike(mix.At(0), Strike(kLatchModes, 1.2f, 0.8f, 0.3f, 0.6f, 0.8f, 41));
    AddWhoosh(mix.At(0.02), WhooshVoice{900.0, 4000.0, 0.3, 1.2, 0.6f, 0.35f, 42});
    AddBell(mix.At(0.07), SoftBell(Hz("A5"), 0.7, 0.5f));
    AddBell(mix.At(0.15), Bell(Hz("E6"), 0.9, BellKind::Soft, 0.7f, 3.0f, 0.55f));
    return FinishEffect(mix, {0.2, 1.0, 0.0});
}

// A locked latch rattled: it will not give.
PcmClip Locked() {
    Mix mix(0.45);
    constexpr float kPitches[3] = {0.8f, 0.78f, 0.8f};
    constexpr float kGains[3] = {0.8f, 0.6f, 0.7f};
    for (int k = 0; k < 3; ++k) {
        AddStrike(mix.At(0.055 * k), Strike(kLatchModes, kPitches[k], 0.7f, 0.3f, 0.4f, kGains[k],
                                            static_cast<std::uint32_t>(21 + k)));
    }
    AddThump(mix.At(0), ThumpVoice{220.0, 140.0, 0.01, 0.1, 0.2f, 1000.0, 0.5f, 24});
    return FinishEffect(mix, {0.0, 0.9, 0.0});
}

// The menu's play button: a quick run up the strings into a bell.
PcmClip Play() {
    Mix mix(1.9);
    constexpr const char* kRun[] = {"G4", "A4", "C5", "D5", "E5", "G5"};
    for (int k = 0; k < 6; ++k) {
        AddPluck(mix.At(0.045 * k), Pluck(Hz(kRun[k]), 1.0, 0.75f, 0.5f + 0.06f * k,
                                          static_cast<std::uint32_t>(11 + k)));
    }
    AddWhoosh(mix.At(0), WhooshVoice{400.0, 4500.0, 0.35, 0.9, 0.7f, 0.3f, 18});
    AddBell(mix.At(0.28), Bell(Hz("G5"), 1.1, BellKind::Temple, 0.8f, 3.0f, 0.5f));
    AddBell(mix.At(0.28), Bell(Hz("D6"), 1.0, BellKind::Temple, 0.6f, 0.0f, 0.35f));
    return FinishEffect(mix, {0.22, 1.2, 0.0});
}

// The board is ready: a low string, a glissando up two octaves, landing on bells.
PcmClip LevelStart() {
    Mix mix(2.4);
    AddPluck(mix.At(0), PluckVoice{Hz("C3"), 1.6, 2.0, 0.35f, 0.2f, 0.6f, 100});
    constexpr const char* kGliss[] = {"C4", "D4", "E4", "G4", "A4", "C5",
                                      "D5", "E5", "G5", "A5", "C6"};
    for (int k = 0; k < 11; ++k) {
        AddPluck(mix.At(0.038 * k),
                 Pluck(Hz(kGliss[k]), 1.2, 0.7f, 0.45f, static_cast<std::uint32_t>(110 + k)));
    }
    AddBell(mix.At(0.42), SoftBell(Hz("C6"), 1.5, 0.5f));
    AddBell(mix.At(0.42), Bell(Hz("G6"), 1.3, BellKind::Temple, 0.6f, 3.0f, 0.3f));
    return FinishEffect(mix, {0.25, 1.4, 0.0});
}

// --- Tools -----------------------------------------------------------------------------

// Undo: a swelling, falling tone that sounds played backwards, then the tile set back.
PcmClip ToolUndo() {
    Mix mix(0.7);
    ToneVoice tone;
    tone.fromHz = 1100.0;
    tone.toHz = 520.0;
    tone.seconds = 0.28;
    tone.glideSeconds = 0.3;
    tone.harmonics = {1.0f, 0.25f, 0.1f, 0.0f};
    tone.shape = {0.2, 0.1, 1.0, 0.06};
    tone.gain = 0.8f;
    AddTone(mix.At(0), tone);
    AddWhoosh(mix.At(0), WhooshVoice{4000.0, 700.0, 0.32, 1.0, 0.85f, 0.5f, 111});
    AddStrike(mix.At(0.3), Strike(kTileModes, 1.0f, 0.6f, 0.1f, 0.6f, 0.35f, 112));
    return FinishEffect(mix, {0.0, 0.6, 0.0});
}

// Shuffle: a flurry of tiles knocking together under a swish.
PcmClip ToolShuffle() {
    Mix mix(1.0);
    Noise choice(121);
    for (int k = 0; k < 14; ++k) {
        const double at = std::max(0.0, 0.045 * k + 0.012 * choice.Next());
        const float pitch = 0.8f + 0.45f * choice.Unit();
        const float gain = 0.4f + 0.6f * choice.Unit();
        AddStrike(mix.At(at), Strike(kTileModes, pitch, 0.7f, 0.15f, 0.7f, gain,
                                     static_cast<std::uint32_t>(122 + k)));
    }
    AddWhoosh(mix.At(0), WhooshVoice{1200.0, 2600.0, 0.7, 0.6, 0.5f, 0.25f, 140});
    return FinishEffect(mix, {0.0, 0.5, 0.0});
}

// Dragon breath: a roar of fire with crackles over a low rumble.
PcmClip ToolDragon() {
    Mix mix(1.3);
    AddWhoosh(mix.At(0), WhooshVoice{250.0, 1800.0, 0.9, 0.5, 0.35f, 1.0f, 131});
    AddWhoosh(mix.At(0.05), WhooshVoice{600.0, 2500.0, 0.7, 0.7, 0.25f, 0.5f, 132});
    AddThump(mix.At(0), ThumpVoice{110.0, 55.0, 0.08, 0.7, 0.3f, 400.0, 0.6f, 133});
    Noise choice(134);
    for (int k = 0; k < 18; ++k) {
        const double at = 0.05 + 0.75 * choice.Unit();
        AddStrike(mix.At(at),
                  Strike(kTickModes, 1.5f + 1.5f * choice.Unit(), 0.9f, 0.5f, 0.3f,
                         0.15f + 0.2f * choice.Unit(), static_cast<std::uint32_t>(135 + k)));
    }
    return FinishEffect(mix, {0.1, 0.8, 0.0});
}

// Hint: a sparkle of high bells climbing.
PcmClip ToolHint() {
    Mix mix(1.6);
    constexpr const char* kNotes[] = {"E6", "G6", "A6", "C7"};
    constexpr float kGains[] = {0.55f, 0.5f, 0.5f, 0.6f};
    for (int k = 0; k < 4; ++k) {
        AddBell(mix.At(0.065 * k),
                Bell(Hz(kNotes[k]), 0.9, BellKind::Glass, 0.6f, 2.0f, kGains[k]));
    }
    AddBell(mix.At(0.26), SoftBell(Hz("E7"), 0.8, 0.25f));
    AddWhoosh(mix.At(0), WhooshVoice{2000.0, 8000.0, 0.4, 1.5, 0.5f, 0.15f, 141});
    return FinishEffect(mix, {0.3, 1.2, 0.0});
}

// Lucky charm: a warm chord of bells, a flute note rising into it, a last glint.
PcmClip ToolLuck() {
    Mix mix(2.0);
    AddBell(mix.At(0), SoftBell(Hz("G5"), 1.3, 0.45f));
    AddBell(mix.At(0.03), SoftBell(Hz("B5"), 1.3, 0.45f));
    AddBell(mix.At(0.06), SoftBell(Hz("D6"), 1.3, 0.45f));
    FluteVoice flute;
    flute.hz = Hz("D6");
    flute.fromHz = Hz("B5");
    flute.glideSeconds = 0.08;
    flute.seconds = 0.55;
    flute.vibratoHz = 6.0;
    flute.vibratoDepth = 0.008f;
    flute.vibratoDelay = 0.15;
    flute.gain = 0.35f;
    flute.seed = 151;
    AddFlute(mix.At(0.05), flute);
    AddBell(mix.At(0.45), Bell(Hz("E7"), 0.6, BellKind::Temple, 0.5f, 0.0f, 0.2f));
    AddBell(mix.At(0.52), Bell(Hz("G7"), 0.6, BellKind::Temple, 0.5f, 0.0f, 0.18f));
    return FinishEffect(mix, {0.3, 1.3, 0.0});
}

// Smoke bomb: a soft poof, then the clock ticking backwards.
PcmClip ToolSmoke() {
    Mix mix(1.2);
    AddWhoosh(mix.At(0), WhooshVoice{2500.0, 250.0, 0.5, 0.5, 0.12f, 1.0f, 161});
    AddThump(mix.At(0), ThumpVoice{160.0, 70.0, 0.05, 0.35, 0.4f, 700.0, 0.5f, 162});
    constexpr double kTicks[] = {0.35, 0.47, 0.57, 0.65, 0.72};
    for (int k = 0; k < 5; ++k) {
        AddStrike(mix.At(kTicks[k]),
                  Strike(kWoodModes, k % 2 == 0 ? 2.2f : 1.8f, 0.8f, 0.1f, 0.5f, 0.35f - 0.03f * k,
                         static_cast<std::uint32_t>(163 + k)));
    }
    return FinishEffect(mix, {0.12, 0.8, 0.0});
}

// --- Time bar and results ---------------------------------------------------------------

// A medal slips away: two falling, wavering tones.
PcmClip LostMedal() {
    Mix mix(1.3);
    ToneVoice first;
    first.fromHz = Hz("E5");
    first.toHz = Hz("C5");
    first.seconds = 0.3;
    first.glideSeconds = 0.25;
    first.harmonics = {1.0f, 0.3f, 0.15f, 0.05f};
    first.shape = {0.02, 0.1, 0.9, 0.08};
    first.vibratoHz = 5.5;
    first.vibratoDepth = 0.006f;
    first.gain = 0.7f;
    AddTone(mix.At(0), first);
    ToneVoice second = first;
    second.fromHz = Hz("A4");
    second.toHz = Hz("E4");
    second.seconds = 0.45;
    second.glideSeconds = 0.45;
    second.shape = {0.02, 0.1, 0.9, 0.2};
    second.vibratoHz = 5.0;
    second.vibratoDepth = 0.01f;
    second.gain = 0.75f;
    AddTone(mix.At(0.33), second);
    return FinishEffect(mix, {0.15, 0.9, 3500.0});
}

// Medals rise in notes and brightness from bronze to gold, all on the same major pentatonic.
PcmClip Medal(int notes) {
    constexpr const char* kRise[] = {"C5", "E5", "G5", "C6"};
    const double step = notes == 2 ? 0.14 : notes == 3 ? 0.12 : 0.11;
    // Bronze skips the third: C then G.
    const int last = notes - 1;
    Mix mix(1.0 + 0.4 * notes);
    for (int k = 0; k < notes; ++k) {
        const char* pitch = notes == 2 ? (k == 0 ? "C5" : "G5") : kRise[k];
        const double at = step * k;
        const bool final = k == last;
        AddPluck(mix.At(at), Pluck(Hz(pitch), final ? 1.5 : 0.8, 0.7f, 0.5f,
                                   static_cast<std::uint32_t>(180 + k)));
        AddBell(mix.At(at), final ? Bell(Hz(pitch), 1.4, BellKind::Temple, 0.7f, 3.0f, 0.5f)
                                  : SoftBell(Hz(pitch), 0.6, 0.4f));
    }
    const double landing = step * last;
    AddPluck(mix.At(landing),
             PluckVoice{Hz(notes == 4 ? "C3" : "C4"), 1.6, 2.2, 0.35f, 0.2f, 0.45f, 190});
    if (notes >= 3) AddBell(mix.At(landing), Bell(Hz("E6"), 1.2, BellKind::Soft, 0.5f, 2.0f, 0.3f));
    if (notes >= 4) {
        AddBell(mix.At(landing), SoftBell(Hz("G6"), 1.4, 0.3f));
        AddBell(mix.At(landing), Bell(Hz("C7"), 1.2, BellKind::Temple, 0.5f, 3.0f, 0.22f));
        constexpr const char* kSparkle[] = {"E7", "G7", "C8"};
        for (int k = 0; k < 3; ++k) {
            AddBell(mix.At(landing + 0.27 + 0.08 * k),
                    Bell(Hz(kSparkle[k]), 0.5, BellKind::Temple, 0.4f, 0.0f, 0.12f));
        }
    }
    return FinishEffect(mix, {0.22 + 0.02 * notes, 1.3, 0.0});
}

// Coins counted up over half a second, each ring a little higher, the last one the brightest.
PcmClip AwardCoins() {
    Mix mix(1.2);
    for (int k = 0; k < 12; ++k) {
        AddStrike(mix.At(0.042 * k),
                  Strike(kCoinModes, 1.0f + 0.02f * k, 0.9f, 0.08f, 0.25f,
                         k % 2 == 0 ? 0.55f : 0.45f, static_cast<std::uint32_t>(210 + k)));
    }
    AddStrike(mix.At(0.5), Strike(kCoinModes, 1.3f, 0.9f, 0.1f, 0.6f, 0.8f, 222));
    return FinishEffect(mix, {0.0, 0.6, 0.0});
}

// One coin flying into the chest: a double "ching".
PcmClip AwardCoinParticle() {
    Mix mix(0.9);
    AddStrike(mix.At(0), Strike(kCoinModes, 1.0f, 0.9f, 0.1f, 1.0f, 0.8f, 223));
    AddStrike(mix.At(0.06), Strike(kCoinModes, 1.335f, 0.9f, 0.1f, 1.2f, 0.65f, 224));
    return FinishEffect(mix, {0.1, 0.6, 0.0});
}

// Tool awards: a pop and a bell one pentatonic step higher for each award shown.
PcmClip AwardTool(int index) {
    constexpr const char* kSteps[] = {"G5", "A5", "C6", "D6", "E6", "G6"};
    const double hz = Hz(kSteps[index]);
    Mix mix(1.2);
    ToneVoice pop;
    pop.fromHz = 300.0;
    pop.toHz = 900.0;
    pop.seconds = 0.05;
    pop.glideSeconds = 0.05;
    pop.shape = {0.002, 0.02, 0.6, 0.03};
    pop.gain = 0.6f;
    AddTone(mix.At(0), pop);
    AddBell(mix.At(0.03), Bell(hz, 0.8, BellKind::Temple, 0.7f, 2.0f, 0.6f));
    AddBell(mix.At(0.03), SoftBell(hz / 2.0, 0.7, 0.35f));
    AddPluck(mix.At(0.03), Pluck(hz, 0.5, 0.7f, 0.3f, static_cast<std::uint32_t>(230 + index)));
    return FinishEffect(mix, {0.18, 1.0, 0.0});
}

}  // namespace

PcmClip RenderButtonSound() {
    return ButtonSound();
}

PcmClip RenderEffect(SoundId id) {
    switch (id) {
        case SoundId::CLICK:
            return Click();
        case SoundId::PLAY:
            return Play();
        case SoundId::LOCKED:
            return Locked();
        case SoundId::LOCK_TILE:
            return LockTile();
        case SoundId::UNLOCK_TILE:
            return UnlockTile();
        case SoundId::TILE_SELECT:
            return TileSelect();
        case SoundId::TILE_SELECT_WRONG:
            return TileSelectWrong();
        case SoundId::ROTATE:
            return Rotate(false);
        case SoundId::ROTATE_BACK:
            return Rotate(true);
        case SoundId::MATCHED:
            return Matched();
        case SoundId::LEVEL_START:
            return LevelStart();
        case SoundId::TOOL_UNDO:
            return ToolUndo();
        case SoundId::TOOL_SHUFFLE:
            return ToolShuffle();
        case SoundId::TOOL_DRAGON:
            return ToolDragon();
        case SoundId::TOOL_HINT:
            return ToolHint();
        case SoundId::TOOL_LUCK:
            return ToolLuck();
        case SoundId::TOOL_SMOKE:
            return ToolSmoke();
        case SoundId::LOST_MEDAL:
            return LostMedal();
        case SoundId::MEDAL_GOLD:
            return Medal(4);
        case SoundId::MEDAL_SILVER:
            return Medal(3);
        case SoundId::MEDAL_BRONZE:
            return Medal(2);
        case SoundId::AWARD_COINS:
            return AwardCoins();
        case SoundId::AWARD_COIN_PARTICLE:
            return AwardCoinParticle();
        case SoundId::AWARD_TOOL_1:
            return AwardTool(0);
        case SoundId::AWARD_TOOL_2:
            return AwardTool(1);
        case SoundId::AWARD_TOOL_3:
            return AwardTool(2);
        case SoundId::AWARD_TOOL_4:
            return AwardTool(3);
        case SoundId::AWARD_TOOL_5:
            return AwardTool(4);
        case SoundId::AWARD_TOOL_6:
            return AwardTool(5);
    }
    return {};
}

}  // namespace sound
