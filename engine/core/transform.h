// Position, rotation and scale of a scene object, relative to its parent. The world is right-handed with
// Y up; an object's forward axis is -Z and its right axis +X. Euler angles are degrees, applied about Z,
// then X, then Y.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    // World space.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

    // Relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        invalidate();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        invalidate();
    }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = quatFromEuler(degrees);
        invalidate();
    }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        invalidate();
    }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Turns the object about one of its own axes by `degrees`.
    void rotateLocal(const glm::vec3& axis, float degrees);
    // Turns the object about a world axis through a world point; its orientation turns with it.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Points the forward axis at `target`, keeping `up` as near to up as it can.
    void lookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    glm::mat4 localMatrix() const;
    const glm::mat4& worldMatrix() const;

    // The world matrix and rotation are cached; a change here (or to an ancestor) marks this transform
    // and everything below it for recomputation. Called by the object when it gets a new parent.
    void invalidate(bool force = false);
    // Changes whenever the world matrix may have changed (this transform or an ancestor was moved,
    // turned, scaled or given a new parent): a reader that kept the value knows whether to look again.
    std::uint32_t version() const { return version_; }

    static glm::quat quatFromEuler(const glm::vec3& degrees);
    // Each angle in [0, 360).
    static glm::vec3 eulerFromQuat(const glm::quat& q);

private:
    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // A dirty transform has only dirty transforms below it, so marking can stop at one already dirty.
    mutable bool dirty_ = true;
    std::uint32_t version_ = 0;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    void refresh() const;
};

}  // namespace engine
