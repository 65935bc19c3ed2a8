#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class mainmanu : public engine::Script {
public:
    static int forbus;
    static int formode;
    static bool forsound;

    static void reflect(engine::TypeBuilder<mainmanu>& t);
};

}  // namespace game
