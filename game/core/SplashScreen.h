// The splash screen: privacy acceptance, then the main menu.
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace game {

class SplashScreen : public engine::Script {
public:
    void onStart() override;

    void Accept();
    void Privacy();

    static void reflect(engine::TypeBuilder<SplashScreen>& t);

private:
    engine::Routine mainmanuloading();
};

}  // namespace game
