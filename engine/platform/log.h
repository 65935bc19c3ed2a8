// The game's log: normal and error lines stamped with real time and frame number, echoed to standard error
// and handed to sinks (the runner's output, the window build's log file) as they are written. Memory keeps
// the recent lines only (a long session must not grow without end), but never drops a line after the
// point a reader holds (the runner's log expectations count lines since their mark).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        double realTime;
        std::uint64_t frame;
        std::string text;
    };
    using Sink = std::function<void(const Line&)>;

    void info(std::string_view text) { write(Level::Info, text); }
    void error(std::string_view text) { write(Level::Error, text); }
    void write(Level level, std::string_view text);

    // The lines kept in memory, oldest first.
    const std::deque<Line>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Lines written since the log was made; the first kept line has the number written() - lines().size().
    std::uint64_t written() const { return written_; }
    std::uint64_t firstKept() const { return written_ - lines_.size(); }
    // Lines numbered `line` and later stay in memory whatever the capacity, until the hold moves on.
    void holdFrom(std::uint64_t line);
    void releaseHold() { holdFrom(kNoHold); }
    // How many lines memory keeps beyond the held ones.
    void setCapacity(std::size_t lines);
    static constexpr std::size_t kDefaultCapacity = 4096;

    // The engine stamps every line with the time and frame of the moment it was written.
    void setStamp(double realTime, std::uint64_t frame) {
        realTime_ = realTime;
        frame_ = frame;
    }

    // Standard error echo is on by default; sinks receive every line as it is written.
    void setEcho(bool on) { echo_ = on; }
    // With `withKeptLines`, the sink first receives the lines already kept, so that one attached after
    // start-up (the log file, the runner's output) still sees what start-up wrote.
    void addSink(Sink sink, bool withKeptLines = false);

    static std::string format(const Line& line);

private:
    static constexpr std::uint64_t kNoHold = std::numeric_limits<std::uint64_t>::max();
    void trim();

    std::deque<Line> lines_;
    std::uint64_t written_ = 0;
    std::uint64_t hold_ = kNoHold;
    std::size_t capacity_ = kDefaultCapacity;
    std::vector<Sink> sinks_;
    double realTime_ = 0;
    std::uint64_t frame_ = 0;
    bool echo_ = true;
};

}  // namespace engine
