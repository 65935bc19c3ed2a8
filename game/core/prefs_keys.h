// Every key the game keeps in the preference store, each declared once here with its type. Scripts read
// and write a key only through these constants, so a misspelt key does not compile instead of silently
// reading 0. The texts are the stored data of every install: they never change.
//
// Keys are case-sensitive: "Sound" (the second scene's audio switch) and "sound" (the alternate menu's)
// are two keys, named here after what they switch. An absent integer reads 0, an absent text reads empty.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game {

// An integer kept under one key.
struct IntKey {
    std::string_view name;
    int read(const engine::PreferenceStore& prefs) const;
    void write(engine::PreferenceStore& prefs, int value) const;
};

// A text kept under one key.
struct TextKey {
    std::string_view name;
    std::string read(const engine::PreferenceStore& prefs) const;
    void write(engine::PreferenceStore& prefs, std::string_view value) const;
    bool stored(const engine::PreferenceStore& prefs) const;
};

// A family of integer keys: the prefix followed directly by a number in plain decimal, no separator and
// no leading zeros (pick level 3 gives levels3). `first` to `last` are the numbers the game uses.
struct IntKeyFamily {
    std::string_view prefix;
    int first;
    int last;
    std::string name(int number) const;
    int read(const engine::PreferenceStore& prefs, int number) const;
    void write(engine::PreferenceStore& prefs, int number, int value) const;
    // Whether `key` is one of this family's keys (prefix and a number in range, written as the game does).
    bool holds(std::string_view key) const;
};

namespace keys {

// ---- coins and buses ----
inline constexpr IntKey coins{"coins"};     // the coin balance; changed only through game/core/coins.h
inline constexpr IntKey welcomeBonus{"c"};  // 0 or less: the next menu start pays the welcome bonus
inline constexpr IntKeyFamily ownedBus{"car", 1, 4};  // "car" + k holds k once bus k + 1 has been bought
inline constexpr IntKey totalCash{"TotalCash"};  // shown by the second scene and the garages; never written

// ---- levels ----
// Unlock flags, 1 once the level has been completed. Pick and parking flags are written for level
// numbers 1 to 10 and read for list positions 0 to 9; second-scene flags by level index 0 to 9.
inline constexpr IntKeyFamily pickLevelDone{"levels", 0, 10};
inline constexpr IntKeyFamily parkingLevelDone{"levelss", 0, 10};
inline constexpr IntKeyFamily secondLevelDone{"level", 0, 9};
inline constexpr IntKey pickNew{"picknew"};  // the route mode of the level last chosen (RouteMode)

// ---- start-up and profile ----
inline constexpr IntKey firstOpen{"firstOpen"};  // 1 once the first launch has passed the loading screen
inline constexpr TextKey playerName{"playerName"};
inline constexpr IntKey avatar{"avatar"};  // 0-based index into the avatar picture lists

// ---- daily reward ----
inline constexpr TextKey lastClaimedDate{"LastClaimedDate"};  // the encoded moment of the last claim
inline constexpr IntKey rewardClaimed{"RewardClaimed"};       // claims so far: the next card's position

// ---- sound switches ----
inline constexpr IntKey secondSceneSound{"Sound"};    // 0 muted, 1 audible: second scene and its level list
inline constexpr IntKey alternateMenuSound{"sound"};  // the alternate menu's switch: 1 audible, 0 muted

// ---- the route scene's cabin (all seven reset to 0 when the scene starts) ----
inline constexpr IntKey engineStarted{"Control"};
inline constexpr IntKey interiorCamera{"Controlcam"};
inline constexpr IntKey controlType{"Controled"};  // position in the control-type cycle (both scenes)
inline constexpr IntKey headlights{"Controlhead"};
inline constexpr IntKey leftIndicator{"Controlleft"};
inline constexpr IntKey rightIndicator{"Controlright"};
inline constexpr IntKey mirrorView{"Controlmirror"};

}  // namespace keys

// Every single key and every family above, for checks that a key in use is one of them.
std::span<const IntKey> allIntKeys();
std::span<const TextKey> allTextKeys();
std::span<const IntKeyFamily> allKeyFamilies();
// Whether `key` is a declared key or a member of a declared family.
bool isDeclaredKey(std::string_view key);

}  // namespace game
