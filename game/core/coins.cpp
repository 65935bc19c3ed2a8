#include "game/core/coins.h"

#include <algorithm>
#include <limits>

#include "engine/platform/prefs.h"

namespace game {

int coins(const engine::PreferenceStore& prefs) {
    return prefs.getInt("coins");
}

int addCoins(engine::PreferenceStore& prefs, std::int64_t delta) {
    std::int64_t sum = static_cast<std::int64_t>(prefs.getInt("coins")) + delta;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    prefs.setInt("coins", static_cast<int>(sum));
    return static_cast<int>(sum);
}

bool payWelcomeBonus(engine::PreferenceStore& prefs) {
    if (prefs.getInt("c") > 0) return false;
    addCoins(prefs, 400);
    prefs.setInt("c", prefs.getInt("c") + 1);
    return true;
}

}  // namespace game
