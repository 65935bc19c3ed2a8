#include "engine/platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace engine {
namespace {

using namespace std::chrono_literals;
using TimePoint = LocalClock::TimePoint;

LocalDateTime parsed(const std::string& text, std::int64_t nanosecond = 0) {
    LocalDateTime out;
    EXPECT_TRUE(LocalClock::parse(text, out)) << text;
    out.nanosecond = nanosecond;
    return out;
}

std::string show(const LocalDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%09lld", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, static_cast<long long>(t.nanosecond));
    return buf;
}

// The UTC instant that reads `t` on a UTC wall clock, computed without the local time zone.
TimePoint utcInstant(const LocalDateTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    return TimePoint(std::chrono::seconds(timegm(&tm))) + std::chrono::nanoseconds(t.nanosecond);
}

// Switches the process time zone for one test and puts the old one back afterwards.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

TEST(ClockParse, AcceptsOnlyValidDatesInTheExactFormat) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2024-06-15T08:30:05", true},    {"2024-02-29T23:59:59", true},  // leap year
        {"2000-02-29T00:00:00", true},                                    // divisible by 400
        {"0001-01-01T00:00:00", true},    {"9999-12-31T23:59:59", true},
        {"2023-02-29T00:00:00", false},  // not a leap year
        {"1900-02-29T00:00:00", false},  // divisible by 100 only
        {"2024-04-31T00:00:00", false},   {"2024-13-01T00:00:00", false},
        {"2024-00-10T00:00:00", false},   {"2024-01-00T00:00:00", false},
        {"0000-01-01T00:00:00", false},   {"2024-01-01T24:00:00", false},
        {"2024-01-01T23:60:00", false},   {"2024-01-01T23:59:60", false},
        {"2024-01-01 12:00:00", false},   {"2024-01-01t12:00:00", false},
        {"2024/01/01T12:00:00", false},   {"2024-1-01T12:00:00", false},
        {"2024-01-01T12:00", false},      {"2024-01-01T12:00:00Z", false},
        {"2024-01-01T12:00:00.5", false}, {" 2024-01-01T12:00:00", false},
        {"+024-01-01T12:00:00", false},   {"2024-01-01T12:0x:00", false},
        {"2024-01-01T12:00:-1", false},   {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LocalDateTime out;
        out.year = 77;  // must stay untouched on failure
        EXPECT_EQ(LocalClock::parse(c.text, out), c.ok);
        if (!c.ok) {
            EXPECT_EQ(out.year, 77);
        }
    }

    LocalDateTime out;
    ASSERT_TRUE(LocalClock::parse("2024-06-15T08:30:05", out));
    EXPECT_EQ(out, (LocalDateTime{2024, 6, 15, 8, 30, 5, 0}));
}

TEST_F(ClockTest, SetLocalReadsBackInEachTimeZoneWithItsOffset) {
    struct Case {
        const char* tz;
        const char* local;
        std::chrono::seconds utcOffset;  // local minus UTC
    };
    const Case cases[] = {
        {"UTC0", "2024-06-15T12:00:00", 0s},
        {"EST5EDT,M3.2.0,M11.1.0", "2024-01-15T12:00:00", -5h},
        {"EST5EDT,M3.2.0,M11.1.0", "2024-07-15T12:00:00", -4h},  // daylight saving time
        {"EST5EDT,M3.2.0,M11.1.0", "2024-03-10T03:30:00", -4h},  // just after the spring change
        {"JST-9", "2024-01-15T12:00:00", 9h},
        {"JST-9", "2024-01-01T03:00:00", 9h},  // the UTC date is the day before
        {"IST-5:30", "2024-06-15T12:00:00", 5h + 30min},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.local);
        useZone(c.tz);
        const LocalDateTime local = parsed(c.local, 123456789);
        LocalClock clock;
        clock.setLocal(local);
        EXPECT_EQ(show(clock.nowLocal()), show(local));
        EXPECT_EQ(clock.nowUtc(), utcInstant(local) - c.utcOffset);
    }
}

TEST_F(ClockTest, ReadsInstantsBeforeTheEpochWithNanosecondsCountingForward) {
    useZone("UTC0");
    LocalClock clock;
    clock.setUtc(TimePoint(-500ms));
    EXPECT_EQ(show(clock.nowLocal()), "1969-12-31T23:59:59.500000000");
    clock.setLocal(parsed("1969-12-31T23:59:58", 250000000));
    EXPECT_EQ(clock.nowUtc(), TimePoint(-1750ms));
}

TEST_F(ClockTest, AdvancesByFractionalSeconds) {
    useZone("JST-9");
    struct Case {
        const char* startLocal;
        double seconds;
        const char* expectedLocal;
    };
    const Case cases[] = {
        {"2024-06-15T12:00:00", 0.25, "2024-06-15T12:00:00.250000000"},
        {"2024-06-15T12:00:00", 1e-9, "2024-06-15T12:00:00.000000001"},
        {"2024-06-15T12:00:00", -0.5, "2024-06-15T11:59:59.500000000"},
        {"2024-12-31T23:59:59", 1.75, "2025-01-01T00:00:00.750000000"},
        {"2024-02-28T12:00:00", 86400.5, "2024-02-29T12:00:00.500000000"},
        {"2024-06-15T12:00:00", std::numeric_limits<double>::quiet_NaN(), "2024-06-15T12:00:00.000000000"},
        {"2024-06-15T12:00:00", std::numeric_limits<double>::infinity(), "2024-06-15T12:00:00.000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.startLocal) + " + " + std::to_string(c.seconds));
        LocalClock clock;
        clock.setLocal(parsed(c.startLocal));
        clock.advance(c.seconds);
        EXPECT_EQ(show(clock.nowLocal()), c.expectedLocal);
    }

    // Many small frame steps add up without drifting.
    LocalClock clock;
    clock.setUtc(TimePoint(0s));
    for (int i = 0; i < 600; ++i)
        clock.advance(1.0 / 60.0);
    EXPECT_LT(std::chrono::abs(clock.nowUtc() - TimePoint(10s)), 1us);
}

TEST(ClockStart, StartsAtTheSystemTime) {
    auto before = std::chrono::system_clock::now();
    LocalClock clock;
    auto after = std::chrono::system_clock::now();
    EXPECT_LE(before, clock.nowUtc());
    EXPECT_LE(clock.nowUtc(), after);
}

}  // namespace
}  // namespace engine
