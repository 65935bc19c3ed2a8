// Spins its object about one of its own axes by a fixed angle every frame (fans, wheels, signs).
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class roratee : public engine::Script {
public:
    float rotateSpeed = 2;  // degrees per frame
    // The first axis set, in the order X, Y, Z, is the one used.
    bool rotateX = false;
    bool rotateY = false;
    bool rotateZ = false;

    void onUpdate() override;

    static void reflect(engine::TypeBuilder<roratee>& t);
};

}  // namespace game
