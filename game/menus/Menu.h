// The alternate menu: a main panel with play, exit, rate, privacy-policy and sound buttons; play leads,
// after a short wait panel, to the garage panel.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class Menu : public engine::Script {
public:
    engine::Ref<engine::SceneObject> menupanel;
    engine::Ref<engine::SceneObject> exitpanel;
    engine::Ref<engine::SceneObject> garagepanel;
    engine::Ref<engine::SceneObject> adsloadingpanel;

    void onStart() override;

    void Play();
    void garageinter();
    void Exit();
    void No();
    void Yes();
    void Privacy();
    void Rate();
    // Note the direction: soundon silences the game and stores 0, soundoff restores it and stores 1.
    void soundon();
    void soundoff();

    static void reflect(engine::TypeBuilder<Menu>& t);

private:
    engine::Routine garageload();
};

}  // namespace game
