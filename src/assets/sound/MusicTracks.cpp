/*
 * Composes each music track as a Score and renders it on request. MusicScore picks a builder,
 * which sets tempo, length and reverb and then layers parts: chord strings go through BrokenChords
 * and HeldChords, percussion through Rhythm, and melodies and bass through the score's own
 * AddLine. Every part is placed in beats from the start of the loop, with bars counted from 0. The
 * helpers here do not stop the build at a pitch or step they can't read: they note it in the
 * score's `problems` and leave that note out.
 */
#include "assets/sound/MusicTracks.h"

#include <string>
#include <string_view>
#include <vector>

#include "assets/sound/SoundEffects.h"

namespace sound {
namespace {

// The chord tones of a chord written "D3+A3+D4", lowest first as written.
std::vector<int> ChordTones(Score& score, std::string_view chord) {
    std::vector<int> tones;
    std::size_t from = 0;
    // "D3+A3" gives "D3" at 0 and "A3" at 3, then from becomes 6 and the loop ends. Because of the
    // <=, an empty chord or a trailing '+' still yields one last, empty name, which goes to
    // ParsePitch like the others.
    while (from <= chord.size()) {
        std::size_t plus = chord.find('+', from);
        if (plus == std::string_view::npos) plus = chord.size();
        const std::string_view name = chord.substr(from, plus - from);
        const int midi = ParsePitch(name);
        if (midi < 0) {
            // A rejected tone is dropped rather than held open, so the tones after it move down
            // one index and a figure over this chord picks different notes.
            score.problems.push_back("unknown pitch \"" + std::string(name) + "\" in chord \"" +
                                     std::string(chord) + "\"");
        } else {
            tones.push_back(midi);
        }
        from = plus + 1;
    }
    return tones;
}

// Breaks one chord per bar into a figure: `pattern` holds one chord-tone index per step
// ("0" the lowest tone) or "." for a rest.
void BrokenChords(Score& score, Instrument instrument, int firstBar,
                  const std::vector<std::string_view>& chords, std::string_view pattern,
                  double stepBeats, float velocity) {
    std::vector<std::string_view> steps;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        // Runs of spaces count as one separator, so no step is ever empty and reading its first
        // character below is valid.
        while (pos < pattern.size() && pattern[pos] == ' ')
            ++pos;
        if (pos >= pattern.size()) break;
        std::size_t end = pattern.find(' ', pos);
        if (end == std::string_view::npos) end = pattern.size();
        steps.push_back(pattern.substr(pos, end - pos));
        pos = end;
    }
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const std::vector<int> tones = ChordTones(score, chords[bar]);
        // Bar and step give the beat: with four beats to the bar, step 3 of bar 8 at 0.5 beats a
        // step starts at 8 * 4 + 1.5 = 33.5.
        const double barStart = (firstBar + static_cast<double>(bar)) * score.beatsPerBar;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            if (steps[s] == ".") continue;
            // A character below '0' turns into a huge unsigned index, so the range check rejects
            // it as well. Two-digit steps fail the size test, which limits a figure to the tones 0
            // to 9.
            const auto index = static_cast<std::size_t>(steps[s][0] - '0');
            if (steps[s].size() != 1 || index >= tones.size()) {
                // The check runs for every bar, since chords may differ in size: a step of 4 needs
                // a chord of five tones, and is reported once for each bar that has fewer.
                score.problems.push_back("bad chord step \"" + std::string(steps[s]) + "\"");
                continue;
            }
            score.Add({barStart + stepBeats * static_cast<double>(s), stepBeats, tones[index],
                       instrument, velocity});
        }
    }
}

// The top three tones of one chord per bar, held for the bar (the strings and bass already
// cover the low ones).
void HeldChords(Score& score, Instrument instrument, int firstBar,
                const std::vector<std::string_view>& chords, float velocity) {
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double start = (firstBar + static_cast<double>(bar)) * score.beatsPerBar;
        const std::vector<int> tones = ChordTones(score, chords[bar]);
        // Five tones start at index 2 and give the upper three; a chord of three or fewer is held
        // whole. "Top" means last as written, so chords must be listed from low to high.
        for (std::size_t k = tones.size() > 3 ? tones.size() - 3 : 0; k < tones.size(); ++k) {
            score.Add(
                {start, static_cast<double>(score.beatsPerBar), tones[k], instrument, velocity});
        }
    }
}

// A rhythm repeated every bar: "x" plays the pitch, "." rests; one character per step.
void Rhythm(Score& score, Instrument instrument, int firstBar, int bars, std::string_view pattern,
            double stepBeats, const char* pitch, float velocity) {
    // Parsed once before the loops, so a bad pitch is reported a single time and the whole part
    // stays silent.
    const int midi = ParsePitch(pitch);
    if (midi < 0) {
        score.problems.push_back("unknown pitch \"" + std::string(pitch) + "\" in a rhythm");
        return;
    }
    // The end is exclusive: firstBar 4 with 16 bars fills bars 4 to 19. Nothing here compares that
    // with score.bars, so the caller has to keep the part inside the loop.
    for (int bar = firstBar; bar < firstBar + bars; ++bar) {
        for (std::size_t s = 0; s < pattern.size(); ++s) {
            if (pattern[s] != 'x') continue;
            score.Add({bar * static_cast<double>(score.beatsPerBar) + stepBeats * s, stepBeats,
                       midi, instrument, velocity});
        }
    }
}

double BarBeat(const Score& score, int bar) {
    return bar * static_cast<double>(score.beatsPerBar);
}

// Menu: unhurried, in D major pentatonic. Strings alone, then the flute sings over them, then
// bells answer; the last bar leads back into the first.
Score MenuScore() {
    Score s;
    s.bpm = 76.0;
    s.bars = 16;
    s.reverbSeconds = 2.6;
    s.seed = 1001;
    // One chord per bar, 16 to match s.bars. Each needs five tones, because the zither figures
    // reach index 4.
    const std::vector<std::string_view> chords = {
        "D3+A3+D4+F#4+A4",  "B2+F#3+B3+D4+F#4", "E3+B3+E4+A4+B4",  "A2+E3+A3+B3+E4",
        "D3+A3+D4+F#4+A4",  "B2+F#3+B3+D4+F#4", "E3+B3+E4+A4+B4",  "A2+E3+A3+B3+E4",
        "B2+F#3+B3+D4+F#4", "A2+E3+A3+B3+E4",   "D3+A3+D4+F#4+A4", "E3+B3+E4+A4+B4",
        "D3+A3+D4+F#4+A4",  "B2+F#3+B3+D4+F#4", "E3+B3+E4+A4+B4",  "A2+E3+A3+B3+E4"};
    // The three slices start at bars 0, 8 and 12, and the zither calls below must use the same
    // numbers to stay on the right chords.
    const std::vector<std::string_view> first(chords.begin(), chords.begin() + 8);
    const std::vector<std::string_view> middle(chords.begin() + 8, chords.begin() + 12);
    const std::vector<std::string_view> last(chords.begin() + 12, chords.end());
    BrokenChords(s, Instrument::Zither, 0, first, "0 1 2 3 4 3 2 1", 0.5, 0.5f);
    BrokenChords(s, Instrument::Zither, 8, middle, "0 2 4 2 3 1 4 2", 0.5, 0.5f);
    BrokenChords(s, Instrument::Zither, 12, last, "0 1 2 3 4 3 2 1", 0.5, 0.45f);
    // One note per 4 beats, written out by hand an octave below each chord's lowest tone. A change
    // to the chords has to be repeated here.
    s.AddLine(Instrument::ZitherBass, 0.0, 4.0,
              "D2 B1 E2 A1 | D2 B1 E2 A1 | B1 A1 D2 E2 | D2 B1 E2 A1", 0.7f);
    // Skipping four chords and starting at bar 4 keeps the pad in step with the zither.
    const std::vector<std::string_view> pads(chords.begin() + 4, chords.end());
    HeldChords(s, Instrument::Pad, 4, pads, 0.5f);
    // Eight groups of eight half-beat steps cover bars 4 to 11, and the soft bells take over at
    // bar 12.
    s.AddLine(
        Instrument::Flute, BarBeat(s, 4), 0.5,
        "F#5 - - - E5 - D5 - | B4 - - - D5 - E5 - | F#5 - A5 - B5 - - A5 | E5 - - - - - . . | "
        "F#5 - - E5 D5 - B4 - | A4 - B4 - D5 - E5 - | F#5 - A5 - F#5 - E5 D5 | E5 - - - - - - .",
        0.8f);
    s.AddLine(Instrument::SoftBell, BarBeat(s, 12), 1.0,
              "A5 F#5 E5 D5 | B4 D5 E5 - | F#5 A5 B5 A5 | E5 - - -", 0.6f);
    // Steps of 8 beats are two bars each: the notes fall on bars 0, 2, 12 and 14, and the four
    // rests leave bars 4 to 11 to the flute.
    s.AddLine(Instrument::Bell, 0.0, 8.0, "A5 B5 . . . . F#6 E6", 0.35f);
    return s;
}

// First game track: G major pentatonic, a little livelier, with wood blocks keeping time.
Score Game1Score() {
    Score s;
    s.bpm = 96.0;
    s.bars = 20;
    s.reverbSeconds = 2.0;
    s.seed = 2002;
    const std::vector<std::string_view> cycle = {"G2+D3+G3+B3+D4", "E2+B2+E3+G3+B3",
                                                 "A2+E3+G3+A3+E4", "D3+A3+D4+E4+A4"};
    const std::vector<std::string_view> bridge = {"E2+B2+E3+G3+B3", "G2+D3+G3+B3+D4",
                                                  "A2+E3+G3+A3+E4", "D3+A3+D4+E4+A4"};
    std::vector<std::string_view> chords;
    // Five parts of four chords fill the 20 bars. The bridge takes bars 8 to 11 and differs from
    // the cycle only in swapping its first two chords.
    for (int k = 0; k < 5; ++k) {
        const auto& part = k == 2 ? bridge : cycle;
        chords.insert(chords.end(), part.begin(), part.end());
    }
    BrokenChords(s, Instrument::Zither, 0, chords, "0 2 4 2 3 2 4 1", 0.5, 0.5f);
    std::string bass;
    for (std::string_view chord : chords)
        bass += std::string(chord.substr(0, 2)) + " ";
    s.AddLine(Instrument::ZitherBass, 0.0, 4.0, bass, 0.65f);
    // The high block falls on beats 0, 1.5 and 3 of the bar and the low one on beat 2, so the two
    // never strike together.
    Rhythm(s, Instrument::WoodHigh, 0, 20, "x..x..x.", 0.5, "A5", 0.5f);
    Rhythm(s, Instrument::WoodLow, 0, 20, "....x...", 0.5, "E5", 0.45f);
    Rhythm(s, Instrument::Drum, 0, 20, "x....x..", 0.5, "A2", 0.6f);
    Rhythm(s, Instrument::Shaker, 4, 16, ".x.x.x.x", 0.5, "A5", 0.5f);
    const std::string_view melody =
        "D5 - G5 - A5 - B5 - | A5 - G5 - E5 - - - | E5 - G5 - A5 - D6 - | B5 - - - A5 - - - | "
        "D5 - G5 - A5 - B5 - | D6 - B5 - A5 - G5 - | E5 - G5 - A5 - B5 A5 | A5 - - - - - . .";
    // The melody lasts eight bars, 4 to 11, so its second half plays over the bridge. The bell
    // follows in bars 12 to 15 and the flute returns for 16 to 19.
    s.AddLine(Instrument::Flute, BarBeat(s, 4), 0.5, melody, 0.8f);
    s.AddLine(Instrument::Bell, BarBeat(s, 12), 1.0,
              "B5 D6 E6 D6 | B5 A5 G5 - | A5 B5 D6 B5 | A5 - - -", 0.6f);
    s.AddLine(Instrument::Flute, BarBeat(s, 16), 0.5,
              "G5 - - A5 B5 - D6 - | E6 - D6 - B5 - - - | A5 - B5 - G5 - E5 - | D5 - - - - - . .",
              0.8f);
    return s;
}

// Second game track: A minor pentatonic, darker and rounder: soft bells, pad and drum.
Score Game2Score() {
    Score s;
    s.bpm = 84.0;
    s.bars = 16;
    s.reverbSeconds = 2.4;
    s.seed = 3003;
    const std::vector<std::string_view> chords = {
        "A2+E3+A3+C4+E4", "G2+D3+G3+A3+D4", "C3+G3+C4+D4+E4", "E2+D3+G3+A3+E4",
        "A2+E3+A3+C4+E4", "G2+D3+G3+A3+D4", "C3+G3+C4+D4+E4", "E2+D3+G3+A3+E4",
        "C3+G3+C4+D4+E4", "D3+A3+D4+E4+A4", "A2+E3+A3+C4+E4", "E2+D3+G3+A3+E4",
        "A2+E3+A3+C4+E4", "G2+D3+G3+A3+D4", "C3+G3+C4+D4+E4", "E2+D3+G3+A3+E4"};
    // The two figures meet on steps 0, 2 and 6; the bell alone plays 3 and 5, the zither alone 4.
    // Both leave 1 and 7 empty.
    BrokenChords(s, Instrument::SoftBell, 0, chords, "2 . 3 4 . 3 2 .", 0.5, 0.35f);
    BrokenChords(s, Instrument::Zither, 0, chords, "0 . 1 . 2 . 1 .", 0.5, 0.45f);
    HeldChords(s, Instrument::Pad, 0, chords, 0.55f);
    std::string bass;
    for (std::string_view chord : chords)
        bass += std::string(chord.substr(0, 2)) + " ";
    s.AddLine(Instrument::ZitherBass, 0.0, 4.0, bass, 0.7f);
    Rhythm(s, Instrument::Drum, 0, 16, "x...x...", 0.5, "G2", 0.55f);
    Rhythm(s, Instrument::WoodLow, 0, 16, "...x...x", 0.5, "D5", 0.35f);
    s.AddLine(
        Instrument::Flute, BarBeat(s, 4), 0.5,
        "E5 - - - D5 C5 A4 - | G4 - A4 - C5 - D5 - | E5 - G5 - E5 - D5 C5 | D5 - - - - - . . | "
        "C5 - D5 - E5 - G5 - | A5 - - G5 E5 - D5 - | E5 - D5 - C5 - A4 - | G4 - A4 - - - . .",
        0.8f);
    s.AddLine(Instrument::Bell, BarBeat(s, 12), 1.0,
              "A5 G5 E5 D5 | C5 D5 E5 - | G5 E5 D5 C5 | A4 - - -", 0.55f);
    return s;
}

// Level complete: C major pentatonic, bright and moving, bells first, then the flute.
Score ResultScore() {
    Score s;
    s.bpm = 104.0;
    s.bars = 16;
    s.reverbSeconds = 2.0;
    s.seed = 4004;
    const std::vector<std::string_view> cycle = {"C3+G3+C4+E4+G4", "A2+E3+A3+C4+E4",
                                                 "D3+A3+C4+D4+A4", "G2+D3+G3+A3+D4"};
    std::vector<std::string_view> chords;
    // Four rounds of the four-chord cycle make the 16 bars.
    for (int k = 0; k < 4; ++k)
        chords.insert(chords.end(), cycle.begin(), cycle.end());
    BrokenChords(s, Instrument::Zither, 0, chords, "0 2 3 4 3 2 4 2", 0.5, 0.55f);
    std::string bass;
    for (std::string_view chord : chords)
        bass += std::string(chord.substr(0, 2)) + " ";
    s.AddLine(Instrument::ZitherBass, 0.0, 4.0, bass, 0.65f);
    Rhythm(s, Instrument::WoodHigh, 0, 16, "x.x..x.x", 0.5, "C6", 0.45f);
    Rhythm(s, Instrument::Drum, 0, 16, "x...x...", 0.5, "C3", 0.55f);
    Rhythm(s, Instrument::Shaker, 0, 16, ".x.x.x.x", 0.5, "A5", 0.5f);
    // Eight bars of one-beat steps, ending just where the flute enters at bar 8.
    s.AddLine(Instrument::Bell, 0.0, 1.0,
              "E5 G5 A5 G5 | E5 - C5 D5 | E5 G5 A5 C6 | D6 - - - | "
              "C6 A5 G5 E5 | G5 - E5 D5 | C5 D5 E5 G5 | D5 - - -",
              0.6f);
    s.AddLine(
        Instrument::Flute, BarBeat(s, 8), 0.5,
        "G5 - - A5 G5 - E5 - | C6 - - - A5 - G5 - | A5 - - G5 E5 - D5 - | D5 - E5 - G5 - - - | "
        "G5 - - A5 C6 - D6 - | E6 - D6 - C6 - A5 - | A5 - C6 - A5 - G5 E5 | D5 - - - - - . .",
        0.8f);
    return s;
}

}  // namespace

Score MusicScore(MusicTrack track) {
    switch (track) {
        case MusicTrack::Menu:
            return MenuScore();
        case MusicTrack::Game1:
            return Game1Score();
        case MusicTrack::Game2:
            return Game2Score();
        case MusicTrack::Result:
            return ResultScore();
    }
    // Reached only for a value outside the enumerators; it gives a default Score with no notes
    // added here. Without a default case, compilers can warn when a new track is not handled
    // above.
    return {};
}

PcmClip RenderMusicTrack(MusicTrack track) {
    // The score is built afresh on each call, so calls share no score.
    return RenderScore(MusicScore(track), kMusicLoudnessLufs, kPeakCeilingDb);
}

}  // namespace sound
