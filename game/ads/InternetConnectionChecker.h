#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

class remoteConfig;
class callIntersitialInSeconds;

// The connectivity watchdog: each time the game gains focus it checks the network; offline it freezes
// the game behind a panel, online it unfreezes it and lets the remote configuration resume.
class InternetConnectionChecker : public engine::Script {
public:
    engine::Ref<engine::SceneObject> internetPanel;
    bool isConnected = false;
    bool wasPaused = false;
    engine::Ref<remoteConfig> remote;
    engine::Ref<callIntersitialInSeconds> intersitialAdCaller;
    bool isResumed = false;
    float timeScale = 1;

    void onApplicationFocus(bool focused) override;

    static void reflect(engine::TypeBuilder<InternetConnectionChecker>& t);

private:
    engine::Routine connection();
    bool IsConnected();
    void PauseGame();
    void ResumeGame();
};

}  // namespace game
