/*
 * Ties the two trigger callbacks into a hold on stp: a "backcube" entering pauses it, one leaving
 * resumes it.
 */
#include "game/route/splinstop.h"

namespace game {

void splinstop::onTriggerEnter(engine::SceneObject& other) {
    if (other.compareTag("backcube")) stp->pause(0);  // held until resumed
}

void splinstop::onTriggerExit(engine::SceneObject& other) {
    if (other.compareTag("backcube")) stp->resume();
}

void splinstop::reflect(engine::TypeBuilder<splinstop>& t) {
    t.field("stp", &splinstop::stp);
}

}  // namespace game
