// The game's log: normal and error lines stamped with real time and frame number, kept in memory for the
// automation runner and echoed to standard error (and, in the window build, to a file).
#pragma once

#include <cstdint>
#include <functional>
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

    const std::vector<Line>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    // The engine stamps every line with the time and frame of the moment it was written.
    void setStamp(double realTime, std::uint64_t frame) {
        realTime_ = realTime;
        frame_ = frame;
    }

    // Standard error echo is on by default; sinks receive every line as it is written.
    void setEcho(bool on) { echo_ = on; }
    void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }

    static std::string format(const Line& line);

private:
    std::vector<Line> lines_;
    std::vector<Sink> sinks_;
    double realTime_ = 0;
    std::uint64_t frame_ = 0;
    bool echo_ = true;
};

}  // namespace engine
