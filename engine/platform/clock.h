// The local clock: the current date and time in the machine's time zone. It starts at the system time and
// advances with the real time of every frame; the automation runner can set it and move it on.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// A calendar date and wall-clock time, without a time zone.
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t nanosecond = 0;

    auto operator<=>(const LocalDateTime&) const = default;
};

class LocalClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    LocalClock();

    TimePoint nowUtc() const { return now_; }
    LocalDateTime nowLocal() const { return toLocal(now_); }

    void setUtc(TimePoint t) { now_ = t; }
    // Sets the clock so that the local wall-clock time reads `local` in the machine's time zone.
    void setLocal(const LocalDateTime& local) { now_ = fromLocal(local); }
    void advance(double seconds);

    // Conversions in the machine's current time zone (the TZ variable, as the C library sees it).
    static LocalDateTime toLocal(TimePoint t);
    // The same for a count of seconds since 1970-01-01 UTC, covering every year the C library does (wider
    // than a time point), with `nanosecond` carried over. A time the library cannot convert reads
    // 0001-01-01 00:00:00.
    static LocalDateTime toLocal(std::int64_t unixSeconds, std::int64_t nanosecond);
    static TimePoint fromLocal(const LocalDateTime& local);
    // Parses "YYYY-MM-DDTHH:MM:SS"; returns false on anything else.
    static bool parse(const std::string& text, LocalDateTime& out);

private:
    TimePoint now_;
};

}  // namespace engine
