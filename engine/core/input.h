// Player input for the current frame: touches (as on a phone; the window turns mouse drags into them) and
// the driving axes that the keyboard, a gamepad or the runner's `drive` commands set.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    Phase phase = Phase::Stationary;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // movement since the last frame, in screen pixels
};

struct DriveInput {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1
    float steer = 0;     // -1 (left) .. 1 (right)
};

class Input {
public:
    const std::vector<Touch>& touches() const { return touches_; }
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

    const DriveInput& drive() const { return drive_; }
    DriveInput& drive() { return drive_; }

    void reset() { *this = Input(); }

private:
    std::vector<Touch> touches_;
    DriveInput drive_;
};

}  // namespace engine
