#include "engine/window/frame_pacing.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

double clampFrameDelta(double measured) {
    return std::clamp(measured, 0.0, kMaxFrameDelta);
}

double FrameClock::next(double measured) {
    double owed = carry_ + std::max(0.0, measured);
    double most = std::max(1.0, std::floor(kMaxFrameDelta / period_ + 1e-9));
    double periods = std::clamp(std::floor(owed / period_ + 0.5), 1.0, most);
    double delta = periods * period_;
    // Past the longest frame the rest is dropped: a stall is not caught up.
    carry_ = owed > delta + period_ * 0.5 ? 0.0 : std::max(owed - delta, -period_);
    return delta;
}

FramePacer::FramePacer(double refreshHz)
    : period_(1.0 / (refreshHz >= 20.0 && refreshHz <= 500.0 ? refreshHz : kFallbackRefreshHz)) {}

double FramePacer::sleepAfter(double elapsed) const {
    // A millisecond of slack: sleeping is coarse, and a late wake-up costs a whole display frame.
    double rest = period_ - elapsed - 0.001;
    return rest > 0 ? rest : 0.0;
}

}  // namespace engine::window
