#include "game/route/toool.h"

#include "engine/core/engine.h"
#include "game/ads/AdsManager.h"
#include "game/core/coins.h"
#include "game/core/freeze_bus.h"
#include "game/menus/picklevellockimg.h"

namespace game {

int toool::count = 0;

// The gates of the first four levels were built out of order: level 1 has the fourth barrier, level 2
// the first and level 4 the second. Level 10 has no gate of its own.
int toool::barrierFor(int pickLevel) {
    constexpr int kBarrierOfLevel[] = {0, 4, 1, 3, 2, 5, 6, 7, 8, 9};
    if (pickLevel < 1 || pickLevel > 9) return 0;
    return kBarrierOfLevel[pickLevel];
}

void toool::onStart() {
    count = 0;
}

void toool::onTriggerEnter(engine::SceneObject& other) {
    if (!other.compareTag("toolcube")) return;
    other.setActive(false);  // each gate acts once per level
    freezeBus(*this, true);
    advertisementpanel->setActive(true);
    startRoutine(adloadingdelay());
}

engine::Routine toool::adloadingdelay() {
    co_await wait(3.0);
    if (auto* ads = AdsManager::instance.get()) ads->showAdmobInterstitial();
    co_await wait(0.1);
    advertisementpanel->setActive(false);
    tool_panel->setActive(true);
}

// Too few coins: the panel stays up with its notice, and the bus waits at the gate.
void toool::coin() {
    auto& prefs = engine().prefs();
    if (coins(prefs) < kToll) {
        ad_txt->setActive(false);
        cash_txt->setActive(true);
        return;
    }
    addCoins(prefs, -kToll);
    tool_panel->setActive(false);
    startRoutine(load_toolup());
}

engine::Routine toool::load_toolup() {
    co_await wait(2.0);
    freezeBus(*this, false);
    door_sound->play();
    const engine::Ref<engine::Animator>* barriers[] = {&tool_ani1, &tool_ani2, &tool_ani3,
                                                       &tool_ani4, &tool_ani5, &tool_ani6,
                                                       &tool_ani7, &tool_ani8, &tool_ani9};
    if (int barrier = barrierFor(picklevellockimg::PickLevels); barrier > 0)
        (*barriers[barrier - 1])->setEnabled(true);
}

void toool::reflect(engine::TypeBuilder<toool>& t) {
    t.field("tool_ani1", &toool::tool_ani1)
        .field("tool_ani2", &toool::tool_ani2)
        .field("tool_ani3", &toool::tool_ani3)
        .field("tool_ani4", &toool::tool_ani4)
        .field("tool_ani5", &toool::tool_ani5)
        .field("tool_ani6", &toool::tool_ani6)
        .field("tool_ani7", &toool::tool_ani7)
        .field("tool_ani8", &toool::tool_ani8)
        .field("tool_ani9", &toool::tool_ani9)
        .field("cash_txt", &toool::cash_txt)
        .field("ad_txt", &toool::ad_txt)
        .field("door_sound", &toool::door_sound)
        .field("tool_panel", &toool::tool_panel)
        .field("advertisementpanel", &toool::advertisementpanel)
        .action("coin", &toool::coin)
        .staticValue("count", &count)
        .resetStatics([] { count = 0; });
}

}  // namespace game
