// The two ways to play the route scene. The menus store the mode number twice: in the static
// `mainmanu.formode` (which decides the cabin display) and in the key "picknew" (which decides the
// level objects switched on); both hold the numbers below, 0 until a mode has been chosen.
#pragma once

namespace game {

enum class RouteMode : int {
    pick = 1,     // drive a city route, serve the stops, reach the destination
    parking = 2,  // manoeuvre into the bay with three chances
};

constexpr int number(RouteMode mode) {
    return static_cast<int>(mode);
}
// Whether a stored mode number is `mode`.
constexpr bool is(int stored, RouteMode mode) {
    return stored == number(mode);
}

}  // namespace game
