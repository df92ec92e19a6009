#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where a process's resident memory lies, in kilobytes: its own anonymous memory (heap, private
// mappings and the library pages it has written to), the pages of the shared libraries it has
// mapped, and other mapped files (fonts, cache files, locale data).
struct ProcessMemory {
    long long residentKb = 0;
    long long peakKb = 0;  // the highest resident figure so far (VmHWM)
    long long anonymousKb = 0;
    long long librariesKb = 0;
    long long otherFilesKb = 0;
    int threads = 0;

    // The figures of this process, from /proc/self; nothing where /proc cannot be read.
    static std::optional<ProcessMemory> OfThisProcess();
    // The figures from the texts of /proc/PID/smaps and /proc/PID/status. A file mapping's
    // pages count as the file's except those the process has written to (anonymous).
    static ProcessMemory FromProc(std::string_view smaps, std::string_view status);

    // One line: "memory MB: resident 61.2 (own anonymous 18.3, libraries 40.1, other files 2.8),
    // peak 66.0, 9 threads".
    std::string Line() const;
};

}  // namespace engine
