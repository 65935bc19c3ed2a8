/*
 * Turns button presses in the cabin into changes on the vehicle and on scene objects, and keeps
 * the displays in step with them. The gear lives in the vehicle's canReverse flag and the
 * headlight and mirror states in the objects' own active flags; just the indicator side and the
 * starting pose are remembered here. Each frame the gear objects and the mirror button are matched
 * to what they follow, while the indicator objects change on a press. References that are not set
 * are skipped.
 */
#include "game/props/CabinControls.h"

#include "engine/physics/rigidbody.h"

namespace game {

namespace {

// Runs every frame for the gear lists, so setActive is called just on objects whose state differs.
// Empty references are passed over.
void showAll(const CabinControls::ObjectList& objects, bool shown) {
    for (auto& o : objects)
        if (engine::SceneObject* s = o.get(); s && s->activeSelf() != shown) s->setActive(shown);
}

}  // namespace

void CabinControls::onUpdate() {
    engine::VehicleController* bus = vehicle.get();
    // The pose is taken once, in the first update that finds a vehicle. If the reference is still
    // empty, the next frame tries again, and respawn does nothing until then.
    if (bus && !placed_) {
        placed_ = true;
        startPosition_ = bus->object().transform().position();
        startRotation_ = bus->object().transform().rotation();
    }
    followGear();
    followView();
}

// The gear shows what the vehicle is in, whoever changed it.
void CabinControls::followGear() {
    const engine::VehicleController* bus = vehicle.get();
    if (!bus) return;
    showAll(whileDrive, !bus->canReverse);
    showAll(whileReverse, bus->canReverse);
}

void CabinControls::followView() {
    engine::SceneObject* button = mirrorButton.get();
    engine::SceneObject* view = insideView.get();
    // Without an inside view the condition is false, so the button is hidden. As in showAll,
    // setActive is called on a change and not every frame.
    if (button && button->activeSelf() != (view && view->activeSelf()))
        button->setActive(view && view->activeSelf());
}

void CabinControls::playClick() {
    if (auto* c = click.get()) c->play();
}

void CabinControls::drive() {
    playClick();
    if (auto* bus = vehicle.get()) bus->canReverse = false;
    // Updates the gear objects within the press instead of leaving them to the next onUpdate.
    followGear();
}

void CabinControls::reverse() {
    playClick();
    if (auto* bus = vehicle.get()) bus->canReverse = true;
    followGear();
}

void CabinControls::hornon() {
    if (auto* h = horn.get()) h->play();
}

void CabinControls::hornoff() {
    if (auto* h = horn.get()) h->stop();
}

// One indicator at a time: the other side's goes off, and a second press of the same side ends it.
void CabinControls::indicate(Indicator side) {
    // One field holds the side, so both sides cannot be on together. From Left, a press of right
    // gives Right and a second press of right gives Off.
    playClick();
    indicator_ = indicator_ == side ? Indicator::Off : side;
    showIndicator();
}

void CabinControls::showIndicator() {
    // Both lists are set on each press, so changing sides switches the old lamps off in the same
    // call. The sound object stays active through a change of side and goes off when the indicator
    // does.
    showAll(leftLamps, indicator_ == Indicator::Left);
    showAll(rightLamps, indicator_ == Indicator::Right);
    if (auto* s = indicatorSound.get()) s->setActive(indicator_ != Indicator::Off);
}

void CabinControls::indicateleft() {
    indicate(Indicator::Left);
}

void CabinControls::indicateright() {
    indicate(Indicator::Right);
}

void CabinControls::lights() {
    playClick();
    // The object's own active flag is the switch state, so a change made elsewhere is respected by
    // the next press.
    if (auto* h = headlights.get()) h->setActive(!h->activeSelf());
}

void CabinControls::announce() {
    if (auto* a = announcement.get()) a->play();
}

// Only while the inside view is shown: its mirror views belong to it.
void CabinControls::mirrorviews() {
    engine::SceneObject* view = insideView.get();
    if (!view || !view->activeSelf()) return;
    playClick();
    // The mirrors act as one group: if at least one is shown, the press hides them all, and they
    // are shown together when none was.
    bool shown = false;
    for (auto& m : mirrors)
        if (engine::SceneObject* o = m.get()) shown = shown || o->activeSelf();
    showAll(mirrors, !shown);
}

// Back to where the level put the bus, standing: the way out of a corner the bus cannot leave.
void CabinControls::respawn() {
    engine::VehicleController* bus = vehicle.get();
    if (!bus || !placed_) return;
    engine::SceneObject& o = bus->object();
    o.transform().setPosition(startPosition_);
    o.transform().setRotation(startRotation_);
    // Moving the transform does not stop the body, so its speed and spin are cleared or the bus
    // would carry on from its starting place. A kinematic body is not driven by velocity and is
    // left alone.
    if (auto* body = o.getComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

void CabinControls::reflect(engine::TypeBuilder<CabinControls>& t) {
    t.field("vehicle", &CabinControls::vehicle)
        .field("whileDrive", &CabinControls::whileDrive)
        .field("whileReverse", &CabinControls::whileReverse)
        .field("horn", &CabinControls::horn)
        .field("leftLamps", &CabinControls::leftLamps)
        .field("rightLamps", &CabinControls::rightLamps)
        .field("indicatorSound", &CabinControls::indicatorSound)
        .field("headlights", &CabinControls::headlights)
        .field("announcement", &CabinControls::announcement)
        .field("click", &CabinControls::click)
        .field("insideView", &CabinControls::insideView)
        .field("mirrors", &CabinControls::mirrors)
        .field("mirrorButton", &CabinControls::mirrorButton)
        .action("drive", &CabinControls::drive)
        .action("reverse", &CabinControls::reverse)
        .action("hornon", &CabinControls::hornon)
        .action("hornoff", &CabinControls::hornoff)
        .action("indicateleft", &CabinControls::indicateleft)
        .action("indicateright", &CabinControls::indicateright)
        .action("lights", &CabinControls::lights)
        .action("announce", &CabinControls::announce)
        .action("mirrorviews", &CabinControls::mirrorviews)
        .action("respawn", &CabinControls::respawn);
}

}  // namespace game
