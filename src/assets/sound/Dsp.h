#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The synthesiser's building blocks. Every block is a small value type that renders one
// sample per call; none keeps state outside itself, so clips can be rendered on any thread.
namespace sound {

inline constexpr int kSampleRate = 48000;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double MidiHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

inline std::size_t SecondsToFrames(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

namespace detail {

// Built at compile time (Taylor series), so every run, thread and build gets the same table.
constexpr double ConstexprSin(double x) {
    while (x > kPi)
        x -= kTwoPi;
    while (x < -kPi)
        x += kTwoPi;
    double term = x;
    double sum = x;
    for (int n = 1; n < 16; ++n) {
        term *= -x * x / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

inline constexpr int kSineBits = 11;
inline constexpr std::size_t kSineSize = std::size_t{1} << kSineBits;

constexpr std::array<float, kSineSize + 1> MakeSineTable() {
    std::array<float, kSineSize + 1> table{};
    for (std::size_t i = 0; i <= kSineSize; ++i) {
        table[i] = static_cast<float>(ConstexprSin(kTwoPi * static_cast<double>(i) / kSineSize));
    }
    return table;
}

inline constexpr std::array<float, kSineSize + 1> kSineTable = MakeSineTable();

}  // namespace detail

// Sine of a phase where the full turn is 2^32, by linear interpolation in a 2048-entry table
// (error below 1e-6, far under 16-bit resolution).
inline float SineOfPhase(std::uint32_t phase) {
    constexpr int kFracBits = 32 - detail::kSineBits;
    const std::uint32_t index = phase >> kFracBits;
    const float frac = static_cast<float>(phase & ((1u << kFracBits) - 1u)) *
                       (1.0f / static_cast<float>(1u << kFracBits));
    const float a = detail::kSineTable[index];
    return a + (detail::kSineTable[index + 1] - a) * frac;
}

// Phase step per sample for a frequency; frequencies at or above Nyquist are held just below.
inline std::uint32_t PhaseStep(double hz) {
    constexpr double kStepsPerHz = 4294967296.0 / kSampleRate;
    const double limited = std::fmin(std::fabs(hz), kSampleRate * 0.499);
    return static_cast<std::uint32_t>(limited * kStepsPerHz);
}

// A phase offset of some radians (phase modulation); wraps like the phase itself.
inline std::uint32_t PhaseOfRadians(float radians) {
    constexpr double kScale = 4294967296.0 / kTwoPi;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(radians * kScale));
}

// White noise in [-1, 1) from a 32-bit xorshift: cheap, and the same numbers everywhere.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.0f / 2147483648.0f);
    }
    // Uniform in [0, 1).
    float Unit() { return 0.5f * (Next() + 1.0f); }

  private:
    std::uint32_t state_;
};

// Mixes a seed with an index so that every note or grain gets its own noise.
inline std::uint32_t HashSeed(std::uint32_t seed, std::uint32_t index) {
    std::uint32_t h = seed * 0x9E3779B1u ^ (index + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    h ^= h >> 13;
    return h != 0 ? h : 1u;
}

// First-order low-pass; High() gives the matching high-pass of the same input.
class OnePole {
  public:
    OnePole() = default;
    explicit OnePole(double cutoffHz) { SetCutoff(cutoffHz); }
    void SetCutoff(double cutoffHz) {
        a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate));
    }
    float Low(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }
    float High(float x) { return x - Low(x); }

  private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// Second-order section (transposed direct form II) with the usual cookbook designs.
class Biquad {
  public:
    Biquad() = default;
    Biquad(double b0, double b1, double b2, double a1, double a2);

    static Biquad LowPass(double hz, double q);
    static Biquad HighPass(double hz, double q);
    // Band-pass with 0 dB at the centre.
    static Biquad BandPass(double hz, double q);
    static Biquad Peak(double hz, double q, double gainDb);

    // Moves the design to another frequency but keeps the filter's memory (for sweeps).
    void Retune(const Biquad& design) {
        b0_ = design.b0_;
        b1_ = design.b1_;
        b2_ = design.b2_;
        a1_ = design.a1_;
        a2_ = design.a2_;
    }

    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float z1_ = 0.0f, z2_ = 0.0f;
};

// A decaying sine that rings when struck (one mode of a struck body: wood, tile, metal).
// An impulse of 1 gives a sine of amplitude 1 that falls by 60 dB in t60 seconds.
class Resonator {
  public:
    Resonator(double hz, double t60);
    float Process(float x) {
        const float y = inputGain_ * x + c1_ * y1_ - c2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    float inputGain_ = 0.0f, c1_ = 0.0f, c2_ = 0.0f;
    float y1_ = 0.0f, y2_ = 0.0f;
};

// Attack (linear), decay (exponential towards the sustain level), sustain while the gate is
// open, release that reaches exactly zero. Times in seconds.
class Envelope {
  public:
    struct Shape {
        double attack = 0.005;
        double decay = 0.1;
        double sustain = 1.0;
        double release = 0.1;
    };

    Envelope(const Shape& shape, double gateSeconds);
    float Next() {
        if (frame_ >= gateFrames_ && stage_ != Stage::Release && stage_ != Stage::Done) {
            StartRelease();
        }
        switch (stage_) {
            case Stage::Attack:
                level_ = attackFrames_ == 0
                             ? 1.0
                             : static_cast<double>(frame_ + 1) / static_cast<double>(attackFrames_);
                if (frame_ + 1 >= attackFrames_) stage_ = Stage::Decay;
                break;
            case Stage::Decay:
                level_ = shape_.sustain + (level_ - shape_.sustain) * decayCoef_;
                break;
            case Stage::Release:
                level_ = releaseTarget_ + (level_ - releaseTarget_) * releaseCoef_;
                if (level_ <= 0.0 || frame_ + 1 >= gateFrames_ + releaseFrames_) {
                    level_ = 0.0;
                    stage_ = Stage::Done;
                }
                break;
            case Stage::Done:
                level_ = 0.0;
                break;
        }
        ++frame_;
        return static_cast<float>(level_);
    }
    bool Done() const { return stage_ == Stage::Done; }
    // Frames until the envelope has released completely.
    std::size_t TotalFrames() const { return gateFrames_ + releaseFrames_; }

  private:
    enum class Stage { Attack, Decay, Release, Done };
    void StartRelease();

    Shape shape_;
    Stage stage_ = Stage::Attack;
    std::size_t frame_ = 0;
    std::size_t gateFrames_ = 0;
    std::size_t attackFrames_ = 0;
    std::size_t releaseFrames_ = 0;
    double level_ = 0.0;
    double decayCoef_ = 0.0;
    double releaseCoef_ = 0.0;
    double releaseTarget_ = 0.0;
};

// Gain per sample for a fall of 60 dB over t60 seconds.
inline float DecayPerSample(double t60) {
    return t60 <= 0.0 ? 0.0f : static_cast<float>(std::pow(10.0, -3.0 / (t60 * kSampleRate)));
}

// Removes DC and rumble below about 20 Hz.
class DcBlocker {
  public:
    float Process(float x) {
        const float y = x - x1_ + kPole * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

  private:
    static constexpr float kPole = 0.9974f;  // about 20 Hz at 48 kHz
    float x1_ = 0.0f, y1_ = 0.0f;
};

// A circular delay line of fixed capacity.
class DelayLine {
  public:
    explicit DelayLine(std::size_t capacity) : buffer_(capacity > 0 ? capacity : 1, 0.0f) {}
    // The sample written `delay` writes ago (1 = the last one); delay must not exceed capacity.
    float Read(std::size_t delay) const {
        return buffer_[pos_ >= delay ? pos_ - delay : pos_ + buffer_.size() - delay];
    }
    void Write(float x) {
        buffer_[pos_] = x;
        pos_ = pos_ + 1 == buffer_.size() ? 0 : pos_ + 1;
    }

  private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
};

}  // namespace sound
