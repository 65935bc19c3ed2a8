#include "game/props/spd.h"

namespace game {

float spd::needleAngle(float speed, engine::SpeedUnit unit) {
    return unit == engine::SpeedUnit::Kmh ? speed * 3.0f : speed * 0.62f;
}

void spd::onUpdate() {
    KMH = activePlayerVehicle->speed();
    auto* needle = KMHNeedle.get();
    if (!needle) return;
    KMHNeedleRotation = needleAngle(KMH, u->speedUnit);
    // Seen from the front a faster bus turns the needle clockwise: the angle goes in negated.
    glm::vec3 euler = needle->transform().eulerAngles();
    needle->transform().setEulerAngles({euler.x, euler.y, -KMHNeedleRotation});
}

void spd::reflect(engine::TypeBuilder<spd>& t) {
    t.field("KMHNeedle", &spd::KMHNeedle)
        .field("activePlayerVehicle", &spd::activePlayerVehicle)
        .field("u", &spd::u)
        .field("KMH", &spd::KMH)
        .field("KMHNeedleRotation", &spd::KMHNeedleRotation);
}

}  // namespace game
