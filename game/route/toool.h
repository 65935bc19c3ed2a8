// The toll gate, attached to the bus: a toll trigger holds the bus, an interstitial is requested behind
// the ad cover, then the toll panel asks for 100 coins; paying opens the barrier of the current pick
// level and lets the bus go.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/render/render.h"

namespace game {

class toool : public engine::Script {
public:
    engine::Ref<engine::Animator> tool_ani1, tool_ani2, tool_ani3, tool_ani4, tool_ani5;
    engine::Ref<engine::Animator> tool_ani6, tool_ani7, tool_ani8, tool_ani9;
    engine::Ref<engine::SceneObject> cash_txt;  // "not enough coins"
    engine::Ref<engine::SceneObject> ad_txt;
    static int count;
    engine::Ref<engine::AudioSource> door_sound;
    engine::Ref<engine::SceneObject> tool_panel;
    engine::Ref<engine::SceneObject> advertisementpanel;

    static constexpr int kToll = 100;

    void onStart() override;
    void onTriggerEnter(engine::SceneObject& other) override;

    // The pay button of the toll panel.
    void coin();

    engine::Routine adloadingdelay();
    engine::Routine load_toolup();

    // The barrier (1 to 9) that opens on a pick level; 0 where no barrier opens.
    static int barrierFor(int pickLevel);

    static void reflect(engine::TypeBuilder<toool>& t);

private:
};

}  // namespace game
