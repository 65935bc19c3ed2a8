/*
 * Forwards component and script calls to what the owning object leads to: its transform, its world
 * and, through the world, the engine and its scheduler. transform, engine and the Script methods
 * dereference that object, so the component must be attached first.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->world().engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag has already changed, so the world sees the new state. A component without an object
    // just keeps the flag.
    if (object_) object_->world().onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && alive() && object_ && object_->activeInHierarchy() && !object_->destroyed();
}

const std::string& Component::className() const {
    // Static because it is returned by reference.
    static const std::string unknown = "Component";
    const TypeInfo* info = types().typeOf(*this);
    return info ? info->name : unknown;
}

void Component::reflect(TypeBuilder<Component>& t) {
    t.property<bool>("enabled", [](const Component& c) { return c.isEnabled(); },
                     [](Component& c, bool on) { c.setEnabled(on); });
}

void Script::startRoutine(Routine routine) { engine().scheduler().start(*this, std::move(routine)); }
void Script::stopRoutines() { engine().scheduler().stopRoutines(*this); }
void Script::invoke(double seconds, std::function<void()> call) {
    engine().scheduler().invoke(*this, seconds, std::move(call));
}
void Script::cancelInvokes() { engine().scheduler().cancelInvokes(*this); }

}  // namespace engine
