#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace programtest {

// The line the program prints as it ends: its world's clock against the platform's, from the
// first frame's start to the last one's.
struct ProgramClock {
    double world = 0;
    double real = 0;
    int frames = 0;
};

inline std::optional<ProgramClock> ClockIn(const std::string& output) {
    const std::size_t at = output.rfind("clock: ");
    ProgramClock c;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "clock: world %lf s, real %lf s, %d frames", &c.world,
                    &c.real, &c.frames) != 3) {
        return std::nullopt;
    }
    return c;
}

}  // namespace programtest
