#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/sound/ClipTools.h"
#include "assets/sound/MusicTracks.h"
#include "assets/sound/Score.h"

namespace {

using sound::Instrument;
using sound::Note;
using sound::Score;

TEST(ScoreTest, PitchNames) {
    struct Case {
        const char* name;
        int midi;
    };
    const Case cases[] = {{"A4", 69},  {"C4", 60},  {"F#5", 78}, {"Bb3", 58}, {"C0", 12},
                          {"B8", 119}, {"Cb4", 59}, {"H4", -1},  {"C", -1},   {"c4", -1},
                          {"C#", -1},  {"C10", -1}, {"C4+", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(sound::ParsePitch(c.name), c.midi) << c.name;
}

TEST(ScoreTest, LinesHoldRestChordAndReportTypos) {
    Score s;
    const double end = s.AddLine(Instrument::Flute, 4.0, 0.5, "C5 - . D5+F5 - - | G5 X9 .", 0.7f);
    EXPECT_DOUBLE_EQ(end, 4.0 + 0.5 * 9);  // "|" takes no time
    ASSERT_EQ(s.notes.size(), 4u);
    auto expect = [](const Note& n, double beat, double beats, int midi) {
        EXPECT_DOUBLE_EQ(n.beat, beat);
        EXPECT_DOUBLE_EQ(n.beats, beats);
        EXPECT_EQ(n.midi, midi);
        EXPECT_EQ(n.instrument, Instrument::Flute);
        EXPECT_FLOAT_EQ(n.velocity, 0.7f);
    };
    expect(s.notes[0], 4.0, 1.0, 72);  // held one step
    expect(s.notes[1], 5.5, 1.5, 74);  // the chord's notes are held together
    expect(s.notes[2], 5.5, 1.5, 77);
    expect(s.notes[3], 7.0, 0.5, 79);
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_NE(s.problems[0].find("X9"), std::string::npos);

    // A hold after a rest holds nothing.
    Score r;
    r.AddLine(Instrument::Bell, 0.0, 1.0, ". - C5");
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_DOUBLE_EQ(r.notes[0].beat, 2.0);
}

// The four scores are written by hand: every token must have been understood, every note must
// start inside the loop and lie in its instrument's range.
TEST(ScoreTest, TheFourTracksAreWellFormed) {
    for (int t = 0; t < sound::kMusicTrackCount; ++t) {
        const auto track = static_cast<sound::MusicTrack>(t);
        SCOPED_TRACE(std::string(sound::MusicTrackName(track)));
        const Score s = sound::MusicScore(track);
        EXPECT_TRUE(s.problems.empty()) << (s.problems.empty() ? "" : s.problems.front());
        const double seconds = s.Beats() * s.SecondsPerBeat();
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
        EXPECT_GT(s.notes.size(), 100u);
        for (const Note& n : s.notes) {
            EXPECT_GE(n.beat, 0.0);
            EXPECT_LT(n.beat, s.Beats());
            EXPECT_GT(n.beats, 0.0);
            if (n.instrument == Instrument::Flute) {
                EXPECT_GE(n.midi, 60);  // a bamboo flute's compass, about C4 to C7
                EXPECT_LE(n.midi, 96);
            } else {
                EXPECT_GE(n.midi, 28);
                EXPECT_LE(n.midi, 100);
            }
        }
    }
}

TEST(ScoreTest, AScoreWithoutTempoOrBarsRendersNothing) {
    Score s;
    s.AddLine(Instrument::Zither, 0.0, 1.0, "C4 D4");
    for (auto change : {+[](Score& x) { x.bpm = 0.0; }, +[](Score& x) { x.bars = 0; },
                        +[](Score& x) { x.beatsPerBar = 0; }}) {
        Score broken = s;
        change(broken);
        const sound::PcmClip clip = sound::RenderScore(broken, -20.0, -3.0);
        EXPECT_TRUE(clip.samples.empty());
        EXPECT_EQ(clip.channels, 2);
    }
}

// The rendered loop must be what the piece sounds like the second time round when it plays
// on and on: written out twice and rendered, its second half is the loop itself. Notes ring
// and the room echoes across the seam both ways; a note played early on the first beat sounds
// at the end of the loop before.
TEST(ScoreTest, TheLoopIsThePieceInItsSecondTimeRound) {
    Score once;
    once.bpm = 120.0;
    once.bars = 8;
    once.seed = 77;
    once.detailBars = 8;
    once.AddLine(Instrument::Zither, 0.0, 0.5, "C4 E4 G4 C5 E5 G5 E5 C5 | A3 C4 E4 A4 C5 E5 C5 A4",
                 0.6f);
    once.AddLine(Instrument::ZitherBass, 0.0, 4.0, "C2 A1 C2 A1 C2 A1 C2 A1");
    once.AddLine(Instrument::Bell, 0.0, 4.0, "E6 . G6 . . . . C7", 0.5f);
    once.AddLine(Instrument::SoftBell, 1.0, 8.0, "G5 A5 C6 E6");
    once.AddLine(Instrument::Flute, 24.0, 1.0, "E5 - G5 - A5 - C6 - - -");  // held past the end
    once.AddLine(Instrument::Pad, 28.0, 4.0, "C4+E4+G4");
    once.AddLine(Instrument::Drum, 0.0, 1.0, "C3 . C3 . C3 . C3 . C3 . C3 . C3 . C3 C3");
    once.AddLine(Instrument::WoodHigh, 0.0, 2.0, "A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5");
    once.AddLine(Instrument::WoodLow, 31.5, 0.5, "E5");
    once.AddLine(Instrument::Shaker, 0.5, 1.0, "A5 A5 A5 A5 A5 A5 A5 A5");
    ASSERT_TRUE(once.problems.empty());

    Score twice = once;
    twice.bars = 2 * once.bars;
    for (Note n : once.notes) {
        n.beat += once.Beats();
        twice.notes.push_back(n);
    }

    const sound::PcmClip loop = sound::RenderScore(once, -20.0, -3.0);
    const sound::PcmClip both = sound::RenderScore(twice, -20.0, -3.0);
    ASSERT_EQ(both.samples.size(), 2 * loop.samples.size());
    const std::size_t half = loop.samples.size();
    float worst = 0.0f;
    for (std::size_t i = 0; i < half; ++i) {
        worst = std::max(worst, std::fabs(loop.samples[i] - both.samples[half + i]));
    }
    EXPECT_LT(worst, 1e-3f * sound::PeakOf(loop.samples));
    // And the head really carries the ringing of the loop's end: it is not silent before the
    // first notes speak.
    EXPECT_GT(sound::PeakOf(std::span<const float>(loop.samples.data(), 8)), 1e-4f);
}

}  // namespace
