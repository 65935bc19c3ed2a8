/*
 * Converts the moment of a claim between clock instants, UTC ticks, stored text and local calendar
 * time, and formats a remaining time. An instant goes through ticksOf and encode to be stored, and
 * comes back through decode and toLocal. Date arithmetic passes through a day count in which
 * 0001-01-01 is day 0, so month ends and leap years are handled in one pair of inverse functions.
 * Nothing here keeps state.
 */
#include "game/menus/reward_date.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace game::reward_date {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Days from 0001-01-01 on the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end. For 1970-01-01 that gives
    // y 1969, era 4, yoe 369, mp 10, doy 306 and doe 135080, so sinceUnix is 0 and the result is
    // 719162.
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = (month + 9) % 12;
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Days since 1970-01-01, moved to count from 0001-01-01.
    std::int64_t sinceUnix = era * 146097 + doe - 719468;
    return sinceUnix + 719162;
}

// The inverse of daysFromCivil: it finds the 400-year era, the year within it, then the
// March-based month and day. January and February belong to the next calendar year, hence the
// final + 1.
void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
    std::int64_t z = days - 719162 + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Rounds down where plain division rounds toward zero, so instants before 1970 land in the right
// second: -1 tick over 10,000,000 gives -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

// Ticks must lie between 0 and kMaxTicks for decode to return them unchanged. The 1970 epoch,
// 621355968000000000, is stored as -8602016068854775808.
std::string encode(std::int64_t utcTicks) {
    std::uint64_t bits = (static_cast<std::uint64_t>(utcTicks) & kTicksMask) | kLocalKind;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::int64_t> decode(std::string_view text, std::string* problem) {
    auto fail = [&](std::string why) -> std::optional<std::int64_t> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be consumed, so trailing characters are refused here. An all-digit
    // number that is too large also ends at last, and falls through to the range check below.
    if (text.empty() || ec == std::errc::invalid_argument || end != last)
        return fail("\"" + std::string(text) + "\" is not a decimal number");
    if (ec == std::errc::result_out_of_range)
        return fail("\"" + std::string(text) + "\" is outside the 64-bit range");
    auto bits = static_cast<std::uint64_t>(value);
    if ((bits & kKindMask) != kLocalKind)
        return fail("\"" + std::string(text) + "\" is not marked as a local time");
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // The 62-bit mask leaves room for values beyond kMaxTicks, so the upper limit needs its own
    // check.
    if (ticks > kMaxTicks) return fail("\"" + std::string(text) + "\" lies after the year 9999");
    return ticks;
}

std::int64_t ticksOf(engine::LocalClock::TimePoint utc) {
    auto sinceUnix = std::chrono::duration_cast<std::chrono::nanoseconds>(utc.time_since_epoch()).count();
    return kUnixEpochTicks + floorDiv(sinceUnix, 100);
}

engine::LocalDateTime toLocal(std::int64_t utcTicks) {
    std::int64_t sinceUnix = utcTicks - kUnixEpochTicks;
    std::int64_t seconds = floorDiv(sinceUnix, kTicksPerSecond);
    // Because the seconds were rounded down, the rest is never negative: one tick before 1970
    // becomes second -1 plus 999,999,900 ns.
    return engine::LocalClock::toLocal(seconds, (sinceUnix - seconds * kTicksPerSecond) * 100);
}

std::int64_t wallTicks(const engine::LocalDateTime& t) {
    std::int64_t seconds =
        daysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
    return seconds * kTicksPerSecond + t.nanosecond / 100;
}

engine::LocalDateTime nextMidnight(const engine::LocalDateTime& t) {
    engine::LocalDateTime out;
    // Going through the day count carries over month and year ends: 2023-12-31 becomes 2024-01-01.
    civilFromDays(daysFromCivil(t.year, t.month, t.day) + 1, out.year, out.month, out.day);
    return out;
}

bool laterDate(const engine::LocalDateTime& later, const engine::LocalDateTime& earlier) {
    return daysFromCivil(later.year, later.month, later.day) >
           daysFromCivil(earlier.year, earlier.month, earlier.day);
}

std::string countdownText(std::int64_t remainingTicks) {
    // 90,061 seconds, a day and 01:01:01, come out as "01:01:01".
    std::int64_t total = remainingTicks / kTicksPerSecond;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(total / 3600 % 24),
                  static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
    return buffer;
}

}  // namespace game::reward_date
