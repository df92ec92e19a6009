/*
 * Checks the rendered game sounds from the outside: ids, names, lengths, loudness, resting ends,
 * loop seams and repeatability. The effects tests take their clips from one helper that renders
 * the effects in number order and the button sound last, paired with their keys, so a failure can
 * name the sound and a table row can be found by key. The music tests render a track and ask its
 * score for tempo and bars, which tells them where the bar lines fall in the samples. No rendered
 * clip is shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "assets/sound/ClipTools.h"
#include "assets/sound/Dsp.h"
#include "assets/sound/MusicTracks.h"
#include "assets/sound/SoundBank.h"
#include "audio/AM.h"

namespace {

using sound::ClipKind;
using sound::MusicTrack;
using sound::PcmClip;
using sound::SoundBank;
using sound::SoundId;

// The audio manager indexes its effect clips by these numbers.
constexpr std::array<const char*, sound::kSoundIdCount> kNamesInOrder = {"CLICK",
                                                                         "PLAY",
                                                                         "LOCKED",
                                                                         "LOCK_TILE",
                                                                         "UNLOCK_TILE",
                                                                         "TILE_SELECT",
                                                                         "TILE_SELECT_WRONG",
                                                                         "ROTATE",
                                                                         "ROTATE_BACK",
                                                                         "MATCHED",
                                                                         "LEVEL_START",
                                                                         "TOOL_UNDO",
                                                                         "TOOL_SHUFFLE",
                                                                         "TOOL_DRAGON",
                                                                         "TOOL_HINT",
                                                                         "TOOL_LUCK",
                                                                         "TOOL_SMOKE",
                                                                         "LOST_MEDAL",
                                                                         "MEDAL_GOLD",
                                                                         "MEDAL_SILVER",
                                                                         "MEDAL_BRONZE",
                                                                         "AWARD_COINS",
                                                                         "AWARD_COIN_PARTICLE",
                                                                         "AWARD_TOOL_1",
                                                                         "AWARD_TOOL_2",
                                                                         "AWARD_TOOL_3",
                                                                         "AWARD_TOOL_4",
                                                                         "AWARD_TOOL_5",
                                                                         "AWARD_TOOL_6"};

// How long each effect may last, by what it accompanies: taps that repeat quickly must be
// short, the count-up sound must cover the half-second count, fanfares may ring.
struct LengthCase {
    // Matched against NamedClip::key, so it must be spelled exactly like the effect's name.
    const char* key;
    // Both bounds are inclusive and in seconds.
    double minSeconds;
    double maxSeconds;
};

// Rows may stand in any order because they are looked up by key, but there must be one for each
// rendered effect and one for the button: 29 + 1 = 30. A new effect without a row fails the size
// check before its length is looked at.
constexpr LengthCase kLengths[] = {
    {"buttonSound", 0.03, 0.3},
    {"CLICK", 0.03, 0.3},
    {"TILE_SELECT", 0.05, 0.3},
    {"TILE_SELECT_WRONG", 0.1, 0.5},
    {"ROTATE", 0.15, 0.45},
    {"ROTATE_BACK", 0.15, 0.45},
    {"LOCK_TILE", 0.1, 0.5},
    {"LOCKED", 0.1, 0.5},
    {"UNLOCK_TILE", 0.3, 1.2},
    {"MATCHED", 0.3, 1.0},
    {"TOOL_UNDO", 0.3, 1.2},
    {"TOOL_SHUFFLE", 0.4, 1.2},
    {"TOOL_DRAGON", 0.5, 1.6},
    {"TOOL_HINT", 0.4, 1.6},
    {"TOOL_LUCK", 0.5, 1.8},
    {"TOOL_SMOKE", 0.5, 1.6},
    {"LOST_MEDAL", 0.5, 1.6},
    {"AWARD_COINS", 0.5, 1.2},
    {"AWARD_COIN_PARTICLE", 0.2, 1.0},
    {"AWARD_TOOL_1", 0.3, 1.2},
    {"AWARD_TOOL_2", 0.3, 1.2},
    {"AWARD_TOOL_3", 0.3, 1.2},
    {"AWARD_TOOL_4", 0.3, 1.2},
    {"AWARD_TOOL_5", 0.3, 1.2},
    {"AWARD_TOOL_6", 0.3, 1.2},
    {"PLAY", 0.6, 2.0},
    {"LEVEL_START", 0.8, 2.5},
    {"MEDAL_BRONZE", 0.8, 2.5},
    {"MEDAL_SILVER", 0.8, 2.5},
    {"MEDAL_GOLD", 0.8, 2.5},
};

// Keeps the key beside the samples so that a failing check can say which sound it was.
struct NamedClip {
    std::string key;
    PcmClip clip;
};

// The 29 effects and the button sound.
std::vector<NamedClip> RenderEffects() {
    std::vector<NamedClip> clips;
    // Pushing in number order makes the vector index equal to the effect's number. The determinism
    // test depends on this when it compares entry i with clip i of RenderAllEffects; the button
    // goes last so that it does not shift the others.
    for (int n = 0; n < sound::kSoundIdCount; ++n) {
        const auto id = static_cast<SoundId>(n);
        clips.push_back({std::string(sound::SoundIdName(id)), SoundBank::Render(id)});
    }
    clips.push_back({"buttonSound", SoundBank::RenderButton()});
    return clips;
}

// Goes from number to id to name and back again, so that a swapped, renamed or inserted effect
// shows up at its own position.
TEST(SoundSetTest, IdsCarryTheAudioManagersNumbersAndNames) {
    for (int n = 0; n < sound::kSoundIdCount; ++n) {
        SCOPED_TRACE(kNamesInOrder[static_cast<std::size_t>(n)]);
        const auto id = sound::SoundIdFromNumber(n);
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(static_cast<int>(*id), n);
        EXPECT_EQ(sound::SoundIdName(*id), kNamesInOrder[static_cast<std::size_t>(n)]);
        EXPECT_EQ(sound::SoundIdFromName(kNamesInOrder[static_cast<std::size_t>(n)]), id);
    }
    // Just outside either end of the range there is no id: -1 and the count itself, since the last
    // valid number is the count minus one.
    EXPECT_FALSE(sound::SoundIdFromNumber(-1).has_value());
    EXPECT_FALSE(sound::SoundIdFromNumber(sound::kSoundIdCount).has_value());
    // Names are case-sensitive: the right letters in lower case find nothing.
    EXPECT_FALSE(sound::SoundIdFromName("tile_select").has_value());
    EXPECT_EQ(sound::SoundIdName(static_cast<SoundId>(99)), "");

    // In the order of the MusicTrack numbers. The loop indexes this array up to kMusicTrackCount,
    // so a further track needs its name added here as well.
    const char* tracks[] = {"musicMenu", "music1", "music2", "musicResult"};
    for (int n = 0; n < sound::kMusicTrackCount; ++n) {
        EXPECT_EQ(sound::MusicTrackName(static_cast<MusicTrack>(n)), tracks[n]);
        EXPECT_EQ(sound::MusicTrackFromName(tracks[n]), static_cast<MusicTrack>(n));
    }
    EXPECT_FALSE(sound::MusicTrackFromName("music3").has_value());
}

// Walks the recipe table once, tallying by kind, then checks that lookup by key and lookup by id
// lead to the same samples.
TEST(SoundSetTest, RecipesNameEveryClipOnce) {
    std::set<std::string> keys;
    int effects = 0, buttons = 0, music = 0;
    for (const sound::SoundRecipe& r : SoundBank::Recipes()) {
        // insert reports false in second when the key was already there, which is how a duplicate
        // is caught.
        EXPECT_TRUE(keys.insert(std::string(r.key)).second) << "twice: " << r.key;
        EXPECT_FALSE(r.description.empty()) << r.key;
        // What r.number means depends on the kind: a SoundId for effects, a MusicTrack for music.
        // It is not checked for the button.
        switch (r.kind) {
            case ClipKind::Effect:
                EXPECT_EQ(sound::SoundIdName(static_cast<SoundId>(r.number)), r.key);
                ++effects;
                break;
            case ClipKind::Button:
                ++buttons;
                break;
            case ClipKind::Music:
                EXPECT_EQ(sound::MusicTrackName(static_cast<MusicTrack>(r.number)), r.key);
                ++music;
                break;
        }
    }
    // Unique keys together with exact totals mean that one sound listed twice cannot hide another
    // that was left out.
    EXPECT_EQ(effects, sound::kSoundIdCount);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(music, sound::kMusicTrackCount);
    EXPECT_TRUE(keys.count("buttonSound"));
    // An unknown key gives an empty optional, whereas a number past the last effect, tested below,
    // gives a clip without samples.
    EXPECT_FALSE(SoundBank::Render("NO_SUCH_SOUND").has_value());
    const auto byKey = SoundBank::Render("TILE_SELECT");
    ASSERT_TRUE(byKey.has_value());
    EXPECT_EQ(byKey->samples, SoundBank::Render(SoundId::TILE_SELECT).samples);
    EXPECT_EQ(SoundBank::RenderAllEffects().size(), static_cast<std::size_t>(sound::kSoundIdCount));
    EXPECT_TRUE(SoundBank::Render(static_cast<SoundId>(sound::kSoundIdCount)).samples.empty());
}

// The audio manager finds its clips in the clip library by id; the set must use the same ids.
TEST(SoundSetTest, ClipIdsAreTheOnesTheAudioManagerLooksUp) {
    // A default-constructed manager already holds the ids it looks up, so they can be read
    // straight from its fields.
    const AM manager;
    std::set<std::string> managerIds(manager.sounds.begin(), manager.sounds.end());
    // The button and the music have fields of their own outside the sounds array and must be added
    // by hand, or the sets could not be equal.
    managerIds.insert({manager.buttonSound, manager.musicMenu, manager.music1, manager.music2,
                       manager.musicResult});
    std::set<std::string> ids;
    for (const sound::SoundRecipe& r : SoundBank::Recipes()) {
        ids.insert(std::string(r.clipId));
        if (r.kind == ClipKind::Effect) {
            // The position matters too: set equality alone would still pass if two effects had
            // swapped their ids.
            EXPECT_EQ(manager.sounds[static_cast<std::size_t>(r.number)], r.clipId);
        }
    }
    // Equality works both ways: it catches an id the manager wants but the bank lacks, and one the
    // bank offers but the manager does not know.
    EXPECT_EQ(ids, managerIds);
    // Render takes a clip id as well as a key.
    const auto byId = SoundBank::Render("sounds/button");
    ASSERT_TRUE(byId.has_value());
    EXPECT_EQ(byId->samples, SoundBank::RenderButton().samples);
}

TEST(SoundSetTest, EffectsAreAudibleMonoClipsOfFittingLength) {
    const std::vector<NamedClip> clips = RenderEffects();
    // Must hold before the lookups: with equal counts and a row found for each distinct key, no
    // row is left over.
    ASSERT_EQ(clips.size(), std::size(kLengths));
    for (const NamedClip& c : clips) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.clip.sampleRate, 48000);
        EXPECT_EQ(c.clip.channels, 1);
        // Stays null when no row has this key; the ASSERT below then leaves the test before the
        // pointer is used.
        const LengthCase* range = nullptr;
        for (const LengthCase& l : kLengths) {
            if (c.key == l.key) range = &l;
        }
        ASSERT_NE(range, nullptr);
        EXPECT_GE(c.clip.Seconds(), range->minSeconds);
        EXPECT_LE(c.clip.Seconds(), range->maxSeconds);
        // Measured over the whole clip, ringing included, so the limit is far lower than that for
        // the loudest moment.
        EXPECT_GT(soundtest::RmsDb(c.clip.samples), -40.0);
        // No offset: it would waste headroom and thump when the sound starts and stops.
        double mean = 0.0;
        for (float x : c.clip.samples)
            mean += x;
        // The offset is judged relative to the clip's own level: with an RMS of 0.1 the mean must
        // stay below 0.005.
        mean /= static_cast<double>(c.clip.samples.size());
        EXPECT_LT(std::fabs(mean), 0.05 * sound::RmsOf(c.clip.samples)) << mean;
    }
}

// Peaks stay under -1 dBFS (they aim at -3), and every effect strikes the ear about equally:
// the loudest 100 ms of each within a few dB of the others.
TEST(SoundSetTest, EffectsNeverClipAndAreEvenlyLoud) {
    const std::vector<NamedClip> clips = RenderEffects();
    // Start values beyond the opposite ends of the expected range, so the first clip replaces
    // both: its loudness should lie between -15.5 and -11.5.
    double quietest = 0.0, loudest = -200.0;
    for (const NamedClip& c : clips) {
        SCOPED_TRACE(c.key);
        const float peak = sound::PeakOf(c.clip.samples);
        EXPECT_LE(peak, 1.0f);
        // -1 dB is an amplitude of about 0.891, so this is stricter than the check against 1.0
        // above it.
        EXPECT_LE(sound::AmplitudeToDb(peak), -1.0);
        const double loudness = sound::MomentaryLoudnessMax(c.clip);
        EXPECT_GE(loudness, -15.5);
        EXPECT_LE(loudness, -11.5);
        quietest = std::min(quietest, loudness);
        loudest = std::max(loudest, loudness);
    }
    // Narrower than the 4 dB window above: one effect at -15.5 and another at -11.5 pass singly
    // but fail together.
    EXPECT_LE(loudest - quietest, 3.5);
}

// A clip that starts or stops on a non-zero sample clicks.
TEST(SoundSetTest, EffectsStartAndEndAtRest) {
    for (const NamedClip& c : RenderEffects()) {
        SCOPED_TRACE(c.key);
        const std::vector<float>& x = c.clip.samples;
        // 480 samples are 10 ms at 48 kHz. The guard also keeps x.size() - 240 below from wrapping
        // round, as the size is unsigned.
        ASSERT_GT(x.size(), 480u);
        const float peak = sound::PeakOf(x);
        // A thousandth of the peak is 60 dB below it, which counts as rest even for clips that do
        // not end on an exact zero.
        EXPECT_LE(std::fabs(x.front()), 1e-3f * peak);
        EXPECT_LE(std::fabs(x.back()), 1e-3f * peak);
        // The last 5 ms fall smoothly: no step larger than a small share of the peak.
        float step = 0.0f;
        // 240 samples at 48 kHz. Starting with the step into the first of them is why x[n - 1]
        // must exist.
        for (std::size_t n = x.size() - 240; n < x.size(); ++n) {
            step = std::max(step, std::fabs(x[n] - x[n - 1]));
        }
        EXPECT_LE(step, 0.05f * peak);
    }
}

// The music loops: the jump from the last sample to the first is like any step between
// neighbours, and the change of level and brightness across the seam, a downbeat, is like the
// change across the other bar lines of the track.
TEST(SoundSetTest, MusicTracksLoopWithoutASeam) {
    for (int t = 0; t < sound::kMusicTrackCount; ++t) {
        const auto track = static_cast<MusicTrack>(t);
        SCOPED_TRACE(std::string(sound::MusicTrackName(track)));
        const PcmClip clip = SoundBank::RenderMusic(track);
        const sound::Score score = sound::MusicScore(track);
        EXPECT_EQ(clip.sampleRate, 48000);
        ASSERT_EQ(clip.channels, 2);
        EXPECT_GE(clip.Seconds(), 30.0);
        EXPECT_LE(clip.Seconds(), 90.0);
        // The clip must be as long as the written bars, with no ringing tail appended, or the beat
        // would stumble at each repeat. The tolerance is about 5 frames at 48 kHz, enough for
        // rounding to whole frames.
        EXPECT_NEAR(clip.Seconds(), score.Beats() * score.SecondsPerBeat(), 1e-4);
        const float peak = sound::PeakOf(clip.samples);
        EXPECT_LE(sound::AmplitudeToDb(peak), -1.0);
        EXPECT_NEAR(sound::IntegratedLoudness(clip), -20.0, 3.0);

        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(channel == 0 ? "left" : "right");
            // Left and right are judged separately, since a jump in one could be masked by the
            // other in interleaved data.
            const std::vector<float> x = soundtest::Channel(clip, channel);
            const std::size_t n = x.size();
            std::vector<double> steps;
            steps.reserve(n);
            for (std::size_t i = 1; i < n; ++i)
                steps.push_back(std::fabs(x[i] - x[i - 1]));
            // The track supplies its own yardstick: the jump across the seam may not exceed the
            // step size that 99 % of neighbouring samples stay within.
            EXPECT_LE(std::fabs(x.front() - x.back()), soundtest::Percentile(steps, 0.99));

            // 20 ms on either side of a point, wrapping round the loop.
            const std::size_t w = 960;
            auto change = [&](std::size_t at) {
                std::vector<float> before(w), after(w);
                for (std::size_t k = 0; k < w; ++k) {
                    // Adding n before subtracting w keeps the unsigned index from going below
                    // zero. For at = 0 this reads x[n - 960] to x[n - 1], the end of the loop,
                    // while after reads its beginning.
                    before[k] = x[(at + n - w + k) % n];
                    after[k] = x[(at + k) % n];
                }
                const double level = std::fabs(soundtest::RmsDb(before) - soundtest::RmsDb(after));
                // The slope weighs high frequencies more, so a cymbal-like or dull edge shows here
                // even if the overall level stays the same.
                const double bright = std::fabs(soundtest::RmsDb(soundtest::Slope(before)) -
                                                soundtest::RmsDb(soundtest::Slope(after)));
                return std::pair{level, bright};
            };
            double barLevel = 0.0, barBright = 0.0;
            const double barSeconds = score.beatsPerBar * score.SecondsPerBeat();
            for (int bar = 1; bar < score.bars; ++bar) {
                const auto [level, bright] = change(sound::SecondsToFrames(bar * barSeconds));
                barLevel = std::max(barLevel, level);
                barBright = std::max(barBright, bright);
            }
            const auto [seamLevel, seamBright] = change(0);
            // The last bar may be a quieter cadence than the others: a little allowance.
            EXPECT_LE(seamLevel, barLevel + 3.0);
            EXPECT_LE(seamBright, barBright + 3.0);
        }
    }
}

// Same call, same bytes — also when effects and music are rendered on two threads at once, as
// the game does when it renders music in the background, and when the effects are shared out
// among worker threads.
TEST(SoundSetTest, RenderingIsDeterministicOnAnyThread) {
    // Rendered one after the other on this thread, as the reference for the concurrent runs below.
    const std::vector<NamedClip> first = RenderEffects();
    const PcmClip music = SoundBank::RenderMusic(MusicTrack::Result);

    // launch::async forces a real thread; the default policy might defer the work until get().
    // Both tasks are started before either result is awaited, so that they can overlap.
    auto effects = std::async(std::launch::async, RenderEffects);
    auto track =
        std::async(std::launch::async, [] { return SoundBank::RenderMusic(MusicTrack::Result); });
    const std::vector<NamedClip> second = effects.get();
    const PcmClip again = track.get();

    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].key);
        const auto& a = first[i].clip.samples;
        const auto& b = second[i].clip.samples;
        ASSERT_EQ(a.size(), b.size());
        // Compares bytes rather than values, so that even 0.0 against -0.0 counts as a difference.
        // The size check before it keeps memcmp within both buffers.
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    }
    const std::vector<PcmClip> shared = SoundBank::RenderAllEffects(4);
    ASSERT_EQ(shared.size(), static_cast<std::size_t>(sound::kSoundIdCount));
    for (std::size_t i = 0; i < shared.size(); ++i) {
        // The shared result has no button clip, so the loop runs over shared; first holds the
        // button after the effects and the indices agree.
        EXPECT_EQ(shared[i].samples, first[i].clip.samples) << first[i].key;
    }

    ASSERT_EQ(music.samples.size(), again.samples.size());
    EXPECT_EQ(std::memcmp(music.samples.data(), again.samples.data(),
                          music.samples.size() * sizeof(float)),
              0);
}

}  // namespace
