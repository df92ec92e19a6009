#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// 16-bit interleaved PCM read a piece at a time while it plays, so a long clip (a music track)
// needs no more memory than the mixer's buffer. Read is called on the mixer's thread, and for
// one stream by several players at once.
class PcmStream {
  public:
    virtual ~PcmStream() = default;
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
    virtual std::size_t Frames() const = 0;
    // Copies the frames from `first` on into `out` (whole frames, as many as fit) and returns
    // how many it copied: fewer at the end, and none past it or when the source fails.
    virtual std::size_t Read(std::size_t first, std::span<std::int16_t> out) = 0;

    double Seconds() const {
        return SampleRate() > 0 ? static_cast<double>(Frames()) / SampleRate() : 0.0;
    }
};

// Samples held in memory (what a stream falls back to when its file cannot be written).
class MemoryPcmStream final : public PcmStream {
  public:
    MemoryPcmStream(std::vector<std::int16_t> samples, int sampleRate, int channels);
    int SampleRate() const override { return rate_; }
    int Channels() const override { return channels_; }
    std::size_t Frames() const override;
    std::size_t Read(std::size_t first, std::span<std::int16_t> out) override;

  private:
    std::vector<std::int16_t> samples_;
    int rate_;
    int channels_;
};

// A PCM file of our own: a header (rate, channels, frames, checksum of the samples), then the
// samples, little-endian. Written through a temporary file and a rename, so a reader never
// sees half a file.
class PcmFile {
  public:
    // Empty on success, else a line naming the file and the problem.
    static std::string Write(const std::filesystem::path& file,
                             std::span<const std::int16_t> samples, int sampleRate, int channels);
    // The file as a stream, after its header and checksum are checked; nothing, with a line
    // naming the file and the problem in `problem`, when it is missing (no line then), cut
    // short or damaged.
    static std::unique_ptr<PcmStream> Open(const std::filesystem::path& file, std::string& problem);
};

}  // namespace engine
