#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/sound/PcmClip.h"

namespace sound {

// The clip's samples as 16-bit PCM (rounded, anything past ±1 held at ±1).
std::vector<std::int16_t> ToPcm16(const PcmClip& clip);

// A clip as the bytes of a 16-bit PCM WAV file (samples rounded, anything past ±1 held at ±1).
std::vector<std::uint8_t> EncodeWav(const PcmClip& clip);

// Writes the clip as a WAV file. Empty on success, otherwise a message that names the file and
// the problem.
std::string WriteWav(const std::filesystem::path& file, const PcmClip& clip);

}  // namespace sound
