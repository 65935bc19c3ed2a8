// Frame time. Each frame has a real delta (the window clock, or fixed by the runner); the game delta is
// the real delta times the global time scale, so a time scale of 0 stops game time. The time scale is
// the game's own scale (set by scene starts and the runner) unless something holds the game still
// (time_holds.h): then it reads 0.
#pragma once

#include <cstdint>

#include "engine/core/time_holds.h"

namespace engine {

class Time {
public:
    double realDelta() const { return realDelta_; }
    double delta() const { return delta_; }
    double realTime() const { return realTime_; }
    double gameTime() const { return gameTime_; }
    std::uint64_t frameCount() const { return frame_; }

    float timeScale() const { return holds_.any() ? 0.0f : timeScale_; }
    // The game's own scale: what the time scale reads once nothing holds the game still.
    float ownScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    TimeHolds& holds() { return holds_; }
    const TimeHolds& holds() const { return holds_; }

    // Called by the engine at the start of every frame.
    void advance(double realDelta) {
        realDelta_ = realDelta;
        delta_ = realDelta * timeScale();
        realTime_ += realDelta;
        gameTime_ += delta_;
        ++frame_;
    }
    void reset() { *this = Time(); }

private:
    double realDelta_ = 0;
    double delta_ = 0;
    double realTime_ = 0;
    double gameTime_ = 0;
    std::uint64_t frame_ = 0;
    float timeScale_ = 1;
    TimeHolds holds_;
};

}  // namespace engine
