// Route guidance for the driving scenes: a cue on the screen that points the way along the level's
// route to the next place the bus must reach (a bus stop, toll gate, railway crossing, the destination,
// the parking bay or the finish, in the order the level is driven), with what it is and how far; the
// turn prompts shown as text as they are heard; and a small map of the streets with the bus, the way
// ahead and the next place.
//
// The guide only reads the level: the route is the level root's "Route" child (its children are the
// waypoints of the lane, in driving order) and the places are the level's trigger zones, recognised by
// their tags. A place is done when the game hides its zone, as every zone hides itself once handled; a
// finish that stays shown stays the target. The guide changes no rule, store or timing of the game.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/ui/minimap.h"
#include "engine/ui/ui.h"

namespace game {

class RouteGuide : public engine::Script {
public:
    // ---- scene data ----
    std::vector<engine::Ref<engine::SceneObject>> levels;  // level roots; the one shown is guided
    engine::Ref<engine::SceneObject> bus;
    engine::Ref<engine::SceneObject> cue;     // an arrow turned to point the way (up = straight on)
    engine::Ref<engine::Text> cueText;        // what the next place is and how far along the route
    engine::Ref<engine::SceneObject> prompt;  // the turn prompt's box, shown while a prompt is up
    engine::Ref<engine::Text> promptText;
    engine::Ref<engine::Minimap> map;
    engine::Ref<engine::SceneObject> mapPanel;  // shown and hidden by `togglemap`
    float lookAhead = 20.0f;                    // metres along the route that the cue points to
    float promptSeconds = 4.0f;                 // how long a heard prompt stays on the screen

    // ---- what the guide shows now (also read by tests and the runner) ----
    std::string target;        // object path of the next place's zone, "" when there is none
    std::string targetKind;    // stop, toll, crossing, destination, bay, finish
    float targetDistance = 0;  // metres along the route from the bus
    float cueAngle = 0;        // degrees the cue is turned from straight on, positive to the left
    std::string promptShown;   // the turn prompt on the screen, "" when none

    void togglemap();

    void onUpdate() override;
    static void reflect(engine::TypeBuilder<RouteGuide>& t);

    struct Place {
        engine::Ref<engine::SceneObject> zone;
        std::string kind, label;
        float along = 0;
    };
    struct TurnZone {
        engine::Ref<engine::SceneObject> zone;
        bool left = false;
        bool wasShown = true;
    };

private:
    void follow(engine::SceneObject& level);
    void guide(const engine::SceneObject& busObject);
    void showTurnPrompts(float along);
    void showPrompt(const std::string& text, double seconds);
    void updateMap(glm::vec2 at, glm::vec2 forward, float along, const Place* next);
    void clear();

    engine::Ref<engine::SceneObject> level_;
    std::vector<glm::vec2> route_;
    std::vector<float> routeAlong_;  // distance from the start to each waypoint
    std::vector<Place> places_;
    std::vector<TurnZone> turnZones_;
    int segment_ = 0;  // the route segment the bus was last beside
    double promptLeft_ = 0;
};

}  // namespace game
