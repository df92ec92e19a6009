/*
 * Stores 16-bit samples in a checksummed cache file and plays them back from that file or from
 * memory. Write puts the header and samples in a temporary file, then renames it into place. Open
 * reads the whole file once to verify it, then hands a descriptor to a FilePcmStream, which
 * fetches pieces on demand. Write and Open must agree on the header's field order and sizes and on
 * the checksum's seed.
 */
#include "base/PcmStream.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

constexpr char kMagic[8] = {'M', 'J', 'P', 'C', 'M', '1', '6', 'A'};
// 32 bytes: magic, rate, channels, frames, checksum. The samples start right after it.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8;
static_assert(std::endian::native == std::endian::little, "PCM files are written as in memory");

// Over the samples' bytes, in order; a damaged or cut file changes it.
std::uint64_t SampleChecksum(std::uint64_t h, const std::uint8_t* data, std::size_t size) {
    // The running value goes in and comes out, so summing block by block gives the same result as
    // one pass: Write sums all samples at once, Open in pieces of 65536 bytes.
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}
constexpr std::uint64_t kChecksumSeed = 0xcbf29ce484222325ull;

// Reads with pread, which keeps no file position, so several readers need no lock.
class FilePcmStream final : public PcmStream {
  public:
    FilePcmStream(int fd, int rate, int channels, std::size_t frames)
        : fd_(fd), rate_(rate), channels_(channels), frames_(frames) {}
    // The stream owns the descriptor; copying is deleted so that it is closed once.
    ~FilePcmStream() override { ::close(fd_); }
    FilePcmStream(const FilePcmStream&) = delete;
    FilePcmStream& operator=(const FilePcmStream&) = delete;

    int SampleRate() const override { return rate_; }
    int Channels() const override { return channels_; }
    std::size_t Frames() const override { return frames_; }
    std::size_t Read(std::size_t first, std::span<std::int16_t> out) override {
        const auto channels = static_cast<std::size_t>(channels_);
        if (first >= frames_) return 0;
        // Only whole frames count: room for 5 stereo samples asks for 2 frames, and near the end
        // the frames left set the limit.
        const std::size_t frames = std::min(out.size() / channels, frames_ - first);
        const std::size_t bytes = frames * channels * sizeof(std::int16_t);
        // In stereo, frame 100 starts at byte 32 + 100 * 2 * 2 = 432.
        const auto offset = static_cast<off_t>(kHeaderBytes + first * channels * 2);
        std::size_t got = 0;
        auto* to = reinterpret_cast<std::uint8_t*>(out.data());
        // pread may return less than asked for, so it is repeated from where it stopped; the end
        // of the file or an error ends the loop.
        while (got < bytes) {
            const ssize_t n = ::pread(fd_, to + got, bytes - got, offset + static_cast<off_t>(got));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // Rounds down, so a frame read only in part is not reported.
        return got / (channels * sizeof(std::int16_t));
    }

  private:
    int fd_;
    int rate_;
    int channels_;
    std::size_t frames_;
};

}  // namespace

// At least one channel, because Frames and Read divide by the count.
MemoryPcmStream::MemoryPcmStream(std::vector<std::int16_t> samples, int sampleRate, int channels)
    : samples_(std::move(samples)), rate_(sampleRate), channels_(std::max(1, channels)) {}

std::size_t MemoryPcmStream::Frames() const {
    return samples_.size() / static_cast<std::size_t>(channels_);
}

std::size_t MemoryPcmStream::Read(std::size_t first, std::span<std::int16_t> out) {
    const auto channels = static_cast<std::size_t>(channels_);
    if (first >= Frames()) return 0;
    const std::size_t frames = std::min(out.size() / channels, Frames() - first);
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(first * channels), frames * channels,
                out.begin());
    return frames;
}

std::string PcmFile::Write(const std::filesystem::path& file, std::span<const std::int16_t> samples,
                           int sampleRate, int channels) {
    std::error_code ec;
    // A failure here is not reported by itself: the fopen below then fails and its message is
    // returned.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A temporary name of this process, so two games starting at once never write one file.
    std::filesystem::path temp = file;
    temp += "." + std::to_string(::getpid()) + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (out == nullptr) return "Sound cache file " + temp.string() + " cannot be created";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
    const std::uint32_t rate = static_cast<std::uint32_t>(sampleRate);
    const std::uint32_t count = static_cast<std::uint32_t>(channels);
    // `samples` must hold whole frames: 5 stereo samples would be recorded as 2 frames, or 8
    // bytes, while 10 are written, and Open would refuse the file.
    const std::uint64_t frames =
        channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    const std::uint64_t sum = SampleChecksum(kChecksumSeed, bytes, samples.size_bytes());
    bool ok = std::fwrite(kMagic, 1, 8, out) == 8 && std::fwrite(&rate, 4, 1, out) == 1 &&
              std::fwrite(&count, 4, 1, out) == 1 && std::fwrite(&frames, 8, 1, out) == 1 &&
              std::fwrite(&sum, 8, 1, out) == 1 &&
              std::fwrite(bytes, 1, samples.size_bytes(), out) == samples.size_bytes();
    // fclose comes first in the expression so that it runs even after a failed write. It also
    // flushes buffered data, so a full disk may show only here.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        return "Sound cache file " + temp.string() + " could not be written";
    }
    // The temporary file lies in the target's folder because a rename cannot cross file systems.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "Sound cache file " + file.string() + " could not be replaced (" + ec.message() +
               ")";
    }
    return {};
}

std::unique_ptr<PcmStream> PcmFile::Open(const std::filesystem::path& file, std::string& problem) {
    problem.clear();
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return nullptr;  // not made yet
    // Closes `in`, so it may be used only before the fclose further down.
    auto damaged = [&](const char* why) -> std::unique_ptr<PcmStream> {
        problem = "Sound cache file " + file.string() + " is damaged (" + why +
                  "); rendering the sound again";
        std::fclose(in);
        return nullptr;
    };
    char magic[8];
    std::uint32_t rate = 0, channels = 0;
    std::uint64_t frames = 0, sum = 0;
    if (std::fread(magic, 1, 8, in) != 8 || std::memcmp(magic, kMagic, 8) != 0)
        return damaged("not a sound cache file");
    // The bounds keep later arithmetic in range: at most 2^34 frames of 2 channels make 2^36
    // bytes, which cannot overflow the size check, and the rate fits an int.
    if (std::fread(&rate, 4, 1, in) != 1 || std::fread(&channels, 4, 1, in) != 1 ||
        std::fread(&frames, 8, 1, in) != 1 || std::fread(&sum, 8, 1, in) != 1 || rate == 0 ||
        rate > 384000 || (channels != 1 && channels != 2) || frames > (1ull << 34))
        return damaged("bad header");
    // The whole file is read once, through a small buffer: the checksum covers every sample.
    std::uint64_t h = kChecksumSeed;
    std::uint64_t total = 0;
    std::uint8_t buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0; total += n)
        h = SampleChecksum(h, buffer, n);
    // Compared before the checksum, so that a file of the wrong length gets the more exact
    // message.
    if (total != frames * channels * 2) return damaged("samples cut short or too many");
    if (h != sum) return damaged("checksum does not match");
    // fclose closes the FILE's own descriptor, so the stream gets a duplicate. The two share a
    // file position, now at the end, which pread ignores.
    const int fd = ::dup(::fileno(in));
    std::fclose(in);
    if (fd < 0) {
        problem = "Sound cache file " + file.string() + " cannot be read";
        return nullptr;
    }
    return std::make_unique<FilePcmStream>(fd, static_cast<int>(rate), static_cast<int>(channels),
                                           static_cast<std::size_t>(frames));
}

}  // namespace engine
