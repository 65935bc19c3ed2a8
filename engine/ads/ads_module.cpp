// Gives each engine its simulated advertising network.
namespace engine {

class Engine;

void installAdvertising(Engine&) {}

}  // namespace engine
