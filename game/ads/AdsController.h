#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

// A placeholder that scenes carry on advert objects; its enable and disable hooks are empty on purpose.
class AdsController : public engine::Script {
public:
    void onEnable() override {}
    void onDisable() override {}

    static void reflect(engine::TypeBuilder<AdsController>& t);
};

}  // namespace game
