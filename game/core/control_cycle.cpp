#include "game/core/control_cycle.h"

namespace game {

namespace {
struct ControlStep {
    int before;
    int after;
    engine::ControlScheme scheme;
};
constexpr ControlStep kControlCycle[] = {
    {0, 1, engine::ControlScheme::Wheel},
    {1, 2, engine::ControlScheme::Buttons},
    {2, 0, engine::ControlScheme::Tilt},
};
}  // namespace

void advanceControlType(engine::PreferenceStore& prefs, engine::VehicleSettings& settings) {
    int position = prefs.getInt("Controled");
    for (const ControlStep& step : kControlCycle) {
        if (step.before != position) continue;
        prefs.setInt("Controled", step.after);
        settings.controlScheme = step.scheme;
        return;
    }
}

}  // namespace game
