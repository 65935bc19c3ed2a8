// How the daily reward stores the moment of the last claim under "LastClaimedDate": the decimal text of a
// signed 64-bit integer. Bits 0 to 61 hold the instant in UTC as 100-nanosecond ticks since
// 0001-01-01 00:00:00; bit 63 set and bit 62 clear mark it as a local time, so the number is negative.
// Reading it back turns the UTC ticks into the local time of the machine's current time zone, so a claim
// keeps its instant when the player travels.
//
// The instants cover years 1 to 9999, wider than the engine clock's time points, so the conversions
// here work on whole seconds and ticks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/clock.h"

namespace game::reward_date {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01 00:00:00 counted in ticks from 0001-01-01 00:00:00.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// 9999-12-31 23:59:59.9999999, the last instant the encoding is used for.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
inline constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
inline constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kKindMask = std::uint64_t{3} << 62;

// The stored text for an instant given as UTC ticks.
std::string encode(std::int64_t utcTicks);

// The UTC ticks of a stored text, or nothing with `problem` saying what is wrong (not a decimal number,
// out of the 64-bit range, not marked as a local time, ticks past the year 9999).
std::optional<std::int64_t> decode(std::string_view text, std::string* problem = nullptr);

std::int64_t ticksOf(engine::LocalClock::TimePoint utc);

// The wall-clock time of an instant in the machine's current time zone.
engine::LocalDateTime toLocal(std::int64_t utcTicks);

// The wall-clock time as ticks on a calendar of its own (no time zone): differences between two of them
// are differences of what the clock on the wall shows.
std::int64_t wallTicks(const engine::LocalDateTime& t);

// 00:00:00 of the calendar day after `t`.
engine::LocalDateTime nextMidnight(const engine::LocalDateTime& t);

// Whether `later` falls on a strictly later calendar date than `earlier` (the time of day is ignored).
bool laterDate(const engine::LocalDateTime& later, const engine::LocalDateTime& earlier);

// A remaining time as "HH:MM:SS": the hours, minutes and seconds components, whole days not shown,
// fractions of a second dropped.
std::string countdownText(std::int64_t remainingTicks);

}  // namespace game::reward_date
