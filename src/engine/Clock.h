#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A moment split into the fields of the local calendar and clock.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// The wall clock, for log lines, file stamps and seeds. Frame timing does not use it (the
// world's Time does), so a paused game never sees the wall clock jump. Tests pin it.
class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Milliseconds since 1970-01-01 00:00 UTC.
    static std::int64_t CurrentTimeMillis();
    // Now() in the local time zone.
    static LocalDateTime LocalNow();
    static LocalDateTime ToLocal(TimePoint time);
    // Local time as "YYYYMMDD-HHMMSS", safe in file names.
    static std::string FileStamp();
    // Local time as "YYYY-MM-DD HH:MM:SS.mmm", for log lines.
    static std::string LogStamp();

    // Pins Now() to a fixed moment (tests); nullopt goes back to the system clock.
    static void SetOverride(std::optional<TimePoint> time);
    // Moves the pinned clock on (pinning it at the present moment first if it was not).
    static void Advance(std::chrono::milliseconds by);
};

// Pins the clock for one scope.
class ScopedClockOverride {
  public:
    explicit ScopedClockOverride(Clock::TimePoint time) { Clock::SetOverride(time); }
    ~ScopedClockOverride() { Clock::SetOverride(std::nullopt); }
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;
};

}  // namespace engine
