/*
 * Runs callbacks on a clock moved by real frame time, and hands answers to the engine's queue with
 * a check that they are still wanted.
 */
#include "engine/core/service_clock.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void ServiceClock::after(double seconds, std::function<void()> fire) {
    timers_.push_back({now_ + std::max(0.0, seconds), nextSeq_++, std::move(fire)});
}

void ServiceClock::advance(double realDelta) {
    now_ += realDelta;
    // Due timers leave `timers_` before any fires, because a callback may call after() and change
    // that vector.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        // The slack absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0.
        if (it->due <= now_ + 1e-9) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& t : due)
        t.fire();
}

void ServiceClock::post(std::function<void()> fn) {
    engine_.post([alive = std::weak_ptr<bool>(alive_), generation = generation_, this, fn = std::move(fn)] {
        // `alive` is tested first, since `generation_` is read through `this`.
        if (alive.expired() || generation != generation_) return;
        fn();
    });
}

void ServiceClock::reset() {
    ++generation_;
    timers_.clear();
}

}  // namespace engine
