// Frame pacing of the window loop: the game runs on the real clock, no faster than the display shows
// frames, and a slow frame (a stall, a dragged window, a debugger) never moves game time on by more than a
// tenth of a second, so physics and timed sequences do not jump.
#pragma once

namespace engine::window {

inline constexpr double kMaxFrameDelta = 0.1;
inline constexpr double kFallbackRefreshHz = 60.0;

// The real delta handed to the engine for a frame that took `measured` seconds.
double clampFrameDelta(double measured);

// The real delta of each frame in whole display periods. A display shows frames on its own beat, so the
// game moves on by that beat: frames come out equal (a recording of the session folds them into one line
// per run), and what a measured frame time does not fill of a period is carried to the next frame, so
// game time keeps up with the clock. A slow frame counts as at most kMaxFrameDelta, and a stall is not
// caught up afterwards.
class FrameClock {
public:
    explicit FrameClock(double period) : period_(period) {}
    double next(double measured);

private:
    double period_;
    double carry_ = 0;
};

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
