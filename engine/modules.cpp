#include "engine/modules.h"

#include "engine/audio/audio.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/script.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {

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
}

void installEngineModules(Engine& /*engine*/) {}

}  // namespace engine
