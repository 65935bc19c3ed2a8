/*
 * Finds the stored position in a table of steps, then stores the next position and applies that
 * row's scheme to the settings.
 */
#include "game/core/control_cycle.h"
#include "game/core/prefs_keys.h"

namespace game {

namespace {
struct ControlStep {
    int before;
    int after;
    engine::ControlScheme scheme;
};
// The scheme belongs to the position being entered: a stored 0 becomes 1 and selects the wheel.
constexpr ControlStep kControlCycle[] = {
    {0, 1, engine::ControlScheme::Wheel},
    {1, 2, engine::ControlScheme::Buttons},
    {2, 0, engine::ControlScheme::Tilt},
};
}  // namespace

void advanceControlType(engine::PreferenceStore& prefs, engine::VehicleSettings& settings) {
    int position = keys::controlType.read(prefs);
    for (const ControlStep& step : kControlCycle) {
        if (step.before != position) continue;
        keys::controlType.write(prefs, step.after);
        settings.controlScheme = step.scheme;
        return;
    }
}

}  // namespace game
