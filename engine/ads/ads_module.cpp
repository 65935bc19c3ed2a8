// Gives each engine its simulated advertising network, advanced once a frame in real time.
#include <memory>

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

class AdvertisingSystem : public System {
public:
    explicit AdvertisingSystem(Engine& engine) : engine_(engine), network(engine) {}
    void lateUpdate() override { network.advance(engine_.time().realDelta()); }
    void onLaunch() override { network.reset(); }

private:
    Engine& engine_;

public:
    ads::AdNetwork network;
};

}  // namespace

void installAdvertising(Engine& engine) {
    auto system = std::make_shared<AdvertisingSystem>(engine);
    engine.addSystem(*system);
    // The service is the network inside the system; both live as long as the engine's services.
    engine.provide<ads::AdNetwork>(std::shared_ptr<ads::AdNetwork>(system, &system->network));
}

}  // namespace engine
