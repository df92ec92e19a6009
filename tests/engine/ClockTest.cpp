/*
 * Checks Clock's local time fields and stamps at a pinned moment in a fixed time zone, then its
 * reading of the system clock once the override is cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/Clock.h"

namespace {

using engine::Clock;

// Runs the body with the local zone set to `zone`, then restores the previous one.
class LocalZone {
  public:
    explicit LocalZone(const char* zone) {
        // Copied into a string at once, because setenv may invalidate the pointer getenv returned.
        if (const char* tz = std::getenv("TZ")) previous_ = tz;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again, so that local time conversions use the new zone.
        tzset();
    }
    ~LocalZone() {
        if (previous_.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", previous_.c_str(), 1);
        }
        tzset();
    }

  private:
    std::string previous_;
};

TEST(ClockTest, PinnedClockGivesLocalFieldsStampsAndMillis) {
    // In POSIX zone strings a minus sign means east of UTC.
    LocalZone zone("UTC-2");  // two hours east of UTC
    // 2024-02-29 23:30:05.250 UTC
    const Clock::TimePoint moment{std::chrono::milliseconds(1709249405250)};
    engine::ScopedClockOverride pinned(moment);
    EXPECT_EQ(Clock::CurrentTimeMillis(), 1709249405250);
    // 23:30 plus two hours passes midnight, and as 2024 has a February 29 the next day is March 1.
    EXPECT_EQ(Clock::LocalNow(), (engine::LocalDateTime{2024, 3, 1, 1, 30, 5, 250}));
    EXPECT_EQ(Clock::FileStamp(), "20240301-013005");
    EXPECT_EQ(Clock::LogStamp(), "2024-03-01 01:30:05.250");
    // 5.250 s + 0.800 s carries into the next second, and the remaining 50 ms are padded to 050.
    Clock::Advance(std::chrono::milliseconds(800));
    EXPECT_EQ(Clock::LogStamp(), "2024-03-01 01:30:06.050");
}

TEST(ClockTest, UnpinnedClockFollowsTheSystem) {
    Clock::SetOverride(std::nullopt);
    const auto before = std::chrono::system_clock::now();
    const auto now = Clock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now - before, std::chrono::seconds(5));
}

}  // namespace
