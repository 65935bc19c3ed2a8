#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class LevelSelection : public engine::Script {
public:
    static int Levelno;

    static void reflect(engine::TypeBuilder<LevelSelection>& t);
};

}  // namespace game
