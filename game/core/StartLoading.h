// The start loading screen: the first screen after the start scene. Its start button shows a loading
// panel, gives the extra interstitial its moment, and leads the first launch to the profile screen and
// every later launch straight to the main menu.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class StartLoading : public engine::Script {
public:
    engine::Ref<engine::SceneObject> loadingpanel1;
    engine::Ref<engine::SceneObject> loadingpanel2;

    void onStart() override;

    void Back();
    void PrivacyPolicy();

    static void reflect(engine::TypeBuilder<StartLoading>& t);

private:
    engine::Routine LoadingDelay();
};

}  // namespace game
