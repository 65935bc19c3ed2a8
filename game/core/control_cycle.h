// Shared by both driving scenes: the control-type cycle and the rewarded-video request that pays for it.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/physics/vehicle_controller.h"
#include "game/ads/AdmobAdManager.h"

namespace game {

// Each granted control change moves "Controled" one step (0 -> 1 -> 2 -> 0) and sets the matching touch
// control scheme (steering wheel, touch buttons, tilt) in the vehicle controller's shared settings. A
// stored value outside the cycle changes neither. The key and the scheme change together or not at all.
void advanceControlType(engine::PreferenceStore& prefs, engine::VehicleSettings& settings);

// Asks the ad manager for a rewarded video whose reward runs `reward` on `script`. The reward may arrive
// after the scene has gone; then there is nothing left to change, and nothing runs.
template <class S>
void requestRewardedVideo(S& script, void (S::*reward)()) {
    auto* manager = AdmobAdManager::instance.get();
    if (!manager) {
        script.engine().log().info(script.className() + ": no ad manager, so no rewarded video and no reward");
        return;
    }
    engine::Ref<S> self(&script);
    manager->ShowRewardedVideoAd([self, reward] {
        if (S* s = self.get())
            s->engine().guarded(*s, "rewarded video reward", [s, reward] { (s->*reward)(); });
    });
}

}  // namespace game
