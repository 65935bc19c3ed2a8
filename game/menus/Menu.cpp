/*
 * Switches a menu between its main, exit and garage panels and keeps the sound choice in the
 * prefs. Starting the scene restores normal time, applies the stored choice and pays the welcome
 * bonus. Play reaches the garage in two steps, a timed call and then a routine, while a wait panel
 * is up; the exit panel either returns to the menu or quits.
 */
#include "game/menus/Menu.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/core/coins.h"
#include "game/core/links.h"
#include "game/core/prefs_keys.h"

namespace game {

void Menu::onStart() {
    engine().time().setTimeScale(1);
    // "sound": anything but 0 mutes, then 1 gives full volume; 0 leaves the volume as the previous
    // scene set it.
    int sound = keys::alternateMenuSound.read(engine().prefs());
    // The order matters: a stored 1 is muted and then raised to full, while a stored 2 would stop
    // after the mute.
    if (sound != 0) engine().audio().setVolume(0);
    if (sound == 1) engine().audio().setVolume(1);
    payWelcomeBonus(engine().prefs());
}

// Pressing twice schedules the garage twice; it is shown either way.
void Menu::Play() {
    adsloadingpanel->setActive(true);
    invoke(3.0, &Menu::garageinter);
}

void Menu::garageinter() {
    startRoutine(garageload());
}

engine::Routine Menu::garageload() {
    // The switches below set fixed states instead of toggling, so a second run ends the same way.
    co_await wait(0.001);
    adsloadingpanel->setActive(false);
    menupanel->setActive(false);
    garagepanel->setActive(true);
}

void Menu::Exit() {
    menupanel->setActive(false);
    exitpanel->setActive(true);
}

void Menu::No() {
    exitpanel->setActive(false);
    menupanel->setActive(true);
}

void Menu::Yes() {
    engine().device().quit();
}
void Menu::Privacy() {
    openLink(engine(), "privacy");
}
void Menu::Rate() {
    openLink(engine(), "store");
}

void Menu::soundon() {
    // With 0 stored, neither volume test in onStart matches at the next start.
    keys::alternateMenuSound.write(engine().prefs(), 0);
    engine().audio().setVolume(0);
}

void Menu::soundoff() {
    keys::alternateMenuSound.write(engine().prefs(), 1);
    engine().audio().setVolume(1);
}

void Menu::reflect(engine::TypeBuilder<Menu>& t) {
    t.field("menupanel", &Menu::menupanel)
        .field("exitpanel", &Menu::exitpanel)
        .field("garagepanel", &Menu::garagepanel)
        .field("adsloadingpanel", &Menu::adsloadingpanel)
        .action("Play", &Menu::Play)
        .action("garageinter", &Menu::garageinter)
        .action("Exit", &Menu::Exit)
        .action("No", &Menu::No)
        .action("Yes", &Menu::Yes)
        .action("Privacy", &Menu::Privacy)
        .action("Rate", &Menu::Rate)
        .action("soundon", &Menu::soundon)
        .action("soundoff", &Menu::soundoff);
}

}  // namespace game
