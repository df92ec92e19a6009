#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "SdlTestSupport.h"
#include "base/PlatformLog.h"
#include "engine/sdl/SdlAudioDevice.h"

namespace {

using engine::AudioClipHandle;
using engine::SdlAudioDevice;

// Everything the mixer sends to the (dummy) device, as RMS over a window of time.
class OutputTap {
  public:
    OutputTap() { Mix_SetPostMix(&OutputTap::Collect, this); }
    ~OutputTap() { Mix_SetPostMix(nullptr, nullptr); }

    // RMS of what was mixed during the next `seconds`.
    double Listen(double seconds) {
        {
            std::lock_guard lock(mutex_);
            sum_ = 0;
            count_ = 0;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        std::lock_guard lock(mutex_);
        return count_ == 0 ? 0.0 : std::sqrt(sum_ / static_cast<double>(count_));
    }

  private:
    static void Collect(void* self, Uint8* stream, int len) {
        auto* tap = static_cast<OutputTap*>(self);
        const auto* samples = reinterpret_cast<const float*>(stream);
        const int n = len / static_cast<int>(sizeof(float));
        std::lock_guard lock(tap->mutex_);
        for (int i = 0; i < n; ++i)
            tap->sum_ += static_cast<double>(samples[i]) * samples[i];
        tap->count_ += static_cast<std::size_t>(n);
    }

    std::mutex mutex_;
    double sum_ = 0;
    std::size_t count_ = 0;
};

std::vector<std::int16_t> Sine(int rate, double seconds, double amplitude, double hz = 440.0) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<std::int16_t>(
            amplitude * 32767 * std::sin(2 * engine::kPi * hz * static_cast<double>(i) / rate));
    }
    return s;
}

class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sdltest::UseHeadlessDrivers();
        std::string error;
        audio = SdlAudioDevice::Open(error);
        ASSERT_TRUE(audio) << error;
        tap = std::make_unique<OutputTap>();
    }
    void TearDown() override {
        tap.reset();
        audio.reset();
    }

    std::unique_ptr<SdlAudioDevice> audio;
    std::unique_ptr<OutputTap> tap;
};

TEST_F(SdlAudioDeviceTest, APlayerIsHeardUntilItsClipEnds) {
    // 22.05 kHz mono in, converted to the device's 48 kHz stereo.
    const auto samples = Sine(22050, 0.3, 0.5);
    const AudioClipHandle clip = audio->CreateClip(samples, 22050, 1);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(audio->ClipSeconds(clip), 0.3, 1e-3);
    EXPECT_EQ(audio->SampleRate(), 48000);
    EXPECT_LT(tap->Listen(0.05), 1e-4);

    const auto player = audio->CreatePlayer();
    audio->SetClip(player, clip);
    audio->Play(player);
    EXPECT_TRUE(audio->IsPlaying(player));
    const double loud = tap->Listen(0.1);
    EXPECT_NEAR(loud, 0.5 / std::sqrt(2.0), 0.08) << "a sine of amplitude 0.5";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(audio->IsPlaying(player));
    EXPECT_LT(tap->Listen(0.05), 1e-4);
}

TEST_F(SdlAudioDeviceTest, VolumeScalesTheOutputAndFadesReachTheirTarget) {
    const auto samples = Sine(48000, 0.5, 0.5);
    const AudioClipHandle clip = audio->CreateClip(samples, 48000, 1);
    const auto player = audio->CreatePlayer();
    audio->SetClip(player, clip);
    audio->SetLoop(player, true);
    audio->Play(player);
    const double full = tap->Listen(0.1);
    audio->SetVolume(player, 0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double half = tap->Listen(0.1);
    EXPECT_NEAR(half / full, 0.5, 0.05);

    audio->FadeVolume(player, 0.0f, 0.2);
    EXPECT_FLOAT_EQ(audio->Volume(player), 0.0f);
    const double during = tap->Listen(0.1);
    EXPECT_GT(during, 0.02) << "a fade takes its time";
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_LT(tap->Listen(0.1), 1e-4);
    EXPECT_TRUE(audio->IsPlaying(player)) << "silent, still looping";

    // Play starts at the volume set, without a ramp from the last one.
    audio->SetVolume(player, 1.0f);
    audio->Stop(player);
    EXPECT_FALSE(audio->IsPlaying(player));
    audio->SetVolume(player, 0.0f);
    audio->Play(player);
    EXPECT_LT(tap->Listen(0.1), 1e-4);
}

TEST_F(SdlAudioDeviceTest, OneShotsOverlapAndGoWithTheirClip) {
    const auto samples = Sine(48000, 1.0, 0.25);
    const AudioClipHandle clip = audio->CreateClip(samples, 48000, 1);
    // Another pitch, so the two cannot cancel out whatever their phases.
    const auto higher = Sine(48000, 1.0, 0.25, 660.0);
    const AudioClipHandle other = audio->CreateClip(higher, 48000, 1);
    audio->PlayOneShot(clip, 1.0f);
    const double one = tap->Listen(0.1);
    audio->PlayOneShot(other, 1.0f);
    const double two = tap->Listen(0.1);
    EXPECT_GT(one, 0.1);
    EXPECT_NEAR(two / one, std::sqrt(2.0), 0.15) << "the second plays over the first";
    audio->DestroyClip(other);

    const auto player = audio->CreatePlayer();
    audio->SetClip(player, clip);
    audio->Play(player);
    audio->DestroyClip(clip);
    EXPECT_FALSE(audio->IsPlaying(player));
    EXPECT_FALSE(audio->Clip(player));
    EXPECT_LT(tap->Listen(0.05), 1e-4);
    audio->PlayOneShot(clip, 1.0f);  // gone: nothing
    audio->Play(player);
    EXPECT_FALSE(audio->IsPlaying(player));
}

TEST_F(SdlAudioDeviceTest, PauseHoldsEverything) {
    const auto samples = Sine(48000, 0.3, 0.5);
    const auto player = audio->CreatePlayer();
    audio->SetClip(player, audio->CreateClip(samples, 48000, 1));
    audio->Play(player);
    audio->SetPaused(true);
    EXPECT_LT(tap->Listen(0.4), 1e-4);
    EXPECT_TRUE(audio->IsPlaying(player));
    audio->SetPaused(false);
    EXPECT_GT(tap->Listen(0.1), 0.1);
}

TEST_F(SdlAudioDeviceTest, BadInputIsRefusedWithAMessage) {
    engine::ScopedLogCapture log;
    const std::vector<float> some(100);
    EXPECT_FALSE(audio->CreateClip(some, 48000, 3));
    EXPECT_FALSE(audio->CreateClip(some, 0, 1));
    EXPECT_FALSE(audio->LoadClip("/nonexistent/music.ogg"));
    EXPECT_TRUE(log.Contains("/nonexistent/music.ogg"));
    EXPECT_EQ(log.Lines().size(), 3u);
    // An empty clip is a clip (that ends at once).
    const AudioClipHandle empty = audio->CreateClip(std::span<const float>{}, 48000, 1);
    EXPECT_TRUE(empty);
    EXPECT_DOUBLE_EQ(audio->ClipSeconds(empty), 0.0);

    std::string error;
    EXPECT_FALSE(SdlAudioDevice::Open(error)) << "one output per process";
}

TEST(SdlAudioFallbackTest, WithoutAnOutputTheDeviceRunsSilent) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::ScopedLogCapture log;
    auto audio = SdlAudioDevice::OpenOrSilent();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->HasOutput());
    EXPECT_TRUE(log.Contains("running silent"));
    EXPECT_EQ(log.Lines().size(), 1u);
    const std::vector<float> samples(4800);
    const auto player = audio->CreatePlayer();
    audio->SetClip(player, audio->CreateClip(samples, 48000, 1));
    audio->Play(player);
    EXPECT_TRUE(audio->IsPlaying(player));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(audio->IsPlaying(player)) << "the stand-in keeps time by the clock";
}

}  // namespace
