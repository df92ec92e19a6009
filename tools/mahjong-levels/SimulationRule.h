#pragma once

#include <vector>

#include "mahjong-levels/LevelSource.h"

namespace leveltool {

struct Percentiles {
    double p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0;
};

// Nearest-rank percentiles of the completion times (sorted in place). All zero when empty.
Percentiles ComputePercentiles(std::vector<double>& seconds);

// The medal rule: gold from p25, silver from p50, bronze from p90 of the simulated completion
// times, each multiplied by the level's factor, plus its slack, and rounded to 5 s; a time that
// would not lie above the one before it is raised to 5 s above it.
MedalTimes MedalTimesFromSimulation(const Percentiles& p, double factor, std::int32_t slack);

}  // namespace leveltool
