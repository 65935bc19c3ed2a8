// Turns its object by one degree per frame about its own Z axis (clockwise seen from the front).
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class Rotation : public engine::Script {
public:
    void onUpdate() override;

    static void reflect(engine::TypeBuilder<Rotation>& t);
};

}  // namespace game
