// Gives each engine its remote configuration service.
namespace engine {

class Engine;

void installRemoteConfig(Engine&) {}

}  // namespace engine
