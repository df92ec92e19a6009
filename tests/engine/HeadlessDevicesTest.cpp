#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/PlatformLog.h"
#include "engine/SystemFonts.h"
#include "engine/headless/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessRenderDevice.h"
#include "engine/headless/HeadlessTextRasterizer.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClipHandle;
using engine::HeadlessAudioDevice;

TEST(HeadlessRenderDeviceTest, KeepsTexturesAndTheLastFrame) {
    engine::HeadlessRenderDevice device({640, 360}, 2.0f);
    // Two by three pixels of four bytes each, 24 in all; an upload has to match that size.
    const std::vector<std::uint8_t> pixels(2 * 3 * 4, 7);
    const auto t = device.CreateTexture(2, 3, pixels, engine::TextureFilter::Nearest);
    ASSERT_TRUE(t);
    EXPECT_EQ(device.TextureSize(t), (engine::PixelSize{2, 3}));
    // Column 1, row 2 is the last pixel, so this also shows that width comes before height.
    EXPECT_EQ(device.Texture(t)->pixels.At(1, 2), (engine::Color32{7, 7, 7, 7}));

    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(
            device.CreateTexture(2, 3, std::span(pixels).first(20), engine::TextureFilter::Linear));
        EXPECT_FALSE(device.CreateTexture(0, 3, pixels, engine::TextureFilter::Linear));
        // One line for the 20-byte buffer and one for the zero width.
        EXPECT_EQ(log.Lines().size(), 2u);
    }
    EXPECT_FALSE(device.UpdateTexture(t, std::span(pixels).first(4)));
    EXPECT_TRUE(device.UpdateTexture(t, pixels));
    device.DestroyTexture(t);
    device.DestroyTexture(t);  // twice is harmless
    // A destroyed handle stays usable for questions: its size is 0 by 0 and updates are refused.
    EXPECT_EQ(device.TextureSize(t), (engine::PixelSize{0, 0}));
    EXPECT_FALSE(device.UpdateTexture(t, pixels));

    engine::RenderList list;
    list.Reset(engine::Color(0, 1, 0));
    list.PushRect({0, 0, 4, 4}, {});
    device.Submit(list);
    EXPECT_EQ(device.LastFrame().TriangleCount(), 2u);
    const engine::Image shot = device.ReadPixels();
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 360);
    // This point lies outside the 4 by 4 rectangle, so it shows the green clear colour.
    EXPECT_EQ(shot.At(100, 100), (engine::Color32{0, 255, 0, 255}));
    EXPECT_FLOAT_EQ(device.PixelDensity(), 2.0f);
}

TEST(HeadlessTextRasterizerTest, MeasuresLikeTheLayoutRulesWithFixedAdvances) {
    engine::HeadlessTextRasterizer text;
    engine::TextStyle style = engine::SystemFonts::Default(20);  // advance 12, CJK 20, line 25
    const auto one = text.MeasureText(style, "abcd 東", 0);
    // Four letters and a space at 12 each plus one CJK character at 20 make 80. A width limit of 0
    // means no wrapping.
    EXPECT_EQ(one.width, 4 * 12 + 12 + 20);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(one.height, 25);
    // All 14 characters would need 168. "abcd abcd" takes 9 * 12 = 108 and fits into 110, so the
    // third word moves to a second line.
    const auto wrapped = text.MeasureText(style, "abcd abcd abcd", 110);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_EQ(wrapped.width, 9 * 12);
    const engine::Image image =
        text.Rasterize(style, "abcd abcd abcd", 110, engine::TextAlignment::Left);
    EXPECT_EQ(image.width, wrapped.width);
    EXPECT_EQ(image.height, 50);
    EXPECT_EQ(text.LastText(), "abcd abcd abcd");
    EXPECT_TRUE(text.Rasterize(style, "", 0, engine::TextAlignment::Left).Empty());
}

TEST(HeadlessTextRasterizerTest, AMissingFontIsReportedOnceByName) {
    engine::HeadlessTextRasterizer text;
    engine::TextStyle style;
    style.faces = {{"/nonexistent/Missing.ttf", 0}};
    engine::ScopedLogCapture log;
    text.MeasureText(style, "x", 0);
    text.Rasterize(style, "y", 0, engine::TextAlignment::Left);
    // Measuring and rasterizing share the record of reported fonts, so the second call adds no
    // line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/Missing.ttf"));
}

class HeadlessAudioTest : public ::testing::Test {
  protected:
    HeadlessAudioDevice audio;
    // Makes a silent stereo clip at 1000 frames a second. Half a second is 500 frames, or 1000
    // samples, as the two channels are interleaved.
    AudioClipHandle Clip(double seconds) {
        const std::vector<float> samples(static_cast<std::size_t>(seconds * 1000) * 2);
        return audio.CreateClip(samples, 1000, 2);
    }
};

TEST_F(HeadlessAudioTest, AClipPlaysForItsLengthUnlessItLoops) {
    const AudioClipHandle clip = Clip(0.5);
    EXPECT_DOUBLE_EQ(audio.ClipSeconds(clip), 0.5);
    const auto once = audio.CreatePlayer(), looping = audio.CreatePlayer();
    for (auto p : {once, looping})
        audio.SetClip(p, clip);
    audio.SetLoop(looping, true);
    audio.Play(once);
    audio.Play(looping);
    audio.Advance(0.4);
    EXPECT_TRUE(audio.IsPlaying(once));
    // Now 0.6 s have passed, beyond the clip's 0.5 s; the looping player carries on.
    audio.Advance(0.2);
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(looping));
    audio.SetLoop(once, true);
    EXPECT_FALSE(audio.IsPlaying(once)) << "looping starts with the next Play";
    audio.Stop(looping);
    EXPECT_FALSE(audio.IsPlaying(looping));
}

TEST_F(HeadlessAudioTest, PauseHoldsPlaybackTime) {
    const auto p = audio.CreatePlayer();
    audio.SetClip(p, Clip(1.0));
    audio.Play(p);
    audio.Advance(0.5);
    audio.SetPaused(true);
    audio.Advance(10);
    audio.SetPaused(false);
    // Played time is 0.5 + 0.4 = 0.9 s of 1 s, as the ten paused seconds do not count. The next
    // 0.2 s go past the end.
    audio.Advance(0.4);
    EXPECT_TRUE(audio.IsPlaying(p));
    audio.Advance(0.2);
    EXPECT_FALSE(audio.IsPlaying(p));
}

TEST_F(HeadlessAudioTest, ClipsPlayersAndOneShotsKeepTheirBooks) {
    const AudioClipHandle clip = Clip(1.0);
    const auto p = audio.CreatePlayer();
    audio.SetClip(p, clip);
    audio.SetVolume(p, 1.5f);
    // Volumes above 1 are cut to 1.
    EXPECT_FLOAT_EQ(audio.Volume(p), 1.0f);
    audio.FadeVolume(p, 0.25f, 2.0);
    // The headless fade goes straight to its target, without any Advance.
    EXPECT_FLOAT_EQ(audio.Volume(p), 0.25f);
    audio.Play(p);
    audio.SetClip(p, clip);
    EXPECT_TRUE(audio.IsPlaying(p)) << "the same clip again does not stop it";
    audio.PlayOneShot(clip, 0.5f);
    audio.PlayOneShot(AudioClipHandle{999}, 1.0f);
    // The unknown handle 999 leaves no entry.
    ASSERT_EQ(audio.OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(audio.OneShots()[0].volume, 0.5f);

    // Destroying a clip also stops the player that uses it and empties that player's clip.
    audio.DestroyClip(clip);
    EXPECT_FALSE(audio.IsPlaying(p));
    EXPECT_FALSE(audio.Clip(p));
    audio.Play(p);  // no clip: nothing happens
    EXPECT_FALSE(audio.IsPlaying(p));
    audio.DestroyPlayer(p);
    audio.Play(p);
    EXPECT_FLOAT_EQ(audio.Volume(p), 0.0f);

    engine::ScopedLogCapture log;
    const std::vector<float> odd(3);
    // Three samples cannot be split into pairs. The next two calls try a rate of 0 and six
    // channels; each refusal logs one line.
    EXPECT_FALSE(audio.CreateClip(odd, 44100, 2)) << "half a stereo frame";
    EXPECT_FALSE(audio.CreateClip(odd, 0, 1));
    EXPECT_FALSE(audio.CreateClip(odd, 44100, 6));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(HeadlessAudioTest, SoundFilesGetTheirLengthFromTheWaveHeader) {
    // The process id keeps test runs at the same time out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("mahjong-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Writes the low byte first, as WAVE files need: 16000 is 0x3E80 and becomes 80 3E 00 00.
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    // 8 kHz mono 16-bit (16000 bytes a second), 4000 bytes of data: a quarter second.
    std::string wav = "RIFF" + le32(36 + 4000) + "WAVE" + "fmt " + le32(16);
    // The explicit length of 4 is needed because the literal holds zero bytes, at which a plain
    // conversion to string would stop.
    wav += std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
           std::string("\x02\x00\x10\x00", 4);
    wav += "data" + le32(4000) + std::string(4000, '\0');
    std::ofstream(dir / "a.wav", std::ios::binary) << wav;
    // The header takes 44 bytes, so 2000 bytes of sound remain although it still announces 4000.
    // The length has to follow what is there: 2000 / 16000 = 0.125 s. The temporary stream closes
    // at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(dir / "cut.wav", std::ios::binary) << wav.substr(0, 44 + 2000);

    EXPECT_DOUBLE_EQ(audio.ClipSeconds(audio.LoadClip(dir / "a.wav")), 0.25);
    EXPECT_DOUBLE_EQ(audio.ClipSeconds(audio.LoadClip(dir / "cut.wav")), 0.125);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(audio.LoadClip(dir / "missing.ogg"));
    EXPECT_TRUE(log.Contains((dir / "missing.ogg").string()));
    fs::remove_all(dir);
}

}  // namespace
