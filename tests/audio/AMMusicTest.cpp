/*
 * Checks how the audio manager moves music between its two players: fading in, cross-fading,
 * fading out, holding back requests, and coping with switched-off music, a missing clip or its own
 * shutdown in mid-fade. The tests call the manager through am, change settings through x, let time
 * pass with Frames() and read the players' state back from the headless device. Time passes only
 * inside Frames(), so the expected volumes belong to exact frame counts. FADING stays set for 0.05
 * s after a fade has reached its final volume, and the counts include that tail.
 */
#include <set>
#include <string>
#include <variant>

#include "AudioTestSupport.h"
#include "base/PlatformLog.h"
#include "base/Random.h"
#include "engine/Easing.h"

namespace {

using audiotest::AudioFixture;
using audiotest::kFrame;

class AMMusicTest : public AudioFixture {
  protected:
    // Reads what has reached the flushed store, not the setting in memory. The result is -1 when
    // no value was flushed, which keeps that case apart from a stored 0 (off) or 1 (on).
    std::int32_t FlushedMusicFlag() const {
        const auto it = store.Flushed().find("music");
        return it == store.Flushed().end() ? -1 : std::get<std::int32_t>(it->second);
    }
};

TEST_F(AMMusicTest, FirstTrackStartsOnTheFirstPlayerLoopingAtFullVolume) {
    am->PlayMenuMusic(0.2f);
    EXPECT_TRUE(am->FADING);
    EXPECT_EQ(Clip(am->musicSource1), ClipOf(am->musicMenu));
    EXPECT_TRUE(Playing(am->musicSource1));
    EXPECT_TRUE(Looping(am->musicSource1));
    EXPECT_FLOAT_EQ(Volume(am->musicSource1), 0.0f);
    // Five 50 ms frames make 0.25 s: the 0.2 s fade and its 0.05 s tail.
    Frames(5);
    EXPECT_FALSE(am->FADING);
    EXPECT_TRUE(am->firstMusicSourcePlaying);
    EXPECT_FLOAT_EQ(Volume(am->musicSource1), 1.0f);
    EXPECT_TRUE(Playing(am->musicSource1));
}

TEST_F(AMMusicTest, CrossFadeVolumesFollowInOutCubicAndTheOldPlayerStopsAfterTheTail) {
    StartMenuMusic();
    // Both pointers are taken before the change because InUse() and Idle() follow
    // firstMusicSourcePlaying, which has switched sides by the end of the fade.
    engine::AudioSource* oldPlayer = InUse();
    engine::AudioSource* newPlayer = Idle();
    am->PlayResultMusic(0.2f);
    EXPECT_EQ(Clip(newPlayer), ClipOf(am->musicResult));
    EXPECT_FALSE(Looping(newPlayer));  // the result music plays once
    for (int k = 1; k <= 4; ++k) {
        Frames(1);
        // k * 0.05 / 0.2 gives 0.25, 0.5, 0.75 and 1, which the curve turns into 0.0625, 0.5,
        // 0.9375 and 1. The two volumes add up to 1 at each step. After the fourth frame the old
        // player is silent but still playing, as its stop waits for the tail.
        const float progress = engine::Evaluate(engine::Ease::InOutCubic, k * kFrame / 0.2f);
        EXPECT_NEAR(Volume(newPlayer), progress, 1e-4f) << "after " << k << " frames";
        EXPECT_NEAR(Volume(oldPlayer), 1 - progress, 1e-4f) << "after " << k << " frames";
        EXPECT_TRUE(Playing(oldPlayer)) << "after " << k << " frames";
        EXPECT_TRUE(am->FADING);
    }
    Frames(1);  // 0.25 s: the fade time plus its 0.05 s tail
    EXPECT_FALSE(Playing(oldPlayer));
    EXPECT_FALSE(Clip(oldPlayer));
    EXPECT_FALSE(am->FADING);
    EXPECT_EQ(InUse(), newPlayer);
    EXPECT_TRUE(Playing(newPlayer));
}

TEST_F(AMMusicTest, CrossFadeOfZeroSecondsIsAtFullVolumeAtOnceAndStopsTheOldPlayer50msLater) {
    StartMenuMusic();
    engine::AudioSource* oldPlayer = InUse();
    engine::AudioSource* newPlayer = Idle();
    // With 50 ms frames the tail would be over in a single step. At 60 frames per second it takes
    // three, so the state in between can be seen: 0.033 s after two frames, 0.05 s after three.
    const float frame = 1.0f / 60.0f;
    am->PlayResultMusic(0);
    Frames(1, frame);
    EXPECT_FLOAT_EQ(Volume(newPlayer), 1.0f);
    EXPECT_FLOAT_EQ(Volume(oldPlayer), 0.0f);
    Frames(1, frame);
    EXPECT_TRUE(am->FADING);
    EXPECT_TRUE(Clip(oldPlayer));
    Frames(1, frame);  // 0.05 s
    EXPECT_FALSE(am->FADING);
    EXPECT_FALSE(Playing(oldPlayer));
    EXPECT_FALSE(Clip(oldPlayer));
}

TEST_F(AMMusicTest, MusicSwitchedOffStartsNoTrack) {
    x->music = false;
    // Carries the changed setting over to the players, since writing x->music alone does not reach
    // them.
    am->InitAudio();
    am->PlayMenuMusic(0.2f);
    am->PlayGameMusic(0.5f);
    am->PlayResultMusic(0.5f);
    EXPECT_FALSE(am->FADING);
    // 0.6 s is longer than the longest requested fade with its tail (0.55 s), so a track that
    // started late would show up here.
    Frames(12);
    for (const engine::AudioSource* p : {am->musicSource1, am->musicSource2}) {
        EXPECT_FALSE(Clip(p));
        EXPECT_FALSE(Playing(p));
    }
}

TEST_F(AMMusicTest, InitAudioSwitchesThePlayersAfterTheSettings) {
    StartMenuMusic();
    // The settings are written directly instead of through the toggles, so the changes seen on the
    // players come from InitAudio alone.
    x->music = false;
    am->InitAudio();
    EXPECT_FALSE(am->musicSource1->enabled());
    EXPECT_FALSE(am->musicSource2->enabled());
    EXPECT_TRUE(am->soundSource->enabled());
    EXPECT_FALSE(Playing(am->musicSource1));
    x->music = true;
    x->sounds = false;
    am->InitAudio();
    EXPECT_TRUE(am->musicSource1->enabled());
    EXPECT_FALSE(am->soundSource->enabled());
}

// A track change asked for while a fade runs waits for it; the latest request wins. Entering a
// level while the menu music still fades in thus still gets the game music.
TEST_F(AMMusicTest, ARequestDuringAFadeRunsWhenTheFadeEndsAndTheLatestWins) {
    am->PlayMenuMusic(0.2f);
    Frames(2);
    // Asked for 0.1 s into the menu fade, and replaced by the result music before it could start.
    am->PlayGameMusic(0.5f);
    am->PlayResultMusic(0.3f);
    Frames(2);  // 0.2 s: the menu fade goes on undisturbed
    EXPECT_FLOAT_EQ(Volume(am->musicSource1), 1.0f);
    EXPECT_EQ(Clip(am->musicSource1), ClipOf(am->musicMenu));
    // Waiting requests leave the second player untouched, without even a clip, until the running
    // fade has ended.
    EXPECT_FALSE(Clip(am->musicSource2));
    Frames(1);  // 0.25 s: the menu fade ends and the waiting request starts
    // The waiting fade starts in the same frame in which the old one ends, so FADING is still set
    // here although the menu fade is over.
    EXPECT_TRUE(am->FADING);
    EXPECT_EQ(Clip(am->musicSource2), ClipOf(am->musicResult));
    EXPECT_TRUE(Playing(am->musicSource2));
    Frames(7);  // 0.3 s fade and its tail
    EXPECT_FALSE(am->FADING);
    EXPECT_FLOAT_EQ(Volume(am->musicSource2), 1.0f);
    EXPECT_FALSE(Playing(am->musicSource1));
    EXPECT_FALSE(Clip(am->musicSource1));
}

TEST_F(AMMusicTest, FadeOutStopsThePlayerInUseAndTheNextTrackStartsOnIt) {
    StartMenuMusic();
    engine::AudioSource* player = InUse();
    am->StopMusic();
    EXPECT_TRUE(am->FADING);
    Frames(1);  // the 0.05 s fade
    EXPECT_FLOAT_EQ(Volume(player), 0.0f);
    // The clip stays on the silent player for one more frame; stopping it and taking the clip away
    // come together at 0.1 s.
    EXPECT_TRUE(Clip(player));
    Frames(1);  // 0.1 s
    EXPECT_FALSE(am->FADING);
    EXPECT_FALSE(Playing(player));
    EXPECT_FALSE(Clip(player));
    am->PlayMenuMusic(0);
    EXPECT_TRUE(Playing(player));
    Frames(1);
    EXPECT_FLOAT_EQ(Volume(player), 1.0f);
    // A fade-out does not swap the players. With nothing left to cross-fade from, the next track
    // reuses the same one.
    EXPECT_EQ(InUse(), player);
}

TEST_F(AMMusicTest, MusicOffAndLaterOnAgainRestartsTheMenuMusicOnTheStoppedPlayer) {
    StartMenuMusic();
    engine::AudioSource* player = InUse();
    am->ToggleMusic();
    EXPECT_FALSE(x->music);
    EXPECT_EQ(FlushedMusicFlag(), 0);
    EXPECT_FALSE(Playing(player));  // the player is switched off at once
    // 0.15 s covers the whole 0.1 s fade-out, which runs to its end and clears FADING even though
    // the player is already switched off.
    Frames(3);
    EXPECT_FALSE(am->FADING);
    EXPECT_FALSE(Clip(player));

    am->ToggleMusic();
    EXPECT_EQ(FlushedMusicFlag(), 1);
    am->PlayMenuMusic(0);
    Frames(1);
    EXPECT_EQ(Clip(player), ClipOf(am->musicMenu));
    EXPECT_TRUE(Playing(player));
    EXPECT_FLOAT_EQ(Volume(player), 1.0f);
}

// Switching music on again while the fade-out still runs must not leave it silent.
TEST_F(AMMusicTest, MusicOnAgainDuringTheFadeOutStillStartsTheTrack) {
    StartMenuMusic();
    engine::AudioSource* player = InUse();
    am->ToggleMusic();
    Frames(1);
    am->ToggleMusic();
    am->PlayMenuMusic(0);
    // The fade-out is only half done at 0.05 s, so the new request has to wait and neither player
    // sounds yet.
    EXPECT_FALSE(Playing(am->musicSource1));
    EXPECT_FALSE(Playing(am->musicSource2));
    Frames(1);  // the fade-out ends at 0.1 s and the waiting request starts
    EXPECT_EQ(Clip(player), ClipOf(am->musicMenu));
    EXPECT_TRUE(Playing(player));
    // A fade of zero seconds reaches full volume in the frame that starts it; the two frames below
    // only let its tail run out.
    EXPECT_FLOAT_EQ(Volume(player), 1.0f);
    Frames(2);
    EXPECT_FALSE(am->FADING);
    EXPECT_TRUE(Playing(player));
}

TEST_F(AMMusicTest, MusicOffDuringACrossFadeEndsSilentAndOnAgainPlays) {
    StartMenuMusic();
    am->PlayResultMusic(0.2f);
    Frames(1);
    am->ToggleMusic();  // waits for the cross-fade, then fades out
    // 0.5 s is enough for the remaining 0.2 s of the cross-fade and its tail, followed by the 0.1
    // s fade-out.
    Frames(10);
    EXPECT_FALSE(am->FADING);
    EXPECT_FALSE(Playing(am->musicSource1));
    EXPECT_FALSE(Playing(am->musicSource2));
    am->ToggleMusic();
    am->PlayMenuMusic(0);
    Frames(2);
    EXPECT_TRUE(Playing(InUse()));
    EXPECT_EQ(Clip(InUse()), ClipOf(am->musicMenu));
    EXPECT_FLOAT_EQ(Volume(InUse()), 1.0f);
}

TEST_F(AMMusicTest, GameMusicIsChosenByTheSeededRandomSource) {
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        engine::Random::Seed(seed);
        const std::string expected = engine::Random::Value() > 0.5f ? am->music1 : am->music2;
        // Seeding again with the same number makes the manager draw the value that was just used
        // to work out the expected track. This holds only while that draw is the first one
        // PlayGameMusic takes from the generator.
        engine::Random::Seed(seed);
        am->PlayGameMusic(0);
        Frames(2);
        // Stops the test if a fade is still running, because the next seed's request would then
        // wait instead of starting at once.
        ASSERT_FALSE(am->FADING);
        EXPECT_EQ(Clip(InUse()), ClipOf(expected)) << "seed " << seed;
        EXPECT_TRUE(Looping(InUse()));
        seen.insert(expected);
    }
    // Both tracks must have come up among the 16 seeds; otherwise the loop would have tested only
    // one side of the choice.
    EXPECT_EQ(seen.size(), 2u);
}

// Routines stop with their object; a fade cut off that way must not keep FADING set (every
// later track change would be lost) or leave the new track half faded.
TEST_F(AMMusicTest, SwitchingTheManagerOffMidFadeFinishesTheFade) {
    StartMenuMusic();
    engine::AudioSource* oldPlayer = InUse();
    engine::AudioSource* newPlayer = Idle();
    am->PlayResultMusic(0.4f);
    Frames(2);
    // Only 0.1 s of the 0.4 s fade has passed, so the final volume and the emptied old player must
    // come from the switch-off itself.
    am->gameObject()->SetActive(false);
    EXPECT_FALSE(am->FADING);
    EXPECT_FLOAT_EQ(Volume(newPlayer), 1.0f);
    EXPECT_FALSE(Clip(oldPlayer));
    am->gameObject()->SetActive(true);
    Frames(1);
    am->PlayMenuMusic(0);
    Frames(2);
    EXPECT_FALSE(am->FADING);
    // The result music held the other player, so the menu music crosses back to the first one.
    EXPECT_EQ(InUse(), oldPlayer);
    EXPECT_TRUE(Playing(oldPlayer));
    EXPECT_FLOAT_EQ(Volume(oldPlayer), 1.0f);
}

TEST_F(AMMusicTest, TheGameMayEndInTheMiddleOfAFade) {
    StartMenuMusic();
    am->PlayResultMusic(1);
    am->PlayGameMusic(1);
    Frames(3);
    // Destroys the world while one fade runs and another request waits. am and x dangle from here
    // on, so only the static pointers are checked.
    world.reset();
    EXPECT_EQ(AM::i, nullptr);
    EXPECT_EQ(X::i, nullptr);
}

TEST_F(AMMusicTest, MissingTrackIsLoggedOnceAndTheOldTrackStillFadesOut) {
    StartMenuMusic();
    engine::AudioSource* oldPlayer = InUse();
    library.Remove(am->musicResult);
    engine::ScopedLogCapture log;
    am->PlayResultMusic(0.1f);
    // 0.2 s covers the 0.1 s fade and its tail, so the second request below starts afresh instead
    // of waiting.
    Frames(4);
    am->PlayResultMusic(0.1f);
    Frames(4);
    EXPECT_FALSE(am->FADING);
    EXPECT_FALSE(Playing(am->musicSource1));
    EXPECT_FALSE(Playing(am->musicSource2));
    EXPECT_FALSE(Clip(oldPlayer));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"music/result\""));
}

TEST_F(AMMusicTest, OneManagerLivesAcrossSceneLoadsAndLaterCopiesGo) {
    StartMenuMusic();
    // A non-null marker that must never be dereferenced. It shows that the scene callback ran and
    // AddTo returned null: without the callback the marker would still be there and the check
    // below would fail.
    AM* copy = reinterpret_cast<AM*>(1);
    world->scenes().RegisterScene(
        1, [&](engine::World& w) { copy = AM::AddTo(*w.CreateGameObject("AM"), device, library); });
    world->scenes().LoadScene(1);
    Frames(1);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(AM::i, am);
    EXPECT_EQ(world->FindObjectsOfType<AM>(true).size(), 1u);
    EXPECT_TRUE(Playing(InUse()));
    am->PlaySound(S::PLAY, 1);
    EXPECT_EQ(device.OneShots().size(), 1u);
}

}  // namespace
