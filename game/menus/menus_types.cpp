// The menus subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"
#include "game/menus/DailyReward.h"
#include "game/menus/GargeScript.h"
#include "game/menus/GargeScript1.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/Menu.h"
#include "game/menus/Player_Profile.h"
#include "game/menus/PriceTag.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "game/menus/reward.h"

namespace game {

// Puts the menu scripts into the registry that engine::types() returns, each under a text name
// spelled exactly like its class, odd spellings such as "GargeScript" included. A lookup by name
// can find these classes once this has run. A new menu script needs its header included above,
// since add is instantiated with the class, and a line here.
void registerMenusTypes() {
    engine::types().add<mainmanu>("mainmanu");
    engine::types().add<picklevellockimg>("picklevellockimg");
    engine::types().add<parkinglevelockimg>("parkinglevelockimg");
    engine::types().add<LevelSelection>("LevelSelection");
    engine::types().add<Player_Profile>("Player_Profile");
    engine::types().add<DailyReward>("DailyReward");
    engine::types().add<reward>("reward");
    engine::types().add<Menu>("Menu");
    engine::types().add<GargeScript>("GargeScript");
    engine::types().add<GargeScript1>("GargeScript1");
    engine::types().add<PriceTag>("PriceTag");
}

}  // namespace game
