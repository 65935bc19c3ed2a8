/*
 * Funnels balance changes, the welcome bonus included, through addCoins, so they share one key and
 * one saturation rule.
 */
#include "game/core/coins.h"

#include <algorithm>
#include <limits>

#include "engine/platform/prefs.h"
#include "game/core/prefs_keys.h"

namespace game {

int coins(const engine::PreferenceStore& prefs) {
    return keys::coins.read(prefs);
}

int addCoins(engine::PreferenceStore& prefs, std::int64_t delta) {
    // Added in 64 bits so that the clamp sees the true sum: 2147483647 plus 400 is stored as
    // 2147483647.
    std::int64_t sum = static_cast<std::int64_t>(keys::coins.read(prefs)) + delta;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    keys::coins.write(prefs, static_cast<int>(sum));
    return static_cast<int>(sum);
}

bool payWelcomeBonus(engine::PreferenceStore& prefs) {
    if (keys::welcomeBonus.read(prefs) > 0) return false;
    addCoins(prefs, 400);
    keys::welcomeBonus.write(prefs, keys::welcomeBonus.read(prefs) + 1);
    return true;
}

}  // namespace game
