// The parking-completion marker: sits on the parking completion panel and records the parking level as
// completed the moment the panel is shown.
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class parkingcomplete : public engine::Script {
public:
    void onEnable() override;

    static void reflect(engine::TypeBuilder<parkingcomplete>& t);
};

}  // namespace game
