/*
 * Sums up a process's memory from the text of Linux's /proc status and smaps files. OfThisProcess
 * reads both and hands them to FromProc, which walks smaps mapping by mapping to split resident
 * pages into anonymous, library and other file pages, then takes the totals and thread count from
 * status. Line formats the result for people. The parsing works on views into the given text,
 * which must stay alive during the call.
 */
#include "engine/ProcessMemory.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The number of a "Key:   1234 kB" line; 0 when there is none.
long long Number(std::string_view value) {
    // from_chars does not skip leading blanks, so they must go first. It stops by itself at the
    // space before "kB", and leaves n at 0 when no number can be read.
    value = Trim(value);
    long long n = 0;
    std::from_chars(value.data(), value.data() + value.size(), n);
    return n;
}

// A mapping header: "7f..-7f.. r-xp 00000000 08:01 1234   /usr/lib/x86_64-linux-gnu/libc.so.6".
// Its sixth field, the path, is empty for anonymous memory and "[heap]"-like for the kernel's.
bool IsMappingHeader(std::string_view line, std::string_view& path) {
    // Tells headers from the "Key: value" lines between them: a header's first dash comes before
    // its first space, with only lower-case hex digits ahead of it. "Rss:   12 kB" has no dash and
    // fails. `path` is set only when the result is true.
    const std::size_t dash = line.find('-');
    const std::size_t space = line.find(' ');
    if (dash == std::string_view::npos || space == std::string_view::npos || dash > space)
        return false;
    for (std::size_t i = 0; i < dash; ++i) {
        const char c = line[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    // Skip five fields: range, permissions, offset, device, inode.
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos) {
            path = {};
            return true;
        }
        at = line.find(' ', at);
        // The line ended with the inode, so there is no path; it is still a header.
        if (at == std::string_view::npos) {
            path = {};
            return true;
        }
    }
    // Takes all the rest rather than one more field, since a path may contain spaces.
    path = Trim(line.substr(at));
    return true;
}

bool IsLibrary(std::string_view path) {
    const std::size_t so = path.rfind(".so");
    if (so == std::string_view::npos) return false;
    const std::size_t after = so + 3;
    // Accepts "libc.so.6" and "libm.so" but not "app.sock", where a letter follows ".so".
    return after == path.size() || path[after] == '.';
}

// Reads to the end of the stream instead of asking for a size, as files in /proc report a size of
// 0. A file that cannot be opened gives an empty string.
std::string ReadWhole(const char* file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ProcessMemory ProcessMemory::FromProc(std::string_view smaps, std::string_view status) {
    ProcessMemory m;
    enum class Kind { Anonymous, Library, OtherFile } kind = Kind::Anonymous;
    long long rss = 0, anonymous = 0;
    // Books the mapping just finished. Pages of a file mapping that were written privately count
    // as anonymous: a library with Rss 200 and Anonymous 50 adds 50 to anonymousKb and 150 to
    // librariesKb. The reset keeps figures from leaking into the next mapping.
    auto close = [&] {
        m.anonymousKb += anonymous;
        const long long filePages = rss > anonymous ? rss - anonymous : 0;
        if (kind == Kind::Library) m.librariesKb += filePages;
        if (kind == Kind::OtherFile) m.otherFilesKb += filePages;
        rss = anonymous = 0;
    };
    std::size_t from = 0;
    while (from < smaps.size()) {
        std::size_t end = smaps.find('\n', from);
        if (end == std::string_view::npos) end = smaps.size();
        const std::string_view line = smaps.substr(from, end - from);
        from = end + 1;
        std::string_view path;
        if (IsMappingHeader(line, path)) {
            // Must run before `kind` changes, as the collected figures belong to the previous
            // mapping. At the first header it adds only zeros.
            close();
            // "[heap]", "[stack]", "[vdso]" and unnamed mappings hold no file's pages.
            if (path.empty() || path.front() == '[') {
                kind = Kind::Anonymous;
            } else {
                kind = IsLibrary(path) ? Kind::Library : Kind::OtherFile;
            }
        } else if (line.starts_with("Rss:")) {
            rss = Number(line.substr(4));
        } else if (line.starts_with("Anonymous:")) {
            anonymous = Number(line.substr(10));
        }
    }
    // No header follows the last mapping, so it is booked here.
    close();
    from = 0;
    while (from < status.size()) {
        std::size_t end = status.find('\n', from);
        if (end == std::string_view::npos) end = status.size();
        const std::string_view line = status.substr(from, end - from);
        from = end + 1;
        if (line.starts_with("VmRSS:")) m.residentKb = Number(line.substr(6));
        // The kernel's high-water mark of the resident size.
        if (line.starts_with("VmHWM:")) m.peakKb = Number(line.substr(6));
        if (line.starts_with("Threads:")) m.threads = static_cast<int>(Number(line.substr(8)));
    }
    return m;
}

std::optional<ProcessMemory> ProcessMemory::OfThisProcess() {
    const std::string status = ReadWhole("/proc/self/status");
    const std::string smaps = ReadWhole("/proc/self/smaps");
    // Without both texts the figures would be partly zero, so there is no result at all, as on
    // systems without /proc.
    if (status.empty() || smaps.empty()) return std::nullopt;
    return FromProc(smaps, status);
}

std::string ProcessMemory::Line() const {
    auto mb = [](long long kb) { return static_cast<double>(kb) / 1024.0; };
    char text[256];
    // Output longer than the buffer would be cut, yet still terminated.
    std::snprintf(text, sizeof text,
                  "memory MB: resident %.1f (own anonymous %.1f, libraries %.1f, other files "
                  "%.1f), peak %.1f, %d threads",
                  mb(residentKb), mb(anonymousKb), mb(librariesKb), mb(otherFilesKb), mb(peakKb),
                  threads);
    return text;
}

}  // namespace engine
