#include "game/menus/reward.h"

#include <string>

#include "engine/core/engine.h"
#include "game/core/coins.h"

namespace game {

// Also when the object is shown again later: every showing pays.
void reward::onEnable() {
    addCoins(engine().prefs(), 500);
}

void reward::onUpdate() {
    txt->text = std::to_string(coins(engine().prefs()));
    txt->setEnabled(true);
}

void reward::reflect(engine::TypeBuilder<reward>& t) {
    t.field("txt", &reward::txt);
}

}  // namespace game
