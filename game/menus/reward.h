// The coin refresher: pays 500 coins every time its object is shown and keeps a text showing the
// balance.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/script.h"
#include "engine/ui/ui.h"

namespace game {

class reward : public engine::Script {
public:
    engine::Ref<engine::Text> txt;

    void onEnable() override;
    void onUpdate() override;

    static void reflect(engine::TypeBuilder<reward>& t);
};

}  // namespace game
