// A showroom price tag: while its bus is for sale it shows the price (the coin and the figure), once the
// bus is owned it shows that instead. A tag reading "1000" over a bus the player has just bought reads as
// if the purchase had failed. The tag only reads the ownership keys; when the showroom shows which tag,
// lock and buy button stays the showroom's own business.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class PriceTag : public engine::Script {
public:
    int bus = 0;                                            // the showroom's bus number, 2 to 5
    std::vector<engine::Ref<engine::SceneObject>> forSale;  // shown while the bus is not owned
    std::vector<engine::Ref<engine::SceneObject>> owned;    // shown once it is

    void onEnable() override;
    void onUpdate() override;
    static void reflect(engine::TypeBuilder<PriceTag>& t);

private:
    void showState();
    std::optional<int> reportedBus_;  // the wrong bus number already reported
};

}  // namespace game
