#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

// Sits on a UI panel: when the panel is shown it puts up the top adaptive and bottom-left banners and
// asks for an interstitial; when it goes away it takes the banners down again.
class PanelAdsOnOff : public engine::Script {
public:
    void onEnable() override;
    void onDisable() override;
    void onStart() override {}

    static void reflect(engine::TypeBuilder<PanelAdsOnOff>& t);
};

}  // namespace game
