// Frame pacing of the window loop: the game runs on the real clock, no faster than the display shows
// frames, and a slow frame (a stall, a dragged window, a debugger) never moves game time on by more than a
// tenth of a second, so physics and timed sequences do not jump.
#pragma once

namespace engine::window {

inline constexpr double kMaxFrameDelta = 0.1;
inline constexpr double kFallbackRefreshHz = 60.0;

// The real delta handed to the engine for a frame that took `measured` seconds.
double clampFrameDelta(double measured);

class FramePacer {
public:
    // A display that reports no rate (0, or an offscreen driver) is paced at 60 Hz.
    explicit FramePacer(double refreshHz);
    double period() const { return period_; }
    // Seconds to wait after a frame that took `elapsed` seconds (drawing and swapping included). With
    // vsync the swap has already waited and this is about zero.
    double sleepAfter(double elapsed) const;

private:
    double period_;
};

}  // namespace engine::window
