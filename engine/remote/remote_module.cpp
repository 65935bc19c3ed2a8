// Gives each engine its remote configuration service, advanced once a frame in real time.
#include <memory>

#include "engine/core/engine.h"
#include "engine/remote/remote_config.h"

namespace engine {

namespace {

class RemoteConfigSystem : public System {
public:
    explicit RemoteConfigSystem(Engine& engine) : engine_(engine), service(engine) {}
    void lateUpdate() override { service.advance(engine_.time().realDelta()); }
    void onLaunch() override { service.reset(); }

private:
    Engine& engine_;

public:
    remote::RemoteConfigService service;
};

}  // namespace

void installRemoteConfig(Engine& engine) {
    auto system = std::make_shared<RemoteConfigSystem>(engine);
    engine.addSystem(*system);
    engine.provide<remote::RemoteConfigService>(
        std::shared_ptr<remote::RemoteConfigService>(system, &system->service));
}

}  // namespace engine
