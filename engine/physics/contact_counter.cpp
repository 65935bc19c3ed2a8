/*
 * Each contact callback passes the other object through counts(), which filters it by tag, records
 * its name and logs it if asked; the matching counter goes up only when that returns true.
 */
#include "engine/physics/contact_counter.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

bool ContactCounter::counts(SceneObject& other, const char* what) {
    // A rejected contact leaves the log and `last` untouched too, so `last` keeps naming the
    // latest contact that passed the filter until reset() empties it.
    if (!onlyTag.empty() && !other.compareTag(onlyTag)) return false;
    last = other.name();
    if (logContacts) engine().log().info(object().name() + ": " + what + " " + other.name());
    return true;
}

void ContactCounter::onTriggerEnter(SceneObject& other) {
    if (counts(other, "trigger entered by")) ++enters;
}

void ContactCounter::onTriggerExit(SceneObject& other) {
    if (counts(other, "trigger left by")) ++exits;
}

void ContactCounter::onCollisionEnter(SceneObject& other) {
    if (counts(other, "collision with")) ++collisions;
}

void ContactCounter::reset() {
    enters = exits = collisions = 0;
    last.clear();
}

void ContactCounter::reflect(TypeBuilder<ContactCounter>& t) {
    t.field("enters", &ContactCounter::enters)
        .field("exits", &ContactCounter::exits)
        .field("collisions", &ContactCounter::collisions)
        .field("last", &ContactCounter::last)
        .field("onlyTag", &ContactCounter::onlyTag)
        .field("logContacts", &ContactCounter::logContacts)
        .action("reset", &ContactCounter::reset);
}

}  // namespace engine
