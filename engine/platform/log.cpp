/*
 * Lines pass through the optional echo and the sinks, then join a deque trimmed by capacity and
 * hold.
 */
#include "engine/platform/log.h"

#include <cstdio>

namespace engine {

void Log::write(Level level, std::string_view text) {
    Line line{level, realTime_, frame_, std::string(text)};
    if (echo_) std::fprintf(stderr, "%s\n", format(line).c_str());
    for (auto& sink : sinks_)
        sink(line);
    // The move gives the text away, so it has to come after the echo and the sinks.
    lines_.push_back(std::move(line));
    ++written_;
    trim();
}

void Log::addSink(Sink sink, bool withKeptLines) {
    if (withKeptLines)
        for (const Line& line : lines_)
            sink(line);
    sinks_.push_back(std::move(sink));
}

void Log::holdFrom(std::uint64_t line) {
    hold_ = line;
    trim();
}

void Log::setCapacity(std::size_t lines) {
    capacity_ = lines;
    trim();
}

void Log::trim() {
    while (lines_.size() > capacity_ && firstKept() < hold_)
        lines_.pop_front();
}

std::string Log::format(const Line& line) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[%9.3f f%-6llu] ", line.realTime,
                  static_cast<unsigned long long>(line.frame));
    return std::string(stamp) + (line.level == Level::Error ? "ERROR " : "") + line.text;
}

}  // namespace engine
