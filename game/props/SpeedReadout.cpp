/*
 * Writes the vehicle's rounded speed with its unit on each update and activates the scale that
 * belongs to the unit. Without a vehicle nothing changes; without settings the unit is km/h. The
 * unit picks the label and the scale alone: the speed reading is not converted here.
 */
#include "game/props/SpeedReadout.h"

#include <cmath>

namespace game {

std::string SpeedReadout::describe(float speed, engine::SpeedUnit unit) {
    // Negative speeds show as 0 and halves round up, so 49.5 shows as 50.
    long shown = std::lround(std::max(0.0f, speed));
    return std::to_string(shown) + (unit == engine::SpeedUnit::Mph ? " mph" : " km/h");
}

void SpeedReadout::onUpdate() {
    const engine::VehicleController* bus = vehicle.get();
    if (!bus) return;
    engine::SpeedUnit unit = settings ? settings->speedUnit : engine::SpeedUnit::Kmh;
    if (auto* text = readout.get()) text->text = describe(bus->speed(), unit);
    if (auto* kmh = kmhScale.get()) kmh->setActive(unit == engine::SpeedUnit::Kmh);
    if (auto* mph = mphScale.get()) mph->setActive(unit == engine::SpeedUnit::Mph);
}

void SpeedReadout::reflect(engine::TypeBuilder<SpeedReadout>& t) {
    t.field("vehicle", &SpeedReadout::vehicle)
        .field("settings", &SpeedReadout::settings)
        .field("readout", &SpeedReadout::readout)
        .field("kmhScale", &SpeedReadout::kmhScale)
        .field("mphScale", &SpeedReadout::mphScale);
}

}  // namespace game
