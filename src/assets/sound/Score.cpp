#include "assets/sound/Score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "assets/sound/ClipTools.h"
#include "assets/sound/Dsp.h"
#include "assets/sound/Reverb.h"
#include "assets/sound/Voices.h"

namespace sound {
namespace {

constexpr int kPitchClasses[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

// How each instrument sits in the mix.
struct Placement {
    float gain;
    float pan;  // -1 left .. 1 right
    float room;
    float echo;
    bool humanise;  // played by hand: small shifts of time and strength
};

Placement PlacementOf(Instrument instrument) {
    switch (instrument) {
        case Instrument::Zither:
            return {0.55f, 0.0f, 0.22f, 0.0f, true};
        case Instrument::ZitherBass:
            return {0.6f, -0.1f, 0.12f, 0.0f, true};
        case Instrument::Bell:
            return {0.22f, 0.35f, 0.45f, 0.18f, true};
        case Instrument::SoftBell:
            return {0.3f, -0.3f, 0.4f, 0.12f, true};
        case Instrument::Flute:
            return {0.3f, 0.12f, 0.35f, 0.22f, false};
        case Instrument::WoodHigh:
            return {0.28f, 0.4f, 0.15f, 0.0f, true};
        case Instrument::WoodLow:
            return {0.3f, -0.35f, 0.15f, 0.0f, true};
        case Instrument::Drum:
            return {0.7f, 0.0f, 0.12f, 0.0f, true};
        case Instrument::Shaker:
            return {0.1f, 0.45f, 0.1f, 0.0f, true};
        case Instrument::Pad:
            return {0.1f, 0.0f, 0.5f, 0.0f, false};
    }
    return {0.0f, 0.0f, 0.0f, 0.0f, false};
}

// Body modes of a wood block, for a strike at pitch 1 (about 1 kHz).
constexpr std::array<Mode, 3> kWoodModes = {
    {{1000.0f, 0.07f, 1.0f}, {2470.0f, 0.035f, 0.3f}, {3910.0f, 0.02f, 0.12f}}};

// Renders one note's voice into `scratch` (cleared and sized by the voice) and returns the
// frames written. `chord` is the note and, for a pad, the notes held with it.
std::size_t RenderVoice(std::span<const Note> chord, double secondsPerBeat, float velocity,
                        std::uint32_t seed, std::vector<float>& scratch) {
    const Note& note = chord.front();
    const double hz = MidiHz(note.midi);
    const double held = std::max(0.02, note.beats * secondsPerBeat);
    auto render = [&](std::size_t frames, auto&& add) {
        scratch.assign(frames, 0.0f);
        add(std::span<float>(scratch));
        return frames;
    };
    switch (note.instrument) {
        case Instrument::Zither: {
            // Low strings ring longer than high ones.
            const double t60 = std::clamp(2.4 - (note.midi - 48) * 0.05, 0.8, 2.4);
            // Rendered to about -45 dB; the rest is masked by the notes that follow.
            PluckVoice v{hz,
                         0.75 * t60,
                         t60,
                         0.5f + 0.25f * velocity,
                         0.1f + 0.05f * static_cast<float>(seed % 7) / 7.0f,
                         velocity,
                         seed};
            return render(PluckFrames(v), [&](std::span<float> out) { AddPluck(out, v); });
        }
        case Instrument::ZitherBass: {
            PluckVoice v{hz, 2.4, 3.2, 0.3f + 0.15f * velocity, 0.22f, velocity, seed};
            return render(PluckFrames(v), [&](std::span<float> out) { AddPluck(out, v); });
        }
        case Instrument::Bell: {
            BellVoice v{hz, 2.2, BellKind::Temple, 0.8f * velocity, 2.5f, velocity};
            // Rendered to about -45 dB, like the strings.
            return render(BellFrames(v) * 3 / 4, [&](std::span<float> out) { AddBell(out, v); });
        }
        case Instrument::SoftBell: {
            BellVoice v{hz, 1.6, BellKind::Soft, 0.6f * velocity, 0.0f, velocity, 0.003};
            return render(BellFrames(v) * 3 / 4, [&](std::span<float> out) { AddBell(out, v); });
        }
        case Instrument::Flute: {
            FluteVoice v;
            v.hz = hz;
            v.seconds = std::max(0.05, held - 0.04);
            v.attack = std::min(0.08, v.seconds * 0.5);
            v.release = 0.22;
            v.vibratoDelay = std::min(0.3, v.seconds * 0.4);
            v.gain = velocity;
            v.seed = seed;
            return render(FluteFrames(v), [&](std::span<float> out) { AddFlute(out, v); });
        }
        case Instrument::WoodHigh:
        case Instrument::WoodLow: {
            StrikeVoice v;
            v.modes = kWoodModes;
            v.pitch = static_cast<float>(hz / 1000.0);
            v.hardness = 0.7f;
            v.click = 0.1f;
            v.gain = velocity;
            v.seed = seed;
            return render(StrikeFrames(v), [&](std::span<float> out) { AddStrike(out, v); });
        }
        case Instrument::Drum: {
            ThumpVoice v{hz * 1.8, hz, 0.025, 0.45, 0.2f, 900.0, velocity, seed};
            return render(ThumpFrames(v), [&](std::span<float> out) { AddThump(out, v); });
        }
        case Instrument::Shaker: {
            WhooshVoice v{5500.0, 7500.0, 0.07, 0.9, 0.25f, velocity, seed};
            return render(SecondsToFrames(v.seconds),
                          [&](std::span<float> out) { AddWhoosh(out, v); });
        }
        case Instrument::Pad: {
            // The chord's notes share one voice.
            PadVoice v{{hz, 0.0, 0.0}, held, 0.8, 1.0, 8.0f, 1500.0, velocity};
            for (std::size_t k = 1; k < chord.size() && k < v.hz.size(); ++k) {
                v.hz[k] = MidiHz(chord[k].midi);
            }
            return render(PadFrames(v), [&](std::span<float> out) { AddPad(out, v); });
        }
    }
    scratch.clear();
    return 0;
}

// A ping-pong echo: the first repeat on the left, the next on the right, each one darker.
class PingPongEcho {
  public:
    PingPongEcho(std::size_t delayFrames, float feedback)
        : left_(delayFrames + 1),
          right_(delayFrames + 1),
          delay_(delayFrames),
          feedback_(feedback),
          toneLeft_(3500.0),
          toneRight_(3500.0) {}

    // Takes one input sample; gives the left and right repeats.
    std::pair<float, float> Step(float in) {
        const float l = left_.Read(delay_);
        const float r = right_.Read(delay_);
        left_.Write(in + feedback_ * toneLeft_.Low(r));
        right_.Write(feedback_ * toneRight_.Low(l));
        return {l, r};
    }

  private:
    DelayLine left_;
    DelayLine right_;
    std::size_t delay_;
    float feedback_;
    OnePole toneLeft_;
    OnePole toneRight_;
};

// The loop starts this long before its first beat, so its seam falls where only ringing and
// room sound, never on an attack.
constexpr double kLoopLeadSeconds = 0.02;

// Longest time anything rings past its start: strings, then echo and room on top.
constexpr double kLongestVoiceSeconds = 2.6;
constexpr double kEchoTailSeconds = 2.0;

}  // namespace

int ParsePitch(std::string_view name) {
    if (name.size() < 2) return -1;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int pc = kPitchClasses[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b') {
        --pc;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return -1;
    const int octave = name[i] - '0';
    return 12 * (octave + 1) + pc;
}

double Score::AddLine(Instrument instrument, double startBeat, double stepBeats,
                      std::string_view text, float velocity) {
    double beat = startBeat;
    std::size_t held = 0;  // notes of the last token, still open for "-"
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos >= text.size()) break;
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        if (token == "|") continue;
        if (token == "-") {
            for (std::size_t k = notes.size() - held; k < notes.size(); ++k) {
                notes[k].beats += stepBeats;
            }
            beat += stepBeats;
            continue;
        }
        held = 0;
        if (token != ".") {
            std::size_t from = 0;
            while (from <= token.size()) {
                std::size_t plus = token.find('+', from);
                if (plus == std::string_view::npos) plus = token.size();
                const std::string_view pitch = token.substr(from, plus - from);
                const int midi = ParsePitch(pitch);
                if (midi < 0) {
                    problems.push_back("unknown pitch \"" + std::string(pitch) + "\" in \"" +
                                       std::string(text) + "\"");
                } else {
                    notes.push_back({beat, stepBeats, midi, instrument, velocity});
                    ++held;
                }
                from = plus + 1;
            }
        }
        beat += stepBeats;
    }
    return beat;
}

PcmClip RenderScore(const Score& score, double loudnessLufs, double peakCeilingDb) {
    if (!(score.bpm > 0.0) || score.bars <= 0 || score.beatsPerBar <= 0) {
        PcmClip empty;
        empty.channels = 2;
        return empty;  // nothing to play
    }
    const double secondsPerBeat = score.SecondsPerBeat();
    const std::size_t loopFrames = SecondsToFrames(score.Beats() * secondsPerBeat);
    const std::size_t tailFrames =
        SecondsToFrames(kLongestVoiceSeconds + kEchoTailSeconds + score.reverbSeconds);
    const std::size_t total = loopFrames + tailFrames;

    // Every note lands on four buses: both speakers and the sends to room and echo.
    std::vector<float> left(total, 0.0f), right(total, 0.0f), roomSend(total, 0.0f),
        echoSend(total, 0.0f);
    std::vector<float> scratch;
    const int detailBars = score.detailBars > 0 ? score.detailBars : score.bars;
    const auto detailTicks = std::max<long long>(1, 96LL * detailBars * score.beatsPerBar);

    for (std::size_t i = 0; i < score.notes.size(); ++i) {
        const Note& note = score.notes[i];
        const Placement place = PlacementOf(note.instrument);
        const auto tick = static_cast<std::uint32_t>(std::llround(note.beat * 96.0) % detailTicks);
        const std::uint32_t seed = HashSeed(
            HashSeed(score.seed, tick),
            static_cast<std::uint32_t>(note.midi * 16 + static_cast<int>(note.instrument)));
        double start = kLoopLeadSeconds + note.beat * secondsPerBeat;
        float velocity = note.velocity;
        if (place.humanise) {
            Noise jitter(seed);
            start += 0.006 * jitter.Next();
            velocity *= 1.0f + 0.08f * jitter.Next();
        }
        // Played a little early on the first beat: it sounds at the end of the loop before.
        if (start < 0.0) start += score.Beats() * secondsPerBeat;
        const std::size_t at = SecondsToFrames(start);
        // The notes of a held pad chord (same start and length) come as one voice.
        std::size_t chord = 1;
        while (note.instrument == Instrument::Pad && chord < 3 && i + chord < score.notes.size()) {
            const Note& mate = score.notes[i + chord];
            if (mate.instrument != Instrument::Pad || mate.beat != note.beat ||
                mate.beats != note.beats) {
                break;
            }
            ++chord;
        }
        const std::size_t rendered =
            RenderVoice(std::span<const Note>(score.notes).subspan(i, chord), secondsPerBeat,
                        velocity, seed, scratch);
        i += chord - 1;
        if (at >= total) continue;
        const std::size_t frames = std::min(rendered, total - at);
        float pan = place.pan;
        // Strings spread by pitch, low on the left, high on the right, as a player sees them.
        if (note.instrument == Instrument::Zither) {
            pan = std::clamp(static_cast<float>(note.midi - 67) / 24.0f, -0.6f, 0.6f);
        }
        const double angle = (pan + 1.0) * kPi / 4.0;
        const auto gl = static_cast<float>(std::cos(angle)) * place.gain;
        const auto gr = static_cast<float>(std::sin(angle)) * place.gain;
        const float room = place.room * place.gain;
        const float echo = place.echo * place.gain;
        const float* x = scratch.data();
        float* l = left.data() + at;
        float* r = right.data() + at;
        float* m = roomSend.data() + at;
        for (std::size_t n = 0; n < frames; ++n) {
            l[n] += gl * x[n];
            r[n] += gr * x[n];
            m[n] += room * x[n];
        }
        if (echo != 0.0f) {
            float* e = echoSend.data() + at;
            for (std::size_t n = 0; n < frames; ++n)
                e[n] += echo * x[n];
        }
    }

    // The echo's repeats sound on both sides and in the room; the room then answers, a piece
    // at a time.
    PingPongEcho echo(SecondsToFrames(score.echoBeats * secondsPerBeat), 0.35f);
    Reverb room({score.reverbSeconds, 4500.0, 0.015});
    constexpr std::size_t kPiece = 1024;
    std::array<float, kPiece> wetLeft{}, wetRight{};
    for (std::size_t at = 0; at < total; at += kPiece) {
        const std::size_t n = std::min(kPiece, total - at);
        for (std::size_t k = 0; k < n; ++k) {
            const auto [l, r] = echo.Step(echoSend[at + k]);
            left[at + k] += l;
            right[at + k] += r;
            roomSend[at + k] += 0.5f * (l + r);
            wetLeft[k] = 0.0f;
            wetRight[k] = 0.0f;
        }
        room.Process(roomSend.data() + at, wetLeft.data(), wetRight.data(), n);
        for (std::size_t k = 0; k < n; ++k) {
            left[at + k] += wetLeft[k];
            right[at + k] += wetRight[k];
        }
    }
    roomSend = {};
    echoSend = {};

    DcBlocker dcLeft, dcRight;
    for (std::size_t n = 0; n < total; ++n) {
        left[n] = dcLeft.Process(left[n]);
        right[n] = dcRight.Process(right[n]);
    }
    // What little is left at the very end of the tail fades, so the fold leaves no step.
    FadeOut(left, SecondsToFrames(0.2));
    FadeOut(right, SecondsToFrames(0.2));
    FoldTail(left, 1, loopFrames);
    FoldTail(right, 1, loopFrames);
    std::vector<float> samples(2 * loopFrames);
    for (std::size_t n = 0; n < loopFrames; ++n) {
        samples[2 * n] = left[n];
        samples[2 * n + 1] = right[n];
    }

    PcmClip clip;
    clip.sampleRate = kSampleRate;
    clip.channels = 2;
    clip.samples = std::move(samples);
    NormalizeLoudness(clip, IntegratedLoudness(clip), loudnessLufs, peakCeilingDb);
    return clip;
}

}  // namespace sound
