// Registers the physics types and gives each engine its physics world.
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_counter.h"
#include "engine/physics/path_movers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

namespace {
// Fields of a base class (a collider's trigger flag, a held button's pressed flag) are inherited.
template <class T, class Base>
void addDerived(const char* name) {
    TypeInfo& info = types().add<T>(name);
    info.base = types().find(typeid(Base));
}
}  // namespace

void registerPhysicsTypes() {
    types().add<Rigidbody>("Rigidbody");
    types().add<Collider>("Collider");
    addDerived<BoxCollider, Collider>("BoxCollider");
    addDerived<CylinderCollider, Collider>("CylinderCollider");
    addDerived<SphereCollider, Collider>("SphereCollider");
    types().add<VehicleSettings>("VehicleSettings");
    types().add<HoldButton>("HoldButton");
    addDerived<PedalButton, HoldButton>("PedalButton");
    addDerived<SteerButton, HoldButton>("SteerButton");
    types().add<SteeringWheel>("SteeringWheel");
    types().add<VehicleController>("VehicleController");
    types().add<NavigationMover>("NavigationMover");
    types().add<SplineMover>("SplineMover");
    types().add<ContactCounter>("ContactCounter");
}

void installPhysics(Engine& engine) {
    auto& physics = engine.provide(std::make_shared<PhysicsWorld>(engine));
    engine.addSystem(physics);
}

}  // namespace engine
