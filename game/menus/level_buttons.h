// The lock walk shared by the three level lists: a level button carries a UI button whose interactable
// flag is its lock state, and its first child is the lock picture drawn over it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class Engine;
}

namespace game {

// Opens every button at list position i whose flag `prefix` + i holds exactly 1. Other values leave the
// button as the scene made it: nothing here ever locks a button. A list entry that is not a level button
// is reported (naming `owner` and the entry) and skipped.
void unlockLevelButtons(engine::Engine& engine, const std::vector<engine::Ref<engine::SceneObject>>& buttons,
                        const std::string& prefix, const std::string& owner);

}  // namespace game
