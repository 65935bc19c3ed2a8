#include "game/route/traficstop.h"

namespace game {

void traficstop::onTriggerEnter(engine::SceneObject& other) {
    if (!other.compareTag("backcube")) return;
    stp->waiting = true;
    stp->setSpeed(0);
}

// The vehicle always drives on at the same speed, whatever it drove before.
void traficstop::onTriggerExit(engine::SceneObject& other) {
    if (!other.compareTag("backcube")) return;
    stp->waiting = false;
    stp->setSpeed(kResumeSpeed);
}

void traficstop::reflect(engine::TypeBuilder<traficstop>& t) {
    t.field("stp", &traficstop::stp);
}

}  // namespace game
