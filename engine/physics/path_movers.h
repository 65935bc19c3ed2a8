// Path movers drive traffic vehicles along waypoint paths. A traffic vehicle is a kinematic body with
// trigger colliders, so the stoppers along the road and the bus see it; the mover sets its transform in
// the frame update and physics follows.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

// Drives straight from waypoint to waypoint, turning to face where it goes.
class NavigationMover : public Component {
public:
    std::vector<Ref<SceneObject>> waypoints;
    float speed = 5.0f;        // metres per second
    float turnSpeed = 180.0f;  // degrees per second towards the next waypoint
    float arriveDistance = 0.3f;
    bool loop = true;      // after the last waypoint, on to the first; otherwise stop there
    bool waiting = false;  // while set the vehicle holds where it is

    void setSpeed(float s) { speed = s; }
    int targetIndex() const { return target_; }
    bool finished() const { return finished_; }

    void onStart() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<NavigationMover>& t);

private:
    bool advance();  // on to the next waypoint; false at the end of an open path
    int target_ = 0;
    bool finished_ = false;
};

// Follows a smooth curve through the waypoints at a steady speed.
class SplineMover : public Component {
public:
    std::vector<Ref<SceneObject>> waypoints;
    float speed = 5.0f;  // metres per second along the curve
    bool loop = true;    // closed curve; otherwise it stops at the last waypoint
    bool orientToPath = true;

    // Stops the vehicle where it is for `duration` seconds of game time; 0 holds it until resume().
    void pause(float duration);
    void resume();
    bool paused() const { return paused_; }
    // Distance travelled along the curve from the first waypoint, metres.
    float distance() const { return distance_; }
    float length() const;
    // The point of the curve `d` metres from the first waypoint.
    glm::vec3 pointAt(float d) const;

    void onStart() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<SplineMover>& t);

private:
    void build();
    glm::vec3 curve(int segment, float t) const;

    std::vector<glm::vec3> points_;
    std::vector<float> table_;  // distance along the curve at each sample
    std::vector<glm::vec3> samples_;
    float distance_ = 0;
    bool paused_ = false;
    double pauseLeft_ = 0;  // seconds; 0 with paused_ set: until resumed
    bool finished_ = false;
};

}  // namespace engine
