/*
 * Plays v_sound whenever an object tagged "rock" enters the trigger.
 */
#include "game/route/whel.h"

namespace game {

void whel::onTriggerEnter(engine::SceneObject& other) {
    if (other.compareTag("rock")) v_sound->play();
}

void whel::reflect(engine::TypeBuilder<whel>& t) {
    t.field("v_sound", &whel::v_sound);
}

}  // namespace game
