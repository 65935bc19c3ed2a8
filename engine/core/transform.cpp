/*
 * Computes an object's place in the world from local position, rotation and scale, which are the
 * only stored truth. World setters convert their argument into the parent's space and write the
 * local value; world getters call refresh() when the cache is dirty, which pulls the ancestors up
 * to date first. Invalidation runs the other way, down through the children.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"

namespace engine {

namespace {
const Transform* parentOf(const SceneObject& owner) {
    return owner.parent() ? &owner.parent()->transform() : nullptr;
}
// fmod keeps the sign, so -90 becomes 270 and 725 becomes 5. Values a hair under 360 snap to 0,
// which also catches a tiny negative that rounds up to 360 when shifted.
float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9999f) a = 0;
    return a;
}
}  // namespace

void Transform::invalidate(bool force) {
    // A clean transform was read since it last changed: the change gives it a new version. (One that
    // is still dirty has a new version already, and so does everything below it.)
    if (dirty_ && !force) return;
    dirty_ = true;
    ++version_;
    for (auto& child : owner_.children())
        child->transform().invalidate(force);
}

void Transform::refresh() const {
    const Transform* p = parentOf(owner_);
    if (p) {
        // worldMatrix() must come first: it refreshes the parent, whose `worldRotation_` the next
        // line reads directly.
        world_ = p->worldMatrix() * localMatrix();
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
    } else {
        world_ = localMatrix();
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const glm::mat4& Transform::worldMatrix() const {
    if (dirty_) refresh();
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(worldMatrix()[3]);
}

void Transform::setPosition(const glm::vec3& pos) {
    const Transform* p = parentOf(owner_);
    // The point has w = 1, so the parent's translation is undone along with its rotation and
    // scale.
    localPosition_ = p ? glm::vec3(glm::inverse(p->worldMatrix()) * glm::vec4(pos, 1.0f)) : pos;
    invalidate();
}

glm::quat Transform::rotation() const {
    if (dirty_) refresh();
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    const Transform* p = parentOf(owner_);
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
    invalidate();
}

void Transform::rotateLocal(const glm::vec3& axis, float degrees) {
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // parent's.
    localRotation_ =
        glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
    invalidate();
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point: an object at (1,0,0) turned 90 degrees about Y through the
    // origin lands at (0,0,-1). Moving first is harmless to the next line, as setPosition leaves
    // the rotation alone.
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 u = glm::normalize(up);
    // An up vector parallel to the view direction can't fix the roll; Z replaces it, or X when
    // looking nearly along Z.
    if (std::fabs(glm::dot(dir, u)) > 0.9999f)
        u = std::fabs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    setRotation(glm::quatLookAt(dir, u));
}

glm::mat4 Transform::localMatrix() const {
    return glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
           glm::scale(glm::mat4(1.0f), localScale_);
}

glm::quat Transform::quatFromEuler(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::eulerFromQuat(const glm::quat& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    glm::mat3 m = glm::toMat3(glm::normalize(qIn));
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // With X near 90 or -90 degrees, Y and Z turn about the same line and the usual atan2
    // arguments vanish. Z is then set to 0 and Y takes the whole turn.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // X comes from asin, so angles need not read back as set: (120, 0, 0) returns as (60, 180,
    // 180), the same rotation.
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace engine
