// The pick-completion marker: sits on the pick completion panel and records the level as completed the
// moment the panel is shown. The pick list unlocks the next level from this flag.
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class pickcomplete : public engine::Script {
public:
    void onEnable() override;

    static void reflect(engine::TypeBuilder<pickcomplete>& t);
};

}  // namespace game
