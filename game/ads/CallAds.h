#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

// A second facade whose operations are there to be bound to UI buttons. Its object survives scene loads.
class CallAds : public engine::Script {
public:
    static engine::Ref<CallAds> instance;

    void showTopAdaptive();
    void hideTopAdaptive();
    void showTopRightLeftBanner();
    void hideTopRightBanner();
    void showRectangleBannerBottomLeft();
    void hideRectangleBannerBottomLeft();

    void onStart() override;

    static void reflect(engine::TypeBuilder<CallAds>& t);
};

}  // namespace game
