/*
 * Turns a clip into a WAV image in memory and writes it to disk in one go. WriteWav takes its
 * bytes from EncodeWav, which lays down a 44-byte header and then the samples that ToPcm16 has
 * converted. The byte helpers append in order, so the call order is the file layout.
 */
#include "assets/sound/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace sound {
namespace {

// Low byte first, as WAV requires: 0x1234 goes out as 34 12. Bits above the low 16 are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const PcmClip& clip) {
    const auto channels = static_cast<std::uint32_t>(std::max(clip.channels, 1));
    const auto rate = static_cast<std::uint32_t>(std::max(clip.sampleRate, 1));
    const auto dataBytes = static_cast<std::uint32_t>(clip.Frames() * channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 44 header bytes less the 8 of tag and size, plus the
    // samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const std::int16_t v : ToPcm16(clip))
        PutU16(out, static_cast<std::uint16_t>(v));
    return out;
}

std::vector<std::int16_t> ToPcm16(const PcmClip& clip) {
    const std::size_t count = clip.Frames() * static_cast<std::size_t>(std::max(clip.channels, 0));
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Clamping comes first because 1.5 would scale to about 49150, beyond 16 bits. Full scale
        // is ±32767, so -32768 never occurs.
        const float x = std::clamp(clip.samples[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lrint(x * 32767.0f));
    }
    return out;
}

std::string WriteWav(const std::filesystem::path& file, const PcmClip& clip) {
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        return file.string() + ": cannot open for writing: " + std::strerror(errno);
    }
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late disk error still shows in the check below.
    stream.close();
    if (!stream) return file.string() + ": write failed: " + std::strerror(errno);
    return {};
}

}  // namespace sound
