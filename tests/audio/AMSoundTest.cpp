/*
 * Checks the one-shot sounds of the audio manager: which clip each id plays and at what volume,
 * how the sound setting silences them, and what happens with missing clips or ids out of range.
 * The tests call PlaySound and PlayButtonSound and then look at the list of shots the headless
 * device has recorded. Log captures count the reports, so both silence and repeated messages can
 * be checked.
 */
#include <string>
#include <variant>

#include "AudioTestSupport.h"
#include "base/PlatformLog.h"

namespace {

using audiotest::AudioFixture;

class AMSoundTest : public AudioFixture {};

TEST_F(AMSoundTest, EverySoundIdPlaysItsOwnClipOnceAtTheGivenVolume) {
    ASSERT_NE(am, nullptr);
    for (int k = 0; k < kSoundCount; ++k) {
        const S sound = static_cast<S>(k);
        // The volume differs for each id, from 0.25 for id 0 to 0.95 for id 28, so a volume
        // carried over from another sound would be noticed.
        am->PlaySound(sound, 0.25f + 0.025f * static_cast<float>(k));
        // The count must grow by exactly one per call. The check is fatal because back() below
        // needs a shot to look at.
        ASSERT_EQ(device.OneShots().size(), static_cast<std::size_t>(k + 1)) << SoundName(sound);
        const auto& shot = device.OneShots().back();
        EXPECT_EQ(shot.clip, ClipOf(am->sounds[static_cast<std::size_t>(k)])) << SoundName(sound);
        EXPECT_FLOAT_EQ(shot.volume, 0.25f + 0.025f * static_cast<float>(k));
    }
    // Ids keep their numbers: a few spot checks against the clip names they index.
    EXPECT_EQ(am->sounds[static_cast<std::size_t>(S::TILE_SELECT)], "sounds/tile_select");
    EXPECT_EQ(am->sounds[static_cast<std::size_t>(S::AWARD_COIN_PARTICLE)],
              "sounds/award_coin_particle");
    EXPECT_EQ(am->sounds[static_cast<std::size_t>(S::AWARD_TOOL_6)], "sounds/award_tool_6");
    // Pins the number itself: inserting or removing an id before this one would shift it and the
    // indexes into sounds.
    EXPECT_EQ(static_cast<int>(S::AWARD_TOOL_6), 28);
}

TEST_F(AMSoundTest, ButtonSoundUsesItsOwnClip) {
    am->PlayButtonSound();
    ASSERT_EQ(device.OneShots().size(), 1u);
    EXPECT_EQ(device.OneShots()[0].clip, ClipOf(am->buttonSound));
    EXPECT_FLOAT_EQ(device.OneShots()[0].volume, 1.0f);
}

TEST_F(AMSoundTest, SoundsSwitchedOffPlayNothingAndTheSwitchIsStored) {
    am->ToggleSound();
    EXPECT_FALSE(x->sounds);
    EXPECT_FALSE(am->soundSource->enabled());
    const auto flushed = store.Flushed().find("sounds");
    // Ends the test when nothing was flushed, since the end iterator must not be dereferenced on
    // the next line.
    ASSERT_NE(flushed, store.Flushed().end());
    EXPECT_EQ(std::get<std::int32_t>(flushed->second), 0);

    am->PlaySound(S::MATCHED, 1);
    am->PlayButtonSound();
    EXPECT_TRUE(device.OneShots().empty());

    am->ToggleSound();
    am->PlaySound(S::MATCHED, 1);
    EXPECT_EQ(device.OneShots().size(), 1u);
}

TEST_F(AMSoundTest, TheSwitchIsObeyedEvenWhenThePlayerWasLeftOn) {
    // X says off but InitAudio has not run yet: nothing plays all the same.
    x->sounds = false;
    // The player is still enabled, so the silence below has to come from the manager checking the
    // setting and not from a disabled player.
    EXPECT_TRUE(am->soundSource->enabled());
    am->PlaySound(S::PLAY, 1);
    am->PlayButtonSound();
    EXPECT_TRUE(device.OneShots().empty());
}

TEST_F(AMSoundTest, MissingClipsPlayNothingAndAreLoggedOncePerClip) {
    library.Remove(am->sounds[static_cast<std::size_t>(S::MATCHED)]);
    library.Remove(am->buttonSound);
    engine::ScopedLogCapture log;
    am->PlaySound(S::MATCHED, 1);
    am->PlaySound(S::MATCHED, 1);
    am->PlayButtonSound();
    am->PlayButtonSound();
    // A clip that is present still plays after the failed calls, so the one recorded shot must be
    // this one.
    am->PlaySound(S::TILE_SELECT, 1);
    ASSERT_EQ(device.OneShots().size(), 1u);
    EXPECT_EQ(device.OneShots()[0].clip,
              ClipOf(am->sounds[static_cast<std::size_t>(S::TILE_SELECT)]));
    // Four failed calls give two lines, one per missing clip.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("\"sounds/matched\" is missing"));
    EXPECT_TRUE(log.Contains("\"sounds/button\" is missing"));
}

TEST_F(AMSoundTest, AnIdOutsideTheEnumerationPlaysNothing) {
    engine::ScopedLogCapture log;
    // Tries both ends of the range: the first number past the last id, and one below zero. Each is
    // logged.
    am->PlaySound(static_cast<S>(kSoundCount), 1);
    am->PlaySound(static_cast<S>(-1), 1);
    EXPECT_TRUE(device.OneShots().empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A run that loaded no clips (--no-audio) has nothing to play and no gap to report.
TEST_F(AMSoundTest, WithoutClipsNothingPlaysNothingBreaksAndNothingIsReported) {
    const engine::AudioClipLibrary empty;
    // A null library and an empty one must behave alike. The cast gives both list entries the same
    // pointer type, which the braced list needs.
    for (const engine::AudioClipLibrary* none :
         {static_cast<const engine::AudioClipLibrary*>(nullptr), &empty}) {
        SCOPED_TRACE(none == nullptr ? "no library" : "an empty library");
        am->clips = none;
        // Created anew in each pass, so a report is counted for the library being tried.
        engine::ScopedLogCapture log;
        am->PlaySound(S::PLAY, 1);
        am->PlayButtonSound();
        am->PlayMenuMusic(0);
        Frames(3);
        am->PlayGameMusic(0.1f);
        // 0.2 s outlasts the 0.1 s fade and its tail, so FADING must be clear even though no track
        // was found.
        Frames(4);
        EXPECT_TRUE(device.OneShots().empty());
        EXPECT_FALSE(Playing(am->musicSource1));
        EXPECT_FALSE(Playing(am->musicSource2));
        EXPECT_FALSE(am->FADING);
        // front() is evaluated only when the check fails, which means there is a line to show.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
}

}  // namespace
