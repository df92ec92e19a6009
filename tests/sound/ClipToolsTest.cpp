#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoundTestSupport.h"
#include "assets/sound/ClipTools.h"
#include "assets/sound/Dsp.h"

namespace {

using namespace sound;

PcmClip Sine(double hz, float amplitude, double seconds, int channels) {
    PcmClip clip;
    clip.channels = channels;
    const std::size_t frames = SecondsToFrames(seconds);
    clip.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t n = 0; n < frames; ++n) {
        const auto x = static_cast<float>(amplitude * std::sin(kTwoPi * hz * n / kSampleRate));
        for (int c = 0; c < channels; ++c)
            clip.samples[n * channels + c] = x;
    }
    return clip;
}

// A 1 kHz sine at -20 dBFS on both speakers reads -20 LUFS; a mono clip counts as both.
TEST(ClipToolsTest, LoudnessOfAReferenceSine) {
    const PcmClip stereo = Sine(1000.0, 0.1f, 1.0, 2);
    const PcmClip mono = Sine(1000.0, 0.1f, 1.0, 1);
    EXPECT_NEAR(IntegratedLoudness(stereo), -20.0, 0.1);
    EXPECT_NEAR(IntegratedLoudness(mono), -20.0, 0.1);
    EXPECT_NEAR(MomentaryLoudnessMax(mono), -20.0, 0.1);
    // The weighting: a 60 Hz rumble counts for less, a 4 kHz tone for more.
    EXPECT_LT(IntegratedLoudness(Sine(60.0, 0.1f, 1.0, 1)), -20.5);
    EXPECT_GT(IntegratedLoudness(Sine(4000.0, 0.1f, 1.0, 1)), -18.0);
    // A short blip is measured as padded with silence to the 100 ms window.
    EXPECT_NEAR(MomentaryLoudnessMax(Sine(1000.0, 0.1f, 0.025, 1)), -26.0, 0.5);
    EXPECT_EQ(IntegratedLoudness(PcmClip{}), -200.0);
}

// The meter works in four lanes side by side; on a long, busy signal it must agree with the
// plain one-pass meter worked out here from the published filter coefficients.
TEST(ClipToolsTest, LoudnessAgreesWithAPlainOnePassMeter) {
    struct Section {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        PcmClip clip;
        clip.channels = channels;
        const std::size_t frames = SecondsToFrames(3.0) + 17;
        clip.samples.resize(frames * static_cast<std::size_t>(channels));
        Noise noise(9);
        OnePole tone(2000.0);
        for (std::size_t n = 0; n < clip.samples.size(); ++n) {
            // Noise swelling and fading, so the loudest 100 ms are somewhere in the middle.
            const double swell = std::sin(kPi * static_cast<double>(n) / clip.samples.size());
            clip.samples[n] = static_cast<float>(0.3 * swell * swell * tone.Low(noise.Next()));
        }
        std::vector<double> power(frames, 0.0);
        for (int c = 0; c < channels; ++c) {
            Section shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                          0.73248077421585};
            Section lowCut{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
            for (std::size_t n = 0; n < frames; ++n) {
                const double y = lowCut.Run(shelf.Run(clip.samples[n * channels + c]));
                power[n] += (channels == 1 ? 2.0 : 1.0) * y * y;
            }
        }
        double sum = 0.0;
        for (double p : power)
            sum += p;
        const double integrated = -0.691 + 10.0 * std::log10(sum / frames);
        // 100 ms windows ending on every millisecond.
        double window = 0.0, best = 0.0;
        for (std::size_t n = 0; n < frames; ++n) {
            window += power[n] - (n >= 4800 ? power[n - 4800] : 0.0);
            if ((n + 1) % 48 == 0 || n + 1 == frames) best = std::max(best, window);
        }
        const double momentary = -0.691 + 10.0 * std::log10(best / 4800.0);
        EXPECT_NEAR(IntegratedLoudness(clip), integrated, 0.01);
        EXPECT_NEAR(MomentaryLoudnessMax(clip), momentary, 0.01);
    }
}

TEST(ClipToolsTest, NormalisingReachesTheTargetUnlessThePeakWouldPassTheCeiling) {
    PcmClip quiet = Sine(1000.0, 0.05f, 0.5, 1);
    NormalizeLoudness(quiet, IntegratedLoudness(quiet), -18.0, -3.0);
    EXPECT_NEAR(IntegratedLoudness(quiet), -18.0, 0.05);

    PcmClip spiky = Sine(1000.0, 0.05f, 0.5, 1);
    spiky.samples[1000] = 0.9f;
    NormalizeLoudness(spiky, IntegratedLoudness(spiky), -6.0, -3.0);
    EXPECT_NEAR(AmplitudeToDb(PeakOf(spiky.samples)), -3.0, 0.01);
    EXPECT_LT(IntegratedLoudness(spiky), -6.0);
}

TEST(ClipToolsTest, LimiterHoldsPeaksAndLeavesTheRestAlone) {
    PcmClip clip = Sine(440.0, 0.2f, 0.5, 1);
    for (std::size_t n = 4800; n < 4900; ++n)
        clip.samples[n] *= 4.0f;  // a 0.8 burst
    const std::vector<float> before = clip.samples;
    LimitPeaks(clip.samples, 0.4f, 0.02);
    EXPECT_LE(PeakOf(clip.samples), 0.4f + 1e-6f);
    // Well before the burst and well after the release, nothing changed.
    for (std::size_t n = 0; n < 4700; ++n)
        ASSERT_EQ(clip.samples[n], before[n]) << n;
    EXPECT_NEAR(clip.samples[20000] / before[20000], 1.0f, 1e-3f);
    // No sample flips sign or grows: it is a gain, never above one.
    for (std::size_t n = 0; n < before.size(); ++n) {
        ASSERT_LE(std::fabs(clip.samples[n]), std::fabs(before[n]) + 1e-7f) << n;
    }
}

TEST(ClipToolsTest, FadesEndOnZeroAndAudibleLengthIgnoresTheFaintTail) {
    std::vector<float> x(1000, 0.5f);
    FadeIn(x, 100);
    FadeOut(x, 100);
    EXPECT_FLOAT_EQ(x.front(), 0.0f);
    EXPECT_FLOAT_EQ(x.back(), 0.0f);
    EXPECT_FLOAT_EQ(x[500], 0.5f);
    EXPECT_LT(x[50], 0.5f);
    EXPECT_GT(x[50], 0.0f);

    std::vector<float> y(1000, 0.0f);
    y[100] = 1.0f;
    y[600] = 0.01f;    // -40 dB: audible
    y[900] = 0.0001f;  // -80 dB: not
    EXPECT_EQ(AudibleFrames(y, 60.0), 601u);
    EXPECT_EQ(AudibleFrames(std::vector<float>(10, 0.0f), 60.0), 0u);
}

// A tone that rings past the end of the loop: folded, its tail continues at the head, so the
// loop joins without a jump; merely cut, it jumps.
TEST(ClipToolsTest, FoldingTheTailMakesTheLoopJoinItself) {
    const std::size_t loop = 4820;  // cuts the ring a quarter way through a cycle
    std::vector<float> rendered(loop + 2400);
    for (std::size_t n = 4000; n < rendered.size(); ++n) {
        const double t = static_cast<double>(n - 4000) / kSampleRate;
        rendered[n] = static_cast<float>(0.5 * std::exp(-t * 20.0) * std::sin(kTwoPi * 300.0 * t));
    }
    std::vector<float> cut(rendered.begin(), rendered.begin() + loop);
    std::vector<float> folded = rendered;
    FoldTail(folded, 1, loop);
    ASSERT_EQ(folded.size(), loop);
    double typical = 0.0;
    for (std::size_t n = 4001; n < loop; ++n) {
        typical = std::max(typical, static_cast<double>(std::fabs(folded[n] - folded[n - 1])));
    }
    EXPECT_LE(std::fabs(folded.front() - folded.back()), typical);
    EXPECT_GT(std::fabs(cut.front() - cut.back()), 3.0 * typical);
    EXPECT_GT(soundtest::RmsDb(std::span<const float>(folded.data(), 200)), -25.0);

    // Stereo frames fold frame by frame.
    std::vector<float> stereo = {1, 2, 3, 4, 5, 6, 10, 20};
    FoldTail(stereo, 2, 3);
    EXPECT_EQ(stereo, (std::vector<float>{11, 22, 3, 4, 5, 6}));
}

}  // namespace
