/*
 * Runs the splash screen at normal game speed and answers its two actions: Accept moves on to the
 * main menu scene, Privacy opens the privacy link.
 */
#include "game/core/SplashScreen.h"

#include "engine/core/engine.h"
#include "game/core/links.h"

namespace game {

void SplashScreen::onStart() {
    engine().time().setTimeScale(1);
}

void SplashScreen::Accept() {
    startRoutine(mainmanuloading());
}

void SplashScreen::Privacy() {
    openLink(engine(), "privacy");
}

engine::Routine SplashScreen::mainmanuloading() {
    // Accept has returned before the scene changes.
    co_await wait(0.1);
    engine().loadScene("mainmanu");
}

void SplashScreen::reflect(engine::TypeBuilder<SplashScreen>& t) {
    t.action("Accept", &SplashScreen::Accept).action("Privacy", &SplashScreen::Privacy);
}

}  // namespace game
