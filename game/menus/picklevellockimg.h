#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class picklevellockimg : public engine::Script {
public:
    static int PickLevels;

    static void reflect(engine::TypeBuilder<picklevellockimg>& t);
};

}  // namespace game
