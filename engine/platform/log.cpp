#include "engine/platform/log.h"

#include <cstdio>

namespace engine {

void Log::write(Level level, std::string_view text) {
    Line line{level, realTime_, frame_, std::string(text)};
    if (echo_) std::fprintf(stderr, "%s\n", format(line).c_str());
    for (auto& sink : sinks_) sink(line);
    lines_.push_back(std::move(line));
}

std::string Log::format(const Line& line) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[%9.3f f%-6llu] ", line.realTime,
                  static_cast<unsigned long long>(line.frame));
    return std::string(stamp) + (line.level == Level::Error ? "ERROR " : "") + line.text;
}

}  // namespace engine
