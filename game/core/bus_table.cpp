/*
 * Holds the bus rows as a compile-time array and answers lookups and ownership from it and the
 * preference store.
 */
#include "game/core/bus_table.h"

#include "game/core/prefs_keys.h"

namespace game {

namespace {
constexpr Bus kBuses[] = {
#include "game/core/bus_rows.inc"
};
}  // namespace

std::span<const Bus> buses() {
    return kBuses;
}

const Bus* busNumbered(int number) {
    if (number < 1 || number > static_cast<int>(std::size(kBuses))) return nullptr;
    // Lookup is by position, so the rows must stay in number order without gaps: number 3 reads
    // kBuses[2].
    return &kBuses[number - 1];
}

bool owned(const engine::PreferenceStore& prefs, const Bus& bus) {
    if (bus.price == 0) return true;
    int k = bus.number - 1;
    return keys::ownedBus.read(prefs, k) == k;
}

void markOwned(engine::PreferenceStore& prefs, const Bus& bus) {
    int k = bus.number - 1;
    keys::ownedBus.write(prefs, k, k);
}

}  // namespace game
