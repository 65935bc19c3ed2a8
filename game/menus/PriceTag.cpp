#include "game/menus/PriceTag.h"

#include <string>

#include "engine/core/engine.h"
#include "game/core/bus_table.h"

namespace game {

void PriceTag::onEnable() {
    showState();
}

// Every frame, as a purchase happens while the tag is on screen.
void PriceTag::onUpdate() {
    showState();
}

void PriceTag::showState() {
    const Bus* entry = busNumbered(bus);
    if (!entry || entry->price == 0) {
        // A tag on a free bus or on no bus would never change: the scene is wrong, and the tag says so
        // once and leaves what the scene shows.
        if (reportedBus_ != bus) {
            reportedBus_ = bus;
            engine().log().error("PriceTag on '" + object().name() + "': bus " + std::to_string(bus) +
                                 " is no bus that is sold (2 to " + std::to_string(buses().size()) + ")");
        }
        return;
    }
    const bool isOwned = game::owned(engine().prefs(), *entry);
    for (auto& o : forSale)
        if (engine::SceneObject* part = o.get(); part && part->activeSelf() == isOwned)
            part->setActive(!isOwned);
    for (auto& o : owned)
        if (engine::SceneObject* part = o.get(); part && part->activeSelf() != isOwned)
            part->setActive(isOwned);
}

void PriceTag::reflect(engine::TypeBuilder<PriceTag>& t) {
    t.field("bus", &PriceTag::bus).field("forSale", &PriceTag::forSale).field("owned", &PriceTag::owned);
}

}  // namespace game
