// Registers the physics types and gives each engine its physics world.
namespace engine {

class Engine;

void registerPhysicsTypes() {}
void installPhysics(Engine&) {}

}  // namespace engine
