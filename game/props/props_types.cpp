// The props subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"
#include "game/props/CabinControls.h"
#include "game/props/CamRoate.h"
#include "game/props/CameraFacing.h"
#include "game/props/CameraaaRotatee.h"
#include "game/props/EngineStartShow.h"
#include "game/props/Rotation.h"
#include "game/props/RouteGuide.h"
#include "game/props/SpeedReadout.h"
#include "game/props/parkingcomplete.h"
#include "game/props/pickcomplete.h"
#include "game/props/roratee.h"
#include "game/props/spd.h"
#include "game/props/spoin.h"

namespace game {

// Adds each class under a string equal to its class name. The string is given apart from the type,
// so renaming a class leaves the registered name as it was until it is changed here too. A further
// script class needs both its include above and a line here.
void registerPropsTypes() {
    engine::types().add<CamRoate>("CamRoate");
    engine::types().add<CameraaaRotatee>("CameraaaRotatee");
    engine::types().add<CameraFacing>("CameraFacing");
    // roratee and Rotation are separate types: the first takes its axis and step from fields, the
    // second has both fixed in code.
    engine::types().add<roratee>("roratee");
    engine::types().add<Rotation>("Rotation");
    engine::types().add<spoin>("spoin");
    engine::types().add<spd>("spd");
    engine::types().add<pickcomplete>("pickcomplete");
    engine::types().add<RouteGuide>("RouteGuide");
    engine::types().add<SpeedReadout>("SpeedReadout");
    engine::types().add<EngineStartShow>("EngineStartShow");
    engine::types().add<CabinControls>("CabinControls");
    engine::types().add<parkingcomplete>("parkingcomplete");
}

}  // namespace game
