/*
 * Completion times are sorted, read off at fixed ranks, and three of those values become medal
 * times. The sort has to come first, because the rank lookup indexes straight into the vector.
 */
#include "mahjong-levels/SimulationRule.h"

#include <algorithm>
#include <cmath>

namespace leveltool {

namespace {

double NearestRank(const std::vector<double>& sorted, double fraction) {
    const auto n = static_cast<double>(sorted.size());
    auto rank = static_cast<std::size_t>(std::ceil(fraction * n));
    // Ranks count from 1: for 10 times and fraction 0.25, ceil(2.5) = 3 picks sorted[2]. The clamp
    // needs a non-empty vector, which ComputePercentiles guarantees by returning early.
    rank = std::clamp<std::size_t>(rank, 1, sorted.size());
    return sorted[rank - 1];
}

// Halves round up: 62.5 gives 65, and anything below 7.5 gives 5.
std::int32_t RoundTo5(double seconds) {
    return std::max(5, static_cast<std::int32_t>(std::lround(seconds / 5.0)) * 5);
}

}  // namespace

Percentiles ComputePercentiles(std::vector<double>& seconds) {
    Percentiles p;
    if (seconds.empty()) return p;
    std::sort(seconds.begin(), seconds.end());
    p.p10 = NearestRank(seconds, 0.10);
    p.p25 = NearestRank(seconds, 0.25);
    p.p50 = NearestRank(seconds, 0.50);
    p.p75 = NearestRank(seconds, 0.75);
    p.p90 = NearestRank(seconds, 0.90);
    return p;
}

MedalTimes MedalTimesFromSimulation(const Percentiles& p, double factor, std::int32_t slack) {
    MedalTimes t;
    t.gold = RoundTo5(p.p25 * factor + slack);
    t.silver = std::max(RoundTo5(p.p50 * factor + slack), t.gold + 5);
    t.bronze = std::max(RoundTo5(p.p90 * factor + slack), t.silver + 5);
    return t;
}

}  // namespace leveltool
