#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/sound/PcmClip.h"

namespace sound {

// The instruments a score can play; each has its own voice, level, place in the stereo field
// and share of room and echo.
enum class Instrument : std::uint8_t {
    Zither,      // plucked strings
    ZitherBass,  // the low strings, longer and darker
    Bell,        // clangorous struck bell
    SoftBell,    // round, harmonic bell
    Flute,       // bamboo flute
    WoodHigh,    // small wood block
    WoodLow,     // larger wood block
    Drum,        // soft frame drum
    Shaker,      // seed shaker
    Pad,         // sustained warm chord
};

struct Note {
    double beat = 0.0;   // start, in beats from the start of the loop
    double beats = 1.0;  // how long it is held (struck and plucked sounds ring on regardless)
    int midi = 60;       // pitch; drums and blocks use it to tune their body
    Instrument instrument = Instrument::Zither;
    float velocity = 1.0f;
};

// A looping piece: tempo, length in bars and the notes. Everything in it is rendered once into
// a loop whose end runs into its start.
struct Score {
    double bpm = 90.0;
    int beatsPerBar = 4;
    int bars = 16;
    double reverbSeconds = 2.2;
    double echoBeats = 0.75;  // the flute and bells echo on the dotted eighth
    std::uint32_t seed = 1;
    // Each note's small human shifts and its noise come from where it sits within a span of
    // this many bars (0: the whole loop), so a passage written out twice plays the same
    // details twice.
    int detailBars = 0;
    std::vector<Note> notes;
    // Tokens of AddLine that were not understood (a composer's typo), with their line.
    std::vector<std::string> problems;

    double Beats() const { return static_cast<double>(bars) * beatsPerBar; }
    double SecondsPerBeat() const { return 60.0 / bpm; }

    void Add(const Note& note) { notes.push_back(note); }

    // Adds a line written one token per step of `stepBeats`, starting at `startBeat`:
    // a pitch ("C4", "F#5", "Bb3"), a chord ("D4+F#4+A4"), "-" holding the previous token one
    // more step, "." a rest. "|" may separate bars for the eye and takes no time.
    // Returns the beat after the line.
    double AddLine(Instrument instrument, double startBeat, double stepBeats, std::string_view text,
                   float velocity = 1.0f);
};

// A pitch name such as "C4", "F#5" or "Bb3" as a MIDI note number; -1 if it is not one.
int ParsePitch(std::string_view name);

// Renders the score as a 48 kHz stereo loop of exactly its length, starting 20 ms before the
// first beat. Notes still ringing at the end, and the room's answer, are folded onto the head,
// so the loop joins itself as if it had been playing forever. The result is scaled to
// `loudnessLufs`, its peak held under `peakCeilingDb`.
PcmClip RenderScore(const Score& score, double loudnessLufs, double peakCeilingDb);

}  // namespace sound
