// What the three level lists share: the lock walk (a level button carries a UI button whose interactable
// flag is its lock state, and its first child is the lock picture drawn over it) and the advertising
// moment before the play scene loads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/core/prefs_keys.h"

namespace engine {
class Engine;
class Script;
}  // namespace engine

namespace game {

// Opens every button at list position i whose flag `flags` + i holds exactly 1. Other values leave the
// button as the scene made it: nothing here ever locks a button. A list entry that is not a level button
// is reported (naming `owner` and the entry) and skipped.
void unlockLevelButtons(engine::Engine& engine, const std::vector<engine::Ref<engine::SceneObject>>& buttons,
                        const IntKeyFamily& flags, const std::string& owner);

// The route scene's two lists (pick and parking), 2 seconds after the level was chosen: the bottom-left
// rectangle banner and an interstitial are asked for, the advert-wait panel gives way to the loading
// panel, and `loadlevel` runs on `list`: 4 s, both banners away, 1 s, then "gameplay" loads.
void loadRouteSceneAfterAdverts(engine::Script& list, const engine::Ref<engine::SceneObject>& adsloading,
                                const engine::Ref<engine::SceneObject>& loadingPanel);

// The bottom-left rectangle banner and an interstitial, asked for while the loading panel comes up.
void requestLevelAdverts();
// The top banner, then the bottom-left banner, go before the play scene loads.
void hideLevelBanners();

}  // namespace game
