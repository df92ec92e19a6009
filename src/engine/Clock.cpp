/*
 * Supplies wall-clock time that can be pinned to a chosen moment. Now() is the single place that
 * picks between the pinned moment and the system clock; milliseconds, local fields and both stamps
 * derive from it, so pinning affects them all.
 */
#include "engine/Clock.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {
// A function-local static is built on first use, so the clock also works while other static
// objects are being initialised.
std::optional<Clock::TimePoint>& Override() {
    static std::optional<Clock::TimePoint> time;
    return time;
}
}  // namespace

Clock::TimePoint Clock::Now() {
    return Override() ? *Override() : std::chrono::system_clock::now();
}

std::int64_t Clock::CurrentTimeMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

LocalDateTime Clock::ToLocal(TimePoint time) {
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::int64_t seconds = millis / 1000;
    int ms = static_cast<int>(millis % 1000);
    // Division truncates towards zero, so moments before 1970 leave a negative remainder. For -1
    // ms, seconds 0 and ms -1 become seconds -1 and ms 999.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // std::tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms};
}

LocalDateTime Clock::LocalNow() {
    return ToLocal(Now());
}

std::string Clock::FileStamp() {
    const LocalDateTime t = LocalNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::string Clock::LogStamp() {
    const LocalDateTime t = LocalNow();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return text;
}

void Clock::SetOverride(std::optional<TimePoint> time) {
    Override() = time;
}

void Clock::Advance(std::chrono::milliseconds by) {
    // Now() is read before the assignment, so repeated calls add up. Afterwards the clock stands
    // still between calls until SetOverride(nullopt) releases it.
    Override() = Now() + by;
}

}  // namespace engine
