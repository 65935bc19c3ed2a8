// The garage's behaviour, shared by the two garage scripts `GargeScript` and `GargeScript1`. They differ
// only in owning separate `bustextures` statics, so each derives from this template with itself as
// `Self` and declares its own static.
#pragma once

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/ui/ui.h"
#include "game/core/prefs_keys.h"

namespace game {

template <class Self>
class GarageScreen : public engine::Script {
public:
    // Entry 0 the skin chooser, 1 the panel after choosing, 2 the panel after going back.
    std::vector<engine::Ref<engine::SceneObject>> Panel;
    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::Material> busmat;
    engine::Ref<engine::Texture> texture1, texture2, texture3, texture4;

    void onStart() override {
        engine().time().setTimeScale(1);
        totalCoins->text = std::to_string(keys::totalCash.read(engine().prefs()));
        putSkin(1);
        engine().device().setSleepTimeout(engine::Device::SleepTimeout::Never);
    }

    // The skins stand in a row 1, 2, 3, 4: the right arrows step up, the left arrows down.
    void Left1() { putSkin(1); }
    void Left2() { putSkin(2); }
    void Left3() { putSkin(3); }
    void Right1() { putSkin(2); }
    void Right2() { putSkin(3); }
    void Right3() { putSkin(4); }

    void SelectVehicle() { switchPanel(1); }
    void back() { switchPanel(2); }

protected:
    static void reflectGarage(engine::TypeBuilder<Self>& t) {
        using G = GarageScreen<Self>;
        t.field("Panel", static_cast<decltype(G::Panel) Self::*>(&G::Panel))
            .field("totalCoins", static_cast<decltype(G::totalCoins) Self::*>(&G::totalCoins))
            .field("busmat", static_cast<decltype(G::busmat) Self::*>(&G::busmat))
            .field("texture1", static_cast<decltype(G::texture1) Self::*>(&G::texture1))
            .field("texture2", static_cast<decltype(G::texture2) Self::*>(&G::texture2))
            .field("texture3", static_cast<decltype(G::texture3) Self::*>(&G::texture3))
            .field("texture4", static_cast<decltype(G::texture4) Self::*>(&G::texture4))
            .action("Left1", static_cast<void (Self::*)()>(&G::Left1))
            .action("Left2", static_cast<void (Self::*)()>(&G::Left2))
            .action("Left3", static_cast<void (Self::*)()>(&G::Left3))
            .action("Right1", static_cast<void (Self::*)()>(&G::Right1))
            .action("Right2", static_cast<void (Self::*)()>(&G::Right2))
            .action("Right3", static_cast<void (Self::*)()>(&G::Right3))
            .action("SelectVehicle", static_cast<void (Self::*)()>(&G::SelectVehicle))
            .action("back", static_cast<void (Self::*)()>(&G::back))
            .staticValue("bustextures", &Self::bustextures)
            .resetStatics([] { Self::bustextures = 0; });
    }

private:
    void putSkin(int number) {
        engine::Ref<engine::Texture>* skins[] = {&texture1, &texture2, &texture3, &texture4};
        busmat->texture = *skins[number - 1];
        Self::bustextures = number;
    }

    void switchPanel(std::size_t shown) {
        panel(0).setActive(false);
        panel(shown).setActive(true);
    }

    engine::SceneObject& panel(std::size_t i) {
        if (i >= Panel.size())
            throw std::runtime_error(this->className() + ": Panel has no entry " + std::to_string(i));
        return *Panel[i];
    }
};

}  // namespace game
