/*
 * Keeps one instant in UTC and converts it to and from calendar fields through the C library's
 * time zone rules. Only the instant is stored, so local time is worked out afresh on each request.
 * Text is parsed separately into calendar fields, which a caller can then hand to fromLocal.
 */
#include "engine/platform/clock.h"

#include <cmath>
#include <ctime>

namespace engine {

namespace {

using Nanos = std::chrono::nanoseconds;

bool isLeapYear(int year) {
    // Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, because it indexes the table directly.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads `count` decimal digits at `pos`; false if any is not a digit.
bool readDigits(const std::string& text, std::size_t pos, std::size_t count, int& out) {
    // The caller guarantees that the range lies inside the text. The sum is built in a local, so
    // `out` keeps its old value on failure.
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

LocalClock::LocalClock() : now_(std::chrono::system_clock::now()) {}

void LocalClock::advance(double seconds) {
    // NaN or infinity has no meaningful tick count, so such a step leaves the clock unchanged.
    if (!std::isfinite(seconds)) return;
    now_ += std::chrono::round<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

LocalDateTime LocalClock::toLocal(TimePoint t) {
    // Floor, not truncation: before 1970 the nanoseconds of an instant still count forward from its second.
    auto sinceEpoch = std::chrono::duration_cast<Nanos>(t.time_since_epoch());
    // For example, -0.25 s floors to -1 s with 750,000,000 ns left over, so the remainder is never
    // negative.
    auto whole = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    return toLocal(whole.count(), (sinceEpoch - whole).count());
}

LocalDateTime LocalClock::toLocal(std::int64_t unixSeconds, std::int64_t nanosecond) {
    auto secs = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    LocalDateTime out;
    if (!localtime_r(&secs, &tm)) return out;
    // The C library counts years from 1900 and months from 0; fromLocal applies the reverse
    // shifts.
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.nanosecond = nanosecond;
    return out;
}

LocalClock::TimePoint LocalClock::fromLocal(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // Let the C library decide whether daylight saving time is in force at that date.
    tm.tm_isdst = -1;
    // mktime also normalises fields that are out of range, so 32 January becomes 1 February.
    std::time_t secs = std::mktime(&tm);
    auto sinceEpoch = std::chrono::seconds(secs) + Nanos(local.nanosecond);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceEpoch));
}

bool LocalClock::parse(const std::string& text, LocalDateTime& out) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19) return false;
    // The length check above makes these fixed positions valid.
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    LocalDateTime v;
    if (!readDigits(text, 0, 4, v.year) || !readDigits(text, 5, 2, v.month) ||
        !readDigits(text, 8, 2, v.day) || !readDigits(text, 11, 2, v.hour) ||
        !readDigits(text, 14, 2, v.minute) || !readDigits(text, 17, 2, v.second)) {
        return false;
    }
    // The month is checked before daysInMonth uses it. Digits carry no sign, so the time fields
    // need only upper limits.
    if (v.year < 1 || v.month < 1 || v.month > 12) return false;
    if (v.day < 1 || v.day > daysInMonth(v.year, v.month)) return false;
    if (v.hour > 23 || v.minute > 59 || v.second > 59) return false;
    out = v;
    return true;
}

}  // namespace engine
