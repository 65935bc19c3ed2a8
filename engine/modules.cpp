#include "engine/modules.h"

#include "engine/audio/audio.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/script.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {

// Each part of the engine registers its own types and installs its own services, in its own file.
void registerPhysicsTypes();
void installPhysics(Engine& engine);
void installAdvertising(Engine& engine);
void installRemoteConfig(Engine& engine);

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    types().add<Component>("Component");
    types().add<Script>("Script");
    registerAssetTypes();
    registerUiTypes();
    registerRenderTypes();
    registerAudioTypes();
    registerPhysicsTypes();
}

void installEngineModules(Engine& engine) {
    installPhysics(engine);
    installAdvertising(engine);
    installRemoteConfig(engine);
}

}  // namespace engine
