// The coin balance ("coins" in the preference store). Every change is a read, an addition and a write
// that follow each other directly; the sum saturates at the limits of the stored integer instead of
// wrapping round.
#pragma once

#include <cstdint>

namespace engine {
class PreferenceStore;
}

namespace game {

int coins(const engine::PreferenceStore& prefs);
// Adds `delta` (negative to spend) and returns the new balance.
int addCoins(engine::PreferenceStore& prefs, std::int64_t delta);

// The welcome bonus, once per install: while "c" is 0 or less, 400 coins and "c" gains 1. Both menus
// run it when they start, so whichever starts first pays. Returns whether it paid.
bool payWelcomeBonus(engine::PreferenceStore& prefs);

}  // namespace game
