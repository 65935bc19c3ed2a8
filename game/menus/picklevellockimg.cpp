#include "game/menus/picklevellockimg.h"

#include "engine/core/engine.h"
#include "game/core/links.h"
#include "game/core/prefs_keys.h"
#include "game/core/route_mode.h"
#include "game/menus/level_buttons.h"

namespace game {

int picklevellockimg::PickLevels = 0;

// Completing pick level N stores "levels" + N, which opens entry N: the button of level N + 1.
void picklevellockimg::onStart() {
    unlockLevelButtons(engine(), levels, keys::pickLevelDone, "picklevellockimg");
}

// From the press to the route scene: 2 s, banner and interstitial, 4 s, banners away, 1 s.
void picklevellockimg::Selectlevel(int level2) {
    PickLevels = level2;
    adsloading->setActive(true);
    keys::pickNew.write(engine().prefs(), number(RouteMode::pick));
    PickLevel_Panel->setActive(false);
    invoke(2.0, &picklevellockimg::loadloadinginter);
}

void picklevellockimg::loadloadinginter() {
    loadRouteSceneAfterAdverts(*this, adsloading, loading_panel);
}

void picklevellockimg::GameAdButton() {
    openLink(engine(), "othergame");
}

void picklevellockimg::reflect(engine::TypeBuilder<picklevellockimg>& t) {
    t.staticValue("PickLevels", &PickLevels).resetStatics([] { PickLevels = 0; });
    t.field("PickLevel_Panel", &picklevellockimg::PickLevel_Panel)
        .field("loading_panel", &picklevellockimg::loading_panel)
        .field("adsloading", &picklevellockimg::adsloading)
        .field("levels", &picklevellockimg::levels)
        .action("Selectlevel", &picklevellockimg::Selectlevel)
        .action("GameAdButton", &picklevellockimg::GameAdButton)
        .action("loadloadinginter", &picklevellockimg::loadloadinginter);
}

}  // namespace game
