/*
 * Each frame eases a spin and the main camera's field of view toward targets chosen by touch, then
 * turns this object around the centre by that spin. The spin is carried over between frames, which
 * gives the drag its momentum and a gradual return to idling.
 */
#include "game/props/CamRoate.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render.h"

namespace game {

namespace {

// Capped at 1 so that a long frame lands on the target instead of overshooting it.
float easeFactor(double seconds) {
    return static_cast<float>(std::min(1.0, std::max(0.0, seconds)));
}

}  // namespace

void CamRoate::onUpdate() {
    // A tagged object replaces the reference each frame; when none is found, the last vehicleRoot
    // stays in use.
    if (auto* player = engine().world().findWithTag("Player")) vehicleRoot = player;

    const double dt = engine().time().delta();
    const auto& touches = engine().input().touches();
    engine::Camera* view = engine::Camera::main(engine().world());

    if (touches.size() == 1) {
        // A finger that began, rests or lifted this frame leaves the spin and the view as they are.
        if (touches[0].phase == engine::Touch::Phase::Moved) {
            float drag = std::clamp(touches[0].delta.x, -2.0f, 2.0f);
            // With speed 3 the drag target lies within -6 to 6. At 60 frames a second the factor
            // is 0.05, so a full drag moves an idle 0.15 to about 0.44.
            x += (cameraRotateSpeed * drag - x) * easeFactor(3 * dt);
            if (view) {
                view->fov = std::clamp(view->fov, 50.0f, 60.0f);
                view->fov += (50.0f - view->fov) * easeFactor(dt);
            }
        }
    } else {
        // Two or more fingers also come here and count as idling.
        x += (cameraRotateSpeed * 0.05f - x) * easeFactor(3 * dt);
        if (view) view->fov += (60.0f - view->fov) * easeFactor(dt);
    }

    auto* centre = vehicleRoot.get();
    if (!centre) {
        // The flag limits the error to one message, not one per frame.
        if (!reportedNoCentre_)
            engine().log().error("CamRoate on " + object().name() +
                                 ": no orbit centre (no object tagged Player and no vehicleRoot)");
        reportedNoCentre_ = true;
        return;
    }
    transform().rotateAround(centre->transform().position(), {0, 1, 0}, x);
}

void CamRoate::reflect(engine::TypeBuilder<CamRoate>& t) {
    t.field("cameraRotateSpeed", &CamRoate::cameraRotateSpeed)
        .field("vehicleRoot", &CamRoate::vehicleRoot)
        .field("x", &CamRoate::x);
}

}  // namespace game
