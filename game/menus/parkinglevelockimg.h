#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class parkinglevelockimg : public engine::Script {
public:
    static int parkinglevel;

    static void reflect(engine::TypeBuilder<parkinglevelockimg>& t);
};

}  // namespace game
