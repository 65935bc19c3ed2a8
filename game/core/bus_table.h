// The five buses of the showroom, as every scene dresses them. Two scene objects stand for the two bus
// models; the shared body material of model one wears one of four skins (the scenes' `texture1` to
// `texture4`), model two has a livery of its own. In the route scene bus k also shows steering wheel
// `steering<k>`. Bus 1 is free; bus k + 1 is bought under the key "car" + k, which then holds k.
//
// The table is content/buses.json (with the skin colours the content tools paint on every scene's
// textures); the build compiles its rows in, so this header is the one place scripts look a bus up.
#pragma once

#include <span>

namespace engine {
class PreferenceStore;
}

namespace game {

enum class BusModel { one = 1, two = 2 };

struct Bus {
    int number;      // 1 to 5, mainmanu.forbus
    BusModel model;  // which of the scene's two bus models shows
    int skin;        // 1 to 4: model one's skin; 0 for model two
    int price;       // in coins; 0 = owned from the start
};

std::span<const Bus> buses();
// The bus with this number, or null for a number the showroom never produces (0 before the menu ran).
const Bus* busNumbered(int number);

// Of a scene's four skin fields (`texture1` to `texture4`, in order), the one the bus wears; null for a bus
// of model two, which keeps the shared material as it is.
template <class Skin>
Skin* wornSkin(const Bus& bus, Skin* skin1, Skin* skin2, Skin* skin3, Skin* skin4) {
    Skin* skins[] = {skin1, skin2, skin3, skin4};
    return bus.skin > 0 ? skins[bus.skin - 1] : nullptr;
}

// Bus 1 is always owned; bus k + 1 once "car" + k holds k.
bool owned(const engine::PreferenceStore& prefs, const Bus& bus);
void markOwned(engine::PreferenceStore& prefs, const Bus& bus);

}  // namespace game
