// What the route controller's source files share: the guarded step of the set-up and the dashboard,
// the advert facade reached null-safe, and the placement of the bus on a point.
#pragma once

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/ads/AdsManager.h"
#include "game/route/gameplay.h"

namespace game {

namespace gameplay_detail {

// An advert that cannot be asked for never holds up the scene's own sequence.
inline AdsManager* ads() {
    return AdsManager::instance.get();
}

inline void placeOn(engine::SceneObject& mover, const engine::SceneObject& point) {
    mover.transform().setPosition(point.transform().position());
    mover.transform().setRotation(point.transform().rotation());
}

}  // namespace gameplay_detail

template <class F>
void gameplay::guardedStep(const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        std::string line = std::string("gameplay ") + what + ": " + e.what() + "; the step is skipped";
        if (reported_.insert(line).second) engine().log().error(line);
    }
}

}  // namespace game
