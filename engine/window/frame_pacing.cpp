#include "engine/window/frame_pacing.h"

#include <algorithm>

namespace engine::window {

double clampFrameDelta(double measured) {
    return std::clamp(measured, 0.0, kMaxFrameDelta);
}

FramePacer::FramePacer(double refreshHz)
    : period_(1.0 / (refreshHz >= 20.0 && refreshHz <= 500.0 ? refreshHz : kFallbackRefreshHz)) {}

double FramePacer::sleepAfter(double elapsed) const {
    // A millisecond of slack: sleeping is coarse, and a late wake-up costs a whole display frame.
    double rest = period_ - elapsed - 0.001;
    return rest > 0 ? rest : 0.0;
}

}  // namespace engine::window
