#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"
#include "engine/ui/ui.h"

namespace game {

class InternetConnectionChecker;

// The timed interstitial: a countdown that requests an interstitial every period, announcing the last
// five seconds with a badge. Every interstitial request anywhere in the game restarts it.
class callIntersitialInSeconds : public engine::Script {
public:
    int secondsToShowAds = 120;
    engine::Ref<engine::SceneObject> adInImage;
    engine::Ref<engine::Text> adInText;
    static engine::Ref<callIntersitialInSeconds> instance;
    engine::Ref<InternetConnectionChecker> checkInternet;

    void startTimer();
    void resetTimer();

    void onStart() override;

    static void reflect(engine::TypeBuilder<callIntersitialInSeconds>& t);

private:
    engine::Routine timer();
};

}  // namespace game
