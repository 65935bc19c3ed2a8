#include "game/menus/LevelSelection.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/core/prefs_keys.h"
#include "game/menus/level_buttons.h"

namespace game {

int LevelSelection::Levelno = 0;

// "level" + L marks level index L itself as completed, so the list offers it for replay.
void LevelSelection::onStart() {
    unlockLevelButtons(engine(), LevelButton, keys::secondLevelDone, "LevelSelection");
    engine().device().setSleepTimeout(engine::Device::SleepTimeout::Never);
    // The second scene's "Sound": 0 mutes, then anything but 1 gives full volume, so only a stored 1
    // leaves the volume as it was.
    int sound = keys::secondSceneSound.read(engine().prefs());
    if (sound == 0) engine().audio().setVolume(0);
    if (sound != 1) engine().audio().setVolume(1);
}

// From the press to the second scene: 2 s, banner and interstitial, 8 s, banners away. The list's own
// buttons stay in place under the panels.
void LevelSelection::Selectlevel(int level) {
    Levelno = level;
    keys::secondSceneSound.write(engine().prefs(), 0);
    engine().audio().setVolume(0);
    adsloading->setActive(true);
    startRoutine(Loading1());
}

engine::Routine LevelSelection::Loading1() {
    co_await wait(2.0);
    requestLevelAdverts();
    adsloading->setActive(false);
    Loading->setActive(true);
    co_await wait(8.0);
    hideLevelBanners();
    engine().loadScene("gameplay 8");
}

void LevelSelection::reflect(engine::TypeBuilder<LevelSelection>& t) {
    t.staticValue("Levelno", &Levelno).resetStatics([] { Levelno = 0; });
    t.field("LevelButton", &LevelSelection::LevelButton)
        .field("Loading", &LevelSelection::Loading)
        .field("adsloading", &LevelSelection::adsloading)
        .action("Selectlevel", &LevelSelection::Selectlevel);
}

}  // namespace game
