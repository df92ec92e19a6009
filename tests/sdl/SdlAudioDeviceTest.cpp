#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "SdlTestSupport.h"
#include "base/PlatformLog.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/support/TempDir.h"

namespace {

using engine::AudioClipHandle;
using engine::SdlAudioDevice;

// Everything the mixer sends to the (dummy) device, kept buffer by buffer. Positions in the
// output are counted in mixed frames, not in time, so that a loaded machine only makes the
// tests wait longer: the dummy driver mixes at the pace of the clock when it gets the CPU.
class OutputTap {
  public:
    // A point in the output: the frames mixed so far.
    using Mark = std::size_t;

    OutputTap() {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        rate_ = rate;
        channels_ = channels;
        Mix_SetPostMix(&OutputTap::Collect, this);
    }
    ~OutputTap() { Mix_SetPostMix(nullptr, nullptr); }

    Mark Now() {
        std::lock_guard lock(mutex_);
        return frames_;
    }

    // RMS of `seconds` of output from `skip` seconds after `mark` on. The buffer being mixed at
    // `mark` is left out, as it may have begun before; the output then starts at a buffer that
    // was mixed wholly after the mark.
    double Rms(Mark mark, double skip, double seconds) {
        std::unique_lock lock(mutex_);
        const std::size_t from = Start(lock, mark) + Frames(skip);
        const std::size_t to = from + Frames(seconds);
        if (!WaitFor(lock, to)) return -1;
        double sum = 0;
        std::size_t samples = 0;
        for (const Buffer& b : buffers_) {
            if (b.first < from || b.first >= to) continue;
            sum += b.sumSquares;
            samples += b.frames * static_cast<std::size_t>(channels_);
        }
        return samples == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(samples));
    }
    // The next `seconds` of output.
    double Listen(double seconds) { return Rms(Now(), 0, seconds); }
    // The left channel of `seconds` of output after `mark` (counted as in Rms).
    std::vector<float> Left(Mark mark, double seconds) {
        std::unique_lock lock(mutex_);
        const std::size_t from = Start(lock, mark);
        const std::size_t to = from + Frames(seconds);
        std::vector<float> out;
        if (!WaitFor(lock, to)) return out;
        for (std::size_t f = from; f < to; ++f)
            out.push_back(left_[f]);
        return out;
    }

    // Waits until `seconds` of output after `mark` have been mixed (counted as in Rms).
    void Pass(Mark mark, double seconds) {
        std::unique_lock lock(mutex_);
        WaitFor(lock, Start(lock, mark) + Frames(seconds));
    }

  private:
    struct Buffer {
        std::size_t first = 0;  // frame
        std::size_t frames = 0;
        double sumSquares = 0;
    };

    static void Collect(void* self, Uint8* stream, int len) {
        auto* tap = static_cast<OutputTap*>(self);
        const auto* samples = reinterpret_cast<const float*>(stream);
        const int n = len / static_cast<int>(sizeof(float));
        Buffer buffer;
        for (int i = 0; i < n; ++i)
            buffer.sumSquares += static_cast<double>(samples[i]) * samples[i];
        {
            std::lock_guard lock(tap->mutex_);
            buffer.first = tap->frames_;
            buffer.frames = static_cast<std::size_t>(n / tap->channels_);
            tap->frames_ += buffer.frames;
            tap->buffers_.push_back(buffer);
            for (int i = 0; i < n; i += tap->channels_)
                tap->left_.push_back(samples[i]);
        }
        tap->mixed_.notify_all();
    }

    std::size_t Frames(double seconds) const {
        return static_cast<std::size_t>(std::llround(seconds * rate_));
    }
    // Where the buffer that begins at `mark` (a mark is always a buffer's start) ends.
    std::size_t Start(std::unique_lock<std::mutex>& lock, Mark mark) {
        if (!WaitFor(lock, mark + 1)) return frames_;
        for (const Buffer& b : buffers_) {
            if (b.first == mark) return b.first + b.frames;
        }
        return frames_;
    }
    // Only a guard against a mixer that has stopped: any machine mixes faster than this.
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::size_t frames) {
        if (mixed_.wait_for(lock, std::chrono::minutes(1), [&] { return frames_ >= frames; })) {
            return true;
        }
        ADD_FAILURE() << "the mixer stopped at frame " << frames_ << " of " << frames;
        return false;
    }

    int rate_ = 48000;
    int channels_ = 2;
    std::mutex mutex_;
    std::condition_variable mixed_;
    std::vector<Buffer> buffers_;
    std::vector<float> left_;
    std::size_t frames_ = 0;
};

// Keeps the mixer between two buffers while it lives, so that what is done inside happens at
// one point of the output.
class MixerHold {
  public:
    MixerHold() : device_(OpenDevice()) { SDL_LockAudioDevice(device_); }
    ~MixerHold() { SDL_UnlockAudioDevice(device_); }
    MixerHold(const MixerHold&) = delete;
    MixerHold& operator=(const MixerHold&) = delete;

  private:
    // The mixer's output is the one device this process has open.
    static SDL_AudioDeviceID OpenDevice() {
        for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
        }
        ADD_FAILURE() << "no open audio device";
        return 0;
    }
    SDL_AudioDeviceID device_;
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
    OutputTap::Mark started = 0;
    {
        MixerHold hold;
        audio->Play(player);
        EXPECT_TRUE(audio->IsPlaying(player));
        started = tap->Now();
    }
    EXPECT_NEAR(tap->Rms(started, 0, 0.1), 0.5 / std::sqrt(2.0), 0.08) << "a sine of amplitude 0.5";
    tap->Pass(started, 0.3);
    EXPECT_FALSE(audio->IsPlaying(player));
    EXPECT_LT(tap->Listen(0.05), 1e-4);
}

// A streamed clip is read as it plays: the output is its samples, frame by frame, and a loop
// runs from its last frame straight into its first, with no gap and nothing twice.
TEST_F(SdlAudioDeviceTest, AStreamedClipPlaysItsSamplesAndLoopsWithoutASeam) {
    // Every frame different (left rising, right falling), so any slip shows.
    constexpr int kFrames = 12000;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < kFrames; ++i) {
        samples.push_back(static_cast<std::int16_t>(i - kFrames / 2));
        samples.push_back(static_cast<std::int16_t>(kFrames / 2 - i));
    }
    const AudioClipHandle clip =
        audio->CreateClip(std::make_shared<engine::MemoryPcmStream>(samples, 48000, 2));
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(audio->ClipSeconds(clip), 0.25);
    const auto player = audio->CreatePlayer();
    audio->SetClip(player, clip);
    audio->SetLoop(player, true);
    OutputTap::Mark started = 0;
    {
        MixerHold hold;
        audio->Play(player);
        started = tap->Now();
    }
    const std::vector<float> out = tap->Left(started, 0.9);
    ASSERT_FALSE(out.empty());
    auto frameOf = [](float v) {
        return static_cast<int>(std::lround(v * 32768.0f)) + kFrames / 2;
    };
    const int first = frameOf(out.front());
    ASSERT_GE(first, 0);
    ASSERT_LT(first, kFrames);
    int slips = 0;
    for (std::size_t k = 0; k < out.size(); ++k)
        slips += frameOf(out[k]) != (first + static_cast<int>(k)) % kFrames ? 1 : 0;
    EXPECT_EQ(slips, 0) << "over " << out.size() << " frames, three times across the seam";
    EXPECT_TRUE(audio->IsPlaying(player));

    // Played once, a mono stream is heard on both sides and then ends.
    const auto mono = Sine(48000, 0.2, 0.5);
    const AudioClipHandle once =
        audio->CreateClip(std::make_shared<engine::MemoryPcmStream>(mono, 48000, 1));
    audio->SetLoop(player, false);
    audio->SetClip(player, once);
    {
        MixerHold hold;
        audio->Play(player);
        started = tap->Now();
    }
    EXPECT_NEAR(tap->Rms(started, 0, 0.1), 0.5 / std::sqrt(2.0), 0.08);
    tap->Pass(started, 0.3);
    EXPECT_FALSE(audio->IsPlaying(player));
    EXPECT_LT(tap->Listen(0.05), 1e-4);
    audio->DestroyClip(clip);
    audio->DestroyClip(once);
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
    // Past the short ramp that keeps even an instant change from clicking.
    const double half = tap->Rms(tap->Now(), 0.03, 0.1);
    EXPECT_NEAR(half / full, 0.5, 0.05);

    audio->FadeVolume(player, 0.0f, 0.2);
    const OutputTap::Mark fading = tap->Now();
    EXPECT_FLOAT_EQ(audio->Volume(player), 0.0f);
    EXPECT_GT(tap->Rms(fading, 0, 0.1), 0.02) << "a fade takes its time";
    EXPECT_LT(tap->Rms(fading, 0.25, 0.1), 1e-4);
    EXPECT_TRUE(audio->IsPlaying(player)) << "silent, still looping";

    // Play starts at the volume set, without a ramp from the last one.
    audio->SetVolume(player, 1.0f);
    audio->Stop(player);
    EXPECT_FALSE(audio->IsPlaying(player));
    audio->SetVolume(player, 0.0f);
    OutputTap::Mark started = 0;
    {
        MixerHold hold;
        audio->Play(player);
        started = tap->Now();
    }
    EXPECT_LT(tap->Rms(started, 0, 0.1), 1e-4);
}

TEST_F(SdlAudioDeviceTest, OneShotsOverlapAndGoWithTheirClip) {
    const auto samples = Sine(48000, 0.3, 0.25);
    const AudioClipHandle clip = audio->CreateClip(samples, 48000, 1);
    // Another pitch, so the two cannot cancel out whatever their phases.
    const auto higher = Sine(48000, 0.3, 0.25, 660.0);
    const AudioClipHandle other = audio->CreateClip(higher, 48000, 1);
    OutputTap::Mark alone = 0, together = 0;
    {
        MixerHold hold;
        audio->PlayOneShot(clip, 1.0f);
        alone = tap->Now();
    }
    const double one = tap->Rms(alone, 0, 0.1);
    tap->Pass(alone, 0.3);  // the first has ended
    {
        MixerHold hold;
        audio->PlayOneShot(clip, 1.0f);
        audio->PlayOneShot(other, 1.0f);
        together = tap->Now();
    }
    const double two = tap->Rms(together, 0, 0.1);
    EXPECT_GT(one, 0.1);
    EXPECT_NEAR(two / one, std::sqrt(2.0), 0.15) << "the second plays over the first";
    audio->DestroyClip(other);

    const auto player = audio->CreatePlayer();
    audio->SetClip(player, clip);
    audio->Play(player);
    OutputTap::Mark gone = 0;
    {
        MixerHold hold;
        audio->DestroyClip(clip);  // also ends the one-shot still playing it
        gone = tap->Now();
    }
    EXPECT_FALSE(audio->IsPlaying(player));
    EXPECT_FALSE(audio->Clip(player));
    EXPECT_LT(tap->Rms(gone, 0, 0.05), 1e-4);
    audio->PlayOneShot(clip, 1.0f);  // gone: nothing
    audio->Play(player);
    EXPECT_FALSE(audio->IsPlaying(player));
}

TEST_F(SdlAudioDeviceTest, PauseHoldsEverything) {
    const auto samples = Sine(48000, 0.3, 0.5);
    const auto player = audio->CreatePlayer();
    audio->SetClip(player, audio->CreateClip(samples, 48000, 1));
    OutputTap::Mark paused = 0, resumed = 0;
    {
        MixerHold hold;
        audio->Play(player);
        audio->SetPaused(true);
        paused = tap->Now();
    }
    EXPECT_LT(tap->Rms(paused, 0, 0.4), 1e-4);
    EXPECT_TRUE(audio->IsPlaying(player));
    {
        MixerHold hold;
        audio->SetPaused(false);
        resumed = tap->Now();
    }
    EXPECT_GT(tap->Rms(resumed, 0, 0.1), 0.1);
}

// A still screen asks the device to stop: with nothing playing its output closes (a paused one
// would still wake its thread every buffer), the next sound opens it again and is heard, a
// sound that ends says when to ask again, and a loop (or a paused sound) keeps it open.
TEST_F(SdlAudioDeviceTest, ASilentOutputClosesUntilTheNextSound) {
    auto open = [] {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        return Mix_QuerySpec(&rate, &format, &channels) != 0;
    };
    const auto samples = Sine(48000, 0.3, 0.5);
    const auto player = audio->CreatePlayer();
    audio->SetClip(player, audio->CreateClip(samples, 48000, 1));
    tap.reset();
    EXPECT_FALSE(audio->SuspendIfSilent().has_value());
    EXPECT_FALSE(open());
    EXPECT_FALSE(audio->SuspendIfSilent().has_value()) << "closed once";

    OutputTap::Mark started = 0;
    {
        audio->Play(player);
        ASSERT_TRUE(open());
        tap = std::make_unique<OutputTap>();
        MixerHold hold;
        started = tap->Now();
    }
    EXPECT_GT(tap->Rms(started, 0, 0.1), 0.1) << "heard after the output opened again";
    const std::optional<double> again = audio->SuspendIfSilent();
    ASSERT_TRUE(again.has_value());
    EXPECT_GT(*again, 0.1) << "not before the clip has ended";
    EXPECT_TRUE(open());

    audio->SetLoop(player, true);
    audio->Play(player);
    EXPECT_FALSE(audio->SuspendIfSilent().has_value());
    EXPECT_TRUE(open()) << "a loop keeps the output";
    audio->SetPaused(true);
    audio->SuspendIfSilent();
    EXPECT_TRUE(open()) << "a held sound keeps it too";
    audio->SetPaused(false);
    EXPECT_TRUE(audio->IsPlaying(player));
}

// While the output is closed the mixer has no channels: every call that would reach one (the
// menu's music changing clip, a player or clip going, a pause) must wait for it to open again.
TEST_F(SdlAudioDeviceTest, EveryCallIsSafeWhileTheOutputIsClosed) {
    const auto samples = Sine(48000, 0.3, 0.5);
    const AudioClipHandle first = audio->CreateClip(samples, 48000, 1);
    const AudioClipHandle second = audio->CreateClip(samples, 48000, 1);
    const auto player = audio->CreatePlayer();
    const auto other = audio->CreatePlayer();
    audio->SetClip(player, first);
    audio->SetClip(other, first);
    tap.reset();
    ASSERT_FALSE(audio->SuspendIfSilent().has_value());

    audio->SetClip(player, second);
    audio->Stop(player);
    EXPECT_FALSE(audio->IsPlaying(player));
    audio->SetPaused(true);
    audio->SetPaused(false);
    audio->DestroyPlayer(other);
    audio->DestroyClip(first);

    audio->SetPaused(true);
    audio->Play(player);  // opens the output again, still paused
    EXPECT_TRUE(audio->IsPlaying(player));
    audio->SetPaused(false);
    EXPECT_TRUE(audio->IsPlaying(player));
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

// What reaches the standard error file, where sound drivers write, while it lives.
class StandardErrorFile {
  public:
    StandardErrorFile() : file_(dir_ / "stderr") {
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorFile() { Restore(); }

    std::string Text() {
        Restore();
        std::ifstream in(file_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    enginetest::TempDir dir_;
    std::filesystem::path file_;
    int saved_ = -1;
};

TEST(SdlAudioFallbackTest, WithoutAnOutputTheDeviceRunsSilentAndSaysSoInOneLine) {
    struct Case {
        const char* name;
        const char* driver;
        const char* device;  // AUDIODEV, for drivers that read it
    };
    const Case cases[] = {
        {"an unknown driver", "no-such-driver", nullptr},
        // A sound library that finds no such device prints its own errors.
        {"a device the sound library lacks", "alsa", "no-such-device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.device != nullptr) ::setenv("AUDIODEV", c.device, 1);
        engine::ScopedLogCapture log;
        StandardErrorFile standardError;
        std::unique_ptr<engine::AudioDevice> audio = SdlAudioDevice::OpenOrSilent();
        const std::string printed = standardError.Text();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("AUDIODEV");
        ASSERT_TRUE(audio);
        EXPECT_FALSE(audio->HasOutput());
        EXPECT_EQ(printed, "") << "the drivers' own lines";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("running silent")) << log.Lines().front();
    }
}

TEST(SdlAudioFallbackTest, TheSilentStandInKeepsTimeByTheClock) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::ScopedLogCapture log;
    auto audio = SdlAudioDevice::OpenOrSilent();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio);
    constexpr double kClip = 0.1;
    const std::vector<float> samples(static_cast<std::size_t>(kClip * 48000));
    const auto player = audio->CreatePlayer();
    audio->SetClip(player, audio->CreateClip(samples, 48000, 1));
    // Seconds on the clock the stand-in reads.
    const auto now = [] {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    const double start = now();
    audio->Play(player);
    const bool playingAtOnce = audio->IsPlaying(player);
    EXPECT_TRUE(playingAtOnce || now() - start >= kClip);
    // A loaded machine may look late, never early.
    while (audio->IsPlaying(player) && now() - start < 60)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(audio->IsPlaying(player));
    EXPECT_GE(now() - start, kClip);
}

}  // namespace
