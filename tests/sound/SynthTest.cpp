/*
 * Tests the building blocks of the synthesizer one at a time: sine table, plucked and bell voices,
 * envelope, filters, resonator, noise and reverb. Most tests feed a simple known signal, such as a
 * sine, a single impulse or seeded noise, and compare what comes out with a value worked out from
 * theory. Voices add into a buffer the test has zeroed, while filters, envelopes and noise are
 * stepped sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoundTestSupport.h"
#include "assets/sound/ClipTools.h"
#include "assets/sound/Dsp.h"
#include "assets/sound/Reverb.h"
#include "assets/sound/Voices.h"

namespace {

using namespace sound;

TEST(SynthTest, TableSineMatchesTheLibrarySine) {
    double worst = 0.0;
    for (int i = 0; i < 10000; ++i) {
        // 2^32 / 10000 is about 429496.7, so the 10000 steps spread over nearly one full turn of
        // the 32-bit phase. The offset keeps the points from starting at zero.
        const std::uint32_t phase = static_cast<std::uint32_t>(i) * 429497u + 12345u;
        const double exact = std::sin(kTwoPi * phase / 4294967296.0);
        worst = std::max(worst, std::fabs(exact - SineOfPhase(phase)));
    }
    EXPECT_LT(worst, 2e-6);
}

// Strings and bells must be in tune, or the chords and the pentatonic runs sound sour.
TEST(SynthTest, PlucksAndBellsSoundAtTheirPitch) {
    for (const double midi : {45.0, 57.0, 69.0, 76.0, 86.0, 93.0}) {
        const double hz = MidiHz(midi);
        SCOPED_TRACE(hz);
        std::vector<float> pluck(SecondsToFrames(0.5), 0.0f);
        AddPluck(pluck, PluckVoice{hz, 0.5, 1.5, 0.6f, 0.12f, 1.0f, 7});
        // Skips the first 50 ms, where the attack would disturb the estimate, and measures the
        // next 200 ms. That is far longer than the longest lag needed, about 480 samples for the
        // lowest note at 110 Hz.
        const std::span<const float> steady(pluck.data() + 2400, 9600);
        // Three cents at 440 Hz are about 0.76 Hz.
        EXPECT_NEAR(soundtest::Cents(soundtest::EstimatePitch(steady, hz, kSampleRate), hz), 0.0,
                    3.0);

        std::vector<float> bell(SecondsToFrames(0.5), 0.0f);
        BellVoice v;
        v.hz = hz;
        v.kind = BellKind::Soft;
        v.brightness = 0.0f;  // the pitch partial alone
        AddBell(bell, v);
        const std::span<const float> ring(bell.data() + 480, 9600);
        EXPECT_NEAR(soundtest::Cents(soundtest::EstimatePitch(ring, hz, kSampleRate), hz), 0.0,
                    3.0);
    }
}

TEST(SynthTest, RingingFallsSixtyDecibelsOverItsT60) {
    std::vector<float> x(SecondsToFrames(1.2), 0.0f);
    AddRinging(x, 1000.0, 1.0, 0.5f);
    EXPECT_FLOAT_EQ(x[0], 0.0f);  // starts at phase zero: no click
    const double early = soundtest::RmsDb(std::span<const float>(x.data(), 4800));
    // Centred on 1.0 s, which is 0.95 s after the centre of the first window; at 60 dB per second
    // that makes 57 dB, the 60 - 3 expected below.
    const double at = soundtest::RmsDb(std::span<const float>(x.data() + 48000 - 2400, 4800));
    EXPECT_NEAR(early - at, 60.0 - 3.0, 1.5);  // the first window is centred at 50 ms
}

TEST(SynthTest, EnvelopeRisesHoldsAndReleasesToExactlyZero) {
    Envelope env({0.01, 0.05, 0.5, 0.1}, 0.2);
    const std::size_t attack = SecondsToFrames(0.01);
    const std::size_t gate = SecondsToFrames(0.2);
    const std::size_t total = env.TotalFrames();
    EXPECT_EQ(total, gate + SecondsToFrames(0.1));
    std::vector<float> levels;
    // Runs 100 frames past the end to show that the envelope stays at zero when it is still being
    // read.
    for (std::size_t n = 0; n < total + 100; ++n)
        levels.push_back(env.Next());
    // Half the level at half the attack time: the rise is linear.
    EXPECT_NEAR(levels[attack / 2], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(levels[attack - 1], 1.0f);
    EXPECT_NEAR(levels[gate - 1], 0.5f, 0.01f);  // decayed to the sustain level
    EXPECT_GT(levels[total - 100], 0.0f);
    EXPECT_FLOAT_EQ(levels[total - 1], 0.0f);
    EXPECT_FLOAT_EQ(levels.back(), 0.0f);
    EXPECT_TRUE(env.Done());
    // Once the gate closes the level may fall or stay, but a rise would be heard as a bump.
    for (std::size_t n = gate + 1; n < levels.size(); ++n) {
        ASSERT_LE(levels[n], levels[n - 1]) << n;
    }

    // A gate shorter than the attack releases from wherever the rise had got to.
    Envelope shortGate({0.1, 0.1, 1.0, 0.05}, 0.02);
    float top = 0.0f;
    for (std::size_t n = 0; n < shortGate.TotalFrames(); ++n)
        top = std::max(top, shortGate.Next());
    // The gate closes after 0.02 s of a 0.1 s rise, so the top is 0.2 and not the full level.
    EXPECT_NEAR(top, 0.2f, 0.01f);
    EXPECT_TRUE(shortGate.Done());
}

// The steady-state gain of a filter for a sine, measured after the filter settles.
double GainDb(Biquad filter, double hz) {
    // The filter is taken by value, so its state starts as the caller's copy had it and the
    // caller's own is untouched. Only the second half of the 24000 samples is measured.
    std::vector<float> y(24000);
    std::uint32_t phase = 0;
    const std::uint32_t step = PhaseStep(hz);
    for (float& v : y) {
        v = filter.Process(SineOfPhase(phase));
        phase += step;
    }
    const std::span<const float> tail(y.data() + 12000, 12000);
    return soundtest::RmsDb(tail) + 3.0103;  // a unit sine has an RMS of -3 dB
}

TEST(SynthTest, FiltersPassAndStopWhereTheirDesignSays) {
    struct Case {
        Biquad filter;
        double hz;
        double minDb;
        double maxDb;
    };
    // With Q 0.707 the corner lies at -3 dB. Second-order slopes fall 12 dB per octave, or 40 dB
    // per decade, hence about -40 dB at ten times or a tenth of the corner.
    const Case cases[] = {
        {Biquad::LowPass(1000.0, 0.707), 100.0, -0.2, 0.2},
        {Biquad::LowPass(1000.0, 0.707), 1000.0, -3.3, -2.7},
        {Biquad::LowPass(1000.0, 0.707), 10000.0, -45.0, -35.0},
        {Biquad::HighPass(1000.0, 0.707), 100.0, -45.0, -35.0},
        {Biquad::HighPass(1000.0, 0.707), 10000.0, -0.2, 0.2},
        {Biquad::BandPass(2000.0, 2.0), 2000.0, -0.2, 0.2},
        {Biquad::BandPass(2000.0, 2.0), 200.0, -30.0, -15.0},
        {Biquad::Peak(3000.0, 1.0, 6.0), 3000.0, 5.8, 6.2},
        {Biquad::Peak(3000.0, 1.0, 6.0), 100.0, -0.2, 0.2},
    };
    for (const Case& c : cases) {
        const double gain = GainDb(c.filter, c.hz);
        EXPECT_GE(gain, c.minDb) << c.hz;
        EXPECT_LE(gain, c.maxDb) << c.hz;
    }
}

TEST(SynthTest, ResonatorRingsAtItsFrequencyWithUnitStrike) {
    Resonator r(500.0, 0.5);
    std::vector<float> y(4800);
    // One unit sample followed by zeros, so y is the resonator's free ringing.
    y[0] = r.Process(1.0f);
    for (std::size_t n = 1; n < y.size(); ++n)
        y[n] = r.Process(0.0f);
    EXPECT_NEAR(sound::PeakOf(y), 1.0f, 0.02f);
    EXPECT_NEAR(soundtest::EstimatePitch(y, 500.0, kSampleRate), 500.0, 0.5);
}

TEST(SynthTest, NoiseIsCentredAndRepeatsForTheSameSeed) {
    Noise a(42), b(42), c(43);
    double sum = 0.0, square = 0.0;
    bool differs = false;
    for (int i = 0; i < 100000; ++i) {
        const float x = a.Next();
        EXPECT_EQ(x, b.Next());
        // Once a difference is found, c is no longer drawn from; nothing else depends on it.
        differs = differs || x != c.Next();
        EXPECT_GE(x, -1.0f);
        EXPECT_LT(x, 1.0f);
        sum += x;
        square += static_cast<double>(x) * x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 100000.0, 0.0, 0.01);
    EXPECT_NEAR(square / 100000.0, 1.0 / 3.0, 0.01);  // uniform on [-1, 1)
}

// The impulse sits at index 10, so frames must be larger than that.
std::vector<float> Impulse(std::size_t frames) {
    std::vector<float> x(frames, 0.0f);
    x[10] = 1.0f;
    return x;
}

TEST(ReverbTest, TailFallsByAboutSixtyDecibelsOverItsTime) {
    const std::vector<float> in = Impulse(SecondsToFrames(2.5));
    std::vector<float> left(in.size(), 0.0f), right(in.size(), 0.0f);
    Reverb room({1.5, 5000.0, 0.01});
    room.Process(in, left, right);
    const double early = soundtest::RmsDb(std::span<const float>(left.data() + 4800, 9600));
    const double late = soundtest::RmsDb(std::span<const float>(left.data() + 72000, 9600));
    // Windows centred at 0.2 s and 1.6 s: 1.4 s of a 1.5 s fall, the highs dying faster.
    EXPECT_GT(early - late, 45.0);
    // An even fall would give 1.4 / 1.5 * 60 = 56 dB; the bounds leave room for faster-dying highs
    // and the uneven tail.
    EXPECT_LT(early - late, 80.0);
    EXPECT_NE(left, right);  // the two sides differ: width
}

// The room must give the same samples however the signal is cut into pieces (the music feeds
// it a kilobyte at a time, effects all at once), and its mono output is its left side.
TEST(ReverbTest, PiecesAndMonoGiveTheSameSamples) {
    std::vector<float> in(30000);
    Noise noise(5);
    for (float& x : in)
        x = noise.Next() * 0.3f;

    std::vector<float> wholeLeft(in.size(), 0.0f), wholeRight(in.size(), 0.0f);
    Reverb whole({1.0, 5000.0, 0.01});
    whole.Process(in, wholeLeft, wholeRight);

    std::vector<float> pieceLeft(in.size(), 0.0f), pieceRight(in.size(), 0.0f);
    Reverb pieces({1.0, 5000.0, 0.01});
    std::size_t at = 0;
    // Uneven sizes, from one sample to 1024, move the cuts to awkward places. They add up to 1324
    // and the call after the loop takes the remaining 28676.
    for (std::size_t size : {1u, 7u, 96u, 193u, 1024u, 3u}) {
        pieces.Process(in.data() + at, pieceLeft.data() + at, pieceRight.data() + at, size);
        at += size;
    }
    pieces.Process(in.data() + at, pieceLeft.data() + at, pieceRight.data() + at, in.size() - at);
    // Exact equality, not a tolerance: the cuts must not change a single sample.
    EXPECT_EQ(pieceLeft, wholeLeft);
    EXPECT_EQ(pieceRight, wholeRight);

    std::vector<float> mono(in.size(), 0.0f);
    Reverb single({1.0, 5000.0, 0.01});
    single.Process(in, mono);
    EXPECT_EQ(mono, wholeLeft);
}

TEST(ReverbTest, IsLinear) {
    std::vector<float> a(20000), b(20000), sum(20000);
    Noise na(1), nb(2);
    for (std::size_t n = 0; n < a.size(); ++n) {
        a[n] = na.Next() * 0.2f;
        b[n] = nb.Next() * 0.2f;
        sum[n] = a[n] + b[n];
    }
    // Builds a new room for each signal, so no tail from one run leaks into the next.
    auto wet = [](const std::vector<float>& x) {
        std::vector<float> l(x.size(), 0.0f), r(x.size(), 0.0f);
        Reverb room({1.2, 4000.0, 0.01});
        room.Process(x, l, r);
        return l;
    };
    const std::vector<float> wa = wet(a), wb = wet(b), ws = wet(sum);
    float worst = 0.0f;
    for (std::size_t n = 0; n < ws.size(); ++n)
        worst = std::max(worst, std::fabs(ws[n] - wa[n] - wb[n]));
    EXPECT_LT(worst, 1e-5f);
    // Without this, a room that returned silence would pass as linear.
    EXPECT_GT(sound::PeakOf(ws), 0.01f);
}

}  // namespace
