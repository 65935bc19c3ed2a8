/*
 * Moves objects along waypoints in two ways. NavigationMover heads straight for one waypoint after
 * another, spending a travel distance each frame. SplineMover samples a smooth curve once at
 * start, with a table of the length travelled at each sample, and then turns its distance along
 * the path into a position each frame. Both turn through turnTowards(), which changes only the
 * heading.
 */
#include "engine/physics/path_movers.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

// Turns `from` towards facing `direction` (flattened: traffic stays upright) by at most `maxDegrees`.
glm::quat turnTowards(const glm::quat& from, glm::vec3 direction, float maxDegrees) {
    direction.y = 0;
    // A target straight above or below gives no heading, and normalizing a zero vector would give
    // NaN.
    if (glm::length(direction) < 1e-4f) return from;
    direction = glm::normalize(direction);
    // Forwards is -Z: the yaw that points -Z along `direction`.
    float yaw = std::atan2(-direction.x, -direction.z);
    glm::quat target = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, hence abs; the clamp keeps rounding
    // from pushing acos out of its domain. A dot of 0.7071 gives 90 degrees.
    float cosine = std::clamp(std::abs(glm::dot(from, target)), 0.0f, 1.0f);
    float angle = glm::degrees(2.0f * std::acos(cosine));
    if (angle <= maxDegrees || angle < 1e-3f) return target;
    // With 90 degrees to go and a limit of 3, this takes 1/30 of the turn.
    return glm::slerp(from, target, maxDegrees / angle);
}

constexpr int kSamplesPerSegment = 16;

}  // namespace

// ---- navigation ----

void NavigationMover::onStart() {
    target_ = 0;
    finished_ = false;
}

void NavigationMover::onUpdate() {
    if (waiting || finished_ || waypoints.empty()) return;
    float budget = std::max(0.0f, speed) * float(engine().time().delta());
    if (budget <= 0) return;
    Transform& t = transform();
    // Several waypoints may be passed in one frame at high speed; each is visited.
    for (std::size_t guard = 0; guard <= waypoints.size() && budget > 0; ++guard) {
        // At most size + 1 steps are made per frame, so a looped list whose waypoints are all
        // removed or at the same place cannot spin forever.
        SceneObject* point = waypoints[std::size_t(target_)].get();
        if (!point) {  // a removed waypoint is skipped
            if (!advance()) return;
            continue;
        }
        glm::vec3 to = point->transform().position() - t.position();
        float distance = glm::length(to);
        // Reaching arriveDistance snaps onto the waypoint, even beyond the frame's travel. With
        // budget 1, arriveDistance 2 and distance 1.5 the budget ends at -0.5, which stops the
        // loop.
        if (distance <= arriveDistance || distance <= budget) {
            if (distance > 0) {
                t.setRotation(turnTowards(t.rotation(), to, turnSpeed * float(engine().time().delta())));
                t.setPosition(point->transform().position());
            }
            budget -= distance;
            if (!advance()) return;
            continue;
        }
        t.setRotation(turnTowards(t.rotation(), to, turnSpeed * float(engine().time().delta())));
        t.setPosition(t.position() + to / distance * budget);
        budget = 0;
    }
}

// Returns false only at the end of a path that does not loop; target_ then stays on the last
// waypoint, a valid index.
bool NavigationMover::advance() {
    ++target_;
    if (target_ >= int(waypoints.size())) {
        if (!loop) {
            target_ = int(waypoints.size()) - 1;
            finished_ = true;
            return false;
        }
        target_ = 0;
    }
    return true;
}

void NavigationMover::reflect(TypeBuilder<NavigationMover>& t) {
    t.field("waypoints", &NavigationMover::waypoints)
        .field("speed", &NavigationMover::speed)
        .field("turnSpeed", &NavigationMover::turnSpeed)
        .field("arriveDistance", &NavigationMover::arriveDistance)
        .field("loop", &NavigationMover::loop)
        .field("waiting", &NavigationMover::waiting);
}

// ---- spline ----

void SplineMover::pause(float duration) {
    paused_ = true;
    pauseLeft_ = std::max(0.0f, duration);
}

void SplineMover::resume() {
    paused_ = false;
    pauseLeft_ = 0;
}

void SplineMover::build() {
    points_.clear();
    for (auto& w : waypoints)
        if (SceneObject* o = w.get()) points_.push_back(o->transform().position());
    samples_.clear();
    table_.clear();
    if (points_.size() < 2) return;
    // Four waypoints make three segments, or four when looping, the last one leading back to the
    // first.
    int segments = int(points_.size()) - (loop ? 0 : 1);
    float total = 0;
    glm::vec3 previous = curve(0, 0);
    samples_.push_back(previous);
    // table_[i] is the length of the path up to samples_[i]; pointAt() needs the two lists to stay
    // the same size and in step.
    table_.push_back(0);
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            glm::vec3 p = curve(s, float(i) / kSamplesPerSegment);
            total += glm::length(p - previous);
            samples_.push_back(p);
            table_.push_back(total);
            previous = p;
        }
    }
}

// Catmull-Rom through the waypoints: the curve passes through every one of them.
glm::vec3 SplineMover::curve(int segment, float t) const {
    // With four points, index -1 becomes 3 on a loop and 0 on an open path, where the end points
    // are repeated.
    int n = int(points_.size());
    auto at = [&](int i) {
        if (loop) return points_[std::size_t(((i % n) + n) % n)];
        return points_[std::size_t(std::clamp(i, 0, n - 1))];
    };
    glm::vec3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

float SplineMover::length() const {
    return table_.empty() ? 0.0f : table_.back();
}

glm::vec3 SplineMover::pointAt(float d) const {
    if (samples_.empty()) return points_.empty() ? transform().position() : points_.front();
    float total = length();
    if (loop && total > 0) {
        // fmod keeps the sign of d: on a path of length 100, -10 stays -10 and becomes 90 below.
        d = std::fmod(d, total);
        if (d < 0) d += total;
    }
    d = std::clamp(d, 0.0f, total);
    // Finds the first sample at or beyond d. With lengths 0, 2 and 5, d = 3 gives index 2 and f =
    // 1/3 between the last two samples.
    auto it = std::lower_bound(table_.begin(), table_.end(), d);
    if (it == table_.begin()) return samples_.front();
    if (it == table_.end()) return samples_.back();
    std::size_t i = std::size_t(it - table_.begin());
    float span = table_[i] - table_[i - 1];
    float f = span > 0 ? (d - table_[i - 1]) / span : 0.0f;
    return glm::mix(samples_[i - 1], samples_[i], f);
}

void SplineMover::onStart() {
    build();
    distance_ = 0;
    finished_ = false;
    if (!samples_.empty()) transform().setPosition(samples_.front());
}

void SplineMover::onUpdate() {
    double dt = engine().time().delta();
    if (paused_) {
        // pause(0) arrives here with nothing left to count down, so it holds until resume() is
        // called.
        if (pauseLeft_ <= 0) return;  // until resumed
        pauseLeft_ -= dt;
        if (pauseLeft_ > 0) return;
        // The pause ran out during this frame: the remainder of the frame is travel.
        dt = -pauseLeft_;
        // Must follow the line above, since it zeroes pauseLeft_. With 0.01 s of pause left in a
        // 0.03 s frame, 0.02 s remains for travel.
        resume();
    }
    if (finished_ || samples_.empty() || dt <= 0) return;
    float total = length();
    distance_ += std::max(0.0f, speed) * float(dt);
    if (!loop && distance_ >= total) {
        distance_ = total;
        finished_ = true;
    } else if (loop && total > 0 && distance_ >= total) {
        distance_ = std::fmod(distance_, total);
    }
    glm::vec3 p = pointAt(distance_);
    // Facing comes from a point half a unit further on. The limit of 360 passed below exceeds the
    // 180 degrees turnTowards() can measure, so the turn is immediate.
    glm::vec3 ahead = pointAt(distance_ + 0.5f);
    if (orientToPath && !finished_)
        transform().setRotation(turnTowards(transform().rotation(), ahead - p, 360.0f));
    transform().setPosition(p);
}

void SplineMover::reflect(TypeBuilder<SplineMover>& t) {
    t.field("waypoints", &SplineMover::waypoints)
        .field("speed", &SplineMover::speed)
        .field("loop", &SplineMover::loop)
        .field("orientToPath", &SplineMover::orientToPath);
}

}  // namespace engine
