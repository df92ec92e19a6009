/*
 * Keeps drawn atlases on disk, one file for each group, scale and key, and checks them thoroughly
 * before giving them back. Write lays out magic, header, entry table, pixels and a closing
 * checksum in memory, then puts the file in place by renaming a temporary one. Read maps the file,
 * verifies the checksum and takes the fields in the same order, so the two must change together. A
 * file that fails a check is reported and treated as a miss, which makes the caller draw again. An
 * empty folder turns both directions off.
 */
#include "assets/art/ArtCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/PlatformLog.h"

namespace art {

namespace {

constexpr char kMagic[8] = {'M', 'J', 'A', 'T', 'L', 'A', 'S', '1'};
// Limits for sizes read from a file. Four bytes per pixel at the largest side make at most 1 GiB,
// and both sides fit an int.
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint32_t kMaxEntries = 4096;

// Fixed to three decimals, so 1.25 is always "1.250". FileFor and the clean-up in Write both rely
// on this same text.
std::string ScaleText(double scale) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << scale;
    return s.str();
}

// Padded to 16 digits, so 255 becomes 00000000000000ff and every key has the same length in a file
// name.
std::string Hex64(std::uint64_t v) {
    std::ostringstream s;
    s << std::hex << std::setw(16) << std::setfill('0') << v;
    return s.str();
}

// Appends values as they lie in memory, in the machine's byte order and with no padding between
// fields. Reader takes them back the same way, so the widths here must match the types passed to
// Get.
class Writer {
  public:
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void I32(std::int32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void U64(std::uint64_t v) { Raw(&v, 8); }
    void F64(double v) { Raw(&v, 8); }
    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    std::vector<std::uint8_t> bytes;
};

// Walks over bytes it does not own, so the mapping must outlive it.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool Raw(void* out, std::size_t n) {
        // Compares against what is left instead of moving the pointer first, which could pass the
        // end. On failure neither the output nor the position changes.
        if (static_cast<std::size_t>(end_ - p_) < n) return false;
        std::memcpy(out, p_, n);
        p_ += n;
        return true;
    }
    // T must be a plain type that can be filled by copying bytes.
    template <typename T>
    bool Get(T& v) {
        return Raw(&v, sizeof(T));
    }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    const std::uint8_t* Here() const { return p_; }

  private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

std::string DamagedLine(const std::filesystem::path& file, const std::string& why) {
    return "Art cache file " + file.string() + " is damaged (" + why +
           "); drawing the pictures again";
}

}  // namespace

// A whole file mapped read-only (an empty file maps to nothing and is still ok). Cache files
// are replaced by renaming, never rewritten in place, so a mapping never changes under us.
class MappedFile {
  public:
    explicit MappedFile(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // Every failure in here leaves ok_ false and data_ null, which is all the caller and the
        // destructor need to look at.
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            // mmap refuses a length of zero, so an empty file is handled apart.
            if (st.st_size == 0) {
                ok_ = true;
            } else {
                // The mapping stays valid after the descriptor is closed below.
                void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                                 MAP_PRIVATE, fd, 0);
                if (p != MAP_FAILED) {
                    data_ = static_cast<const std::uint8_t*>(p);
                    size_ = static_cast<std::size_t>(st.st_size);
                    ok_ = true;
                }
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    }
    // A copy would unmap the same memory a second time.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return ok_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
};

// Works on eight bytes at a time because it runs over whole atlases, then takes the rest singly:
// 20 bytes are two words and four bytes. The size is mixed into the start value. Any change here
// makes existing files fail their check.
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 0x243F6A8885A308D3ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        // Copied with memcpy because the data need not be aligned for a 64-bit read.
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        // A multiplication carries changes only upwards; the shift brings the high bits back down.
        h ^= h >> 31;
    }
    for (; i < size; ++i)
        h = (h ^ data[i]) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

// The seed is the running hash, so hashing "a" and then "b" with that result equals hashing "ab".
// Empty input returns the seed unchanged.
std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed) {
    return Fnv1a(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), seed);
}

ArtCache::ArtCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

// A relative XDG_CACHE_HOME is ignored and HOME is used instead. With neither usable the path is
// empty, which switches the cache off.
std::filesystem::path ArtCache::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "mahjong";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".cache" / "mahjong";
    }
    return {};
}

std::filesystem::path ArtCache::FileFor(std::string_view group, double scale,
                                        std::uint64_t key) const {
    return folder_ / (std::string(group) + "@" + ScaleText(scale) + "-" + Hex64(key) + ".atlas");
}

std::optional<Atlas> ArtCache::Read(std::string_view group, double scale, std::uint64_t key) const {
    std::string problem;
    std::optional<Atlas> atlas = Read(group, scale, key, problem);
    if (!problem.empty()) engine::PlatformLog::Write(problem);
    return atlas;
}

// Sets the problem text only for a file that exists but fails a check, and logs nothing itself, so
// that worker threads can leave the logging to their caller.
std::optional<Atlas> ArtCache::Read(std::string_view group, double scale, std::uint64_t key,
                                    std::string& problem) const {
    const auto Damaged = [&problem](const std::filesystem::path& f, const std::string& why) {
        problem = DamagedLine(f, why);
    };
    if (folder_.empty()) return std::nullopt;
    const std::filesystem::path file = FileFor(group, scale, key);
    std::error_code ec;
    // A missing file is an ordinary miss and leaves the problem text alone.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // Mapped rather than read: the pixels are copied once, straight from the page cache, into
    // the atlas (tens of megabytes at 4K).
    const MappedFile bytes(file);
    if (!bytes.ok()) {
        Damaged(file, "cannot be read");
        return std::nullopt;
    }
    // Magic and checksum alone take 16 bytes. The size arithmetic below would wrap around on
    // anything under 8.
    if (bytes.size() < sizeof(kMagic) + 8) {
        Damaged(file, "too short");
        return std::nullopt;
    }
    // The checksum covers everything before it, pixels included.
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
    if (Checksum(bytes.data(), bytes.size() - 8) != stored) {
        Damaged(file, "checksum mismatch");
        return std::nullopt;
    }
    // Leaves the checksum out, so that after the entry table exactly the pixels remain.
    Reader r(bytes.data(), bytes.size() - 8);
    char magic[8];
    std::uint64_t fileKey = 0;
    double fileScale = 0;
    std::uint32_t nameLength = 0, width = 0, height = 0, count = 0;
    if (!r.Raw(magic, 8) || std::memcmp(magic, kMagic, 8) != 0) {
        Damaged(file, "not an atlas file");
        return std::nullopt;
    }
    // The name length is limited before it is used to size a string.
    if (!r.Get(fileKey) || !r.Get(fileScale) || !r.Get(nameLength) || nameLength > 256) {
        Damaged(file, "bad header");
        return std::nullopt;
    }
    Atlas atlas;
    atlas.group.resize(nameLength);
    // The file name already carries group and key; comparing the header as well catches a file
    // that was renamed or copied.
    if (!r.Raw(atlas.group.data(), nameLength) || fileKey != key || atlas.group != group) {
        Damaged(file, "header names another group or key");
        return std::nullopt;
    }
    atlas.scale = fileScale;
    if (!r.Get(width) || !r.Get(height) || !r.Get(count) || width == 0 || height == 0 ||
        width > kMaxSide || height > kMaxSide || count > kMaxEntries) {
        Damaged(file, "bad sizes");
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        AtlasEntry e;
        // Number, then x, y, width and height, then the left, top, right and bottom borders, in
        // the order Write stores them.
        std::int32_t v[9];
        if (!r.Raw(v, sizeof(v)) || !r.Get(e.designWidth) || !r.Get(e.designHeight)) {
            Damaged(file, "entry table cut short");
            return std::nullopt;
        }
        e.number = v[0];
        e.rect = {v[1], v[2], v[3], v[4]};
        e.borders = {v[5], v[6], v[7], v[8]};
        // Negative values are refused before the unsigned comparison. In an atlas 1024 wide, x
        // 1000 with width 30 ends at 1030 and is refused.
        if (e.rect.x < 0 || e.rect.y < 0 || e.rect.width < 0 || e.rect.height < 0 ||
            static_cast<std::uint32_t>(e.rect.x + e.rect.width) > width ||
            static_cast<std::uint32_t>(e.rect.y + e.rect.height) > height) {
            Damaged(file, "entry outside the atlas");
            return std::nullopt;
        }
        atlas.entries.push_back(e);
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * height * 4;
    // Must match exactly: surplus bytes are refused as well as missing ones.
    if (r.Left() != pixels) {
        Damaged(file, "pixel data has the wrong size");
        return std::nullopt;
    }
    atlas.image.width = static_cast<int>(width);
    atlas.image.height = static_cast<int>(height);
    // Copied out because the mapping ends when this function returns.
    atlas.image.rgba.assign(r.Here(), r.Here() + pixels);
    return atlas;
}

// Returns true once the file is in place under its final name; failures are logged, except for an
// empty folder, which returns false quietly.
bool ArtCache::Write(const Atlas& atlas, std::uint64_t key) const {
    if (folder_.empty()) return false;
    std::error_code ec;
    // An error here is not checked, as opening the temporary file then fails and is reported
    // below.
    std::filesystem::create_directories(folder_, ec);
    Writer w;
    w.Raw(kMagic, 8);
    w.U64(key);
    w.F64(atlas.scale);
    w.U32(static_cast<std::uint32_t>(atlas.group.size()));
    w.Raw(atlas.group.data(), atlas.group.size());
    w.U32(static_cast<std::uint32_t>(atlas.image.width));
    w.U32(static_cast<std::uint32_t>(atlas.image.height));
    w.U32(static_cast<std::uint32_t>(atlas.entries.size()));
    for (const AtlasEntry& e : atlas.entries) {
        const std::int32_t v[9] = {e.number,      e.rect.x,        e.rect.y,
                                   e.rect.width,  e.rect.height,   e.borders.left,
                                   e.borders.top, e.borders.right, e.borders.bottom};
        w.Raw(v, sizeof(v));
        w.F32(e.designWidth);
        w.F32(e.designHeight);
    }
    w.Raw(atlas.image.rgba.data(), atlas.image.rgba.size());
    // The checksum is computed before its own eight bytes are appended, so it covers just what
    // precedes it.
    w.U64(Checksum(w.bytes.data(), w.bytes.size()));

    const std::filesystem::path file = FileFor(atlas.group, atlas.scale, key);
    // A temporary name of this process, so two games starting at once never write one file.
    std::filesystem::path temp = file;
    // Lies in the same folder as the final file, so the rename stays within one file system and
    // swaps the file in one step.
    temp += "." + std::to_string(getpid()) + ".tmp";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.bytes.data()),
                  static_cast<std::streamsize>(w.bytes.size()));
        if (!out.good()) {
            engine::PlatformLog::Write("Art cache file " + temp.string() +
                                       " could not be written; pictures are drawn at every start");
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // A reader that has the old file mapped keeps its old contents.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        engine::PlatformLog::Write("Art cache file " + file.string() + " could not be replaced (" +
                                   ec.message() + ")");
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Older keys of the same group and scale are stale now.
    const std::string prefix = atlas.group + "@" + ScaleText(atlas.scale) + "-";
    // If the folder cannot be listed, the error code makes the loop start at its end and nothing
    // is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path() != file) {
            // A separate error code that is not looked at: an old file that cannot be removed does
            // not turn a finished write into a failure.
            std::error_code rm;
            std::filesystem::remove(entry.path(), rm);
        }
    }
    return true;
}

}  // namespace art
