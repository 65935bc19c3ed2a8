/*
 * Registers the render components with their reflected fields, picks the main camera and plays the
 * animator's clips. An Animator notes its object's rest pose when it starts, adds a share of one
 * play each frame, and sets the pose from that rest pose rather than from the last frame's, so
 * rounding does not pile up.
 */
#include "engine/render/render.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine {

void Model::reflect(TypeBuilder<Model>& t) {
    t.field("file", &Model::file);
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("shape", &MeshRenderer::shape, {"box", "cylinder", "plane", "sphere"})
        .field("size", &MeshRenderer::size)
        .field("model", &MeshRenderer::model)
        .field("material", &MeshRenderer::material)
        .field("tint", &MeshRenderer::tint);
}

// One walk keeps two candidates: the first enabled camera found, as a fallback, and the deepest
// tagged one. The comparison is strict, so of two tagged cameras of equal depth the first met
// wins. Null when no camera is active and enabled.
Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    Camera* any = nullptr;
    world.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        auto* cam = o.getComponent<Camera>();
        if (!cam || !cam->isEnabled()) return;
        if (!any) any = cam;
        if (o.tag() == "MainCamera" && (!best || cam->depth > best->depth)) best = cam;
    });
    return best ? best : any;
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fov", &Camera::fov)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("background", &Camera::background)
        .field("viewport", &Camera::viewport);
}

void Light::reflect(TypeBuilder<Light>& t) {
    t.field("kind", &Light::kind, {"directional", "point", "spot"})
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

void Animator::onEnable() {
    if (captured_ && !loop && progress_ >= 1.0f) progress_ = 0;
}

void Animator::onStart() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    captured_ = true;
}

void Animator::onUpdate() {
    if (!captured_ || duration <= 0) return;
    float step = static_cast<float>(engine().time().delta() / duration);
    if (progress_ >= 1.0f && !loop) return;
    progress_ += step;
    // A loop keeps the overshoot, so its timing does not drift: 0.95 plus a step of 0.1 goes on at
    // 0.05. A single play stops at exactly 1, which is what the test above and onEnable look for.
    if (progress_ >= 1.0f) progress_ = loop ? std::fmod(progress_, 1.0f) : 1.0f;
    apply();
}

void Animator::apply() {
    float p = progress_;
    // There and back within one play: 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5 again, so the
    // clip ends at rest.
    if (pingPong) p = p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f;
    if (clip == "swing") {
        transform().setLocalRotation(restRotation_ *
                                     glm::angleAxis(glm::radians(amount * p), glm::normalize(axis)));
    } else if (clip == "slide") {
        // Unlike the swing, the axis keeps its length here: an axis of (0, 2, 0) with an amount of
        // 3 slides 6.
        transform().setLocalPosition(restPosition_ + axis * (amount * p));
    } else if (clip == "bob") {
        transform().setLocalPosition(restPosition_ + axis * (amount * std::sin(p * 6.2831853f)));
    }
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("clip", &Animator::clip)
        .field("axis", &Animator::axis)
        .field("amount", &Animator::amount)
        .field("duration", &Animator::duration)
        .field("loop", &Animator::loop)
        .field("pingPong", &Animator::pingPong);
}

void registerRenderTypes() {
    types().add<Model>("Model");
    types().add<MeshRenderer>("MeshRenderer");
    types().add<Camera>("Camera");
    types().add<Light>("Light");
    types().add<Animator>("Animator");
}

}  // namespace engine
