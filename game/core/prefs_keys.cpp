/*
 * Turns the key constants into calls on the preference store and keeps the lists that say which
 * keys are declared. Single keys pass their name straight through, while a family builds its name
 * from prefix and number first. isDeclaredKey goes the other way and takes a text apart to see
 * whether a family could have produced it.
 */
#include "game/core/prefs_keys.h"

#include <array>
#include <charconv>

#include "engine/platform/prefs.h"

namespace game {

int IntKey::read(const engine::PreferenceStore& prefs) const {
    return prefs.getInt(name);
}
void IntKey::write(engine::PreferenceStore& prefs, int value) const {
    prefs.setInt(name, value);
}

std::string TextKey::read(const engine::PreferenceStore& prefs) const {
    return prefs.getString(name);
}
void TextKey::write(engine::PreferenceStore& prefs, std::string_view value) const {
    prefs.setString(name, value);
}
bool TextKey::stored(const engine::PreferenceStore& prefs) const {
    return prefs.hasKey(name);
}

// The number is not checked against first and last here or in read and write; holds does that.
std::string IntKeyFamily::name(int number) const {
    return std::string(prefix) + std::to_string(number);
}
int IntKeyFamily::read(const engine::PreferenceStore& prefs, int number) const {
    return prefs.getInt(name(number));
}
void IntKeyFamily::write(engine::PreferenceStore& prefs, int number, int value) const {
    prefs.setInt(name(number), value);
}

// With the prefix "level" and range 0 to 9, "level7" is held, "level07" fails on its leading zero
// and "level12" on the range. "levels3" leaves "s3", which does not parse, so overlapping prefixes
// stay apart.
bool IntKeyFamily::holds(std::string_view key) const {
    if (!key.starts_with(prefix)) return false;
    std::string_view digits = key.substr(prefix.size());
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The end test rejects text after the number, and the error test covers numbers too large for
    // int.
    return error == std::errc() && end == digits.data() + digits.size() && number >= first && number <= last;
}

namespace {

// Kept by hand: a key added to the header must be listed here as well, or isDeclaredKey denies it.
constexpr std::array kIntKeys = {
    keys::coins,         keys::welcomeBonus,     keys::totalCash,
    keys::pickNew,       keys::firstOpen,        keys::avatar,
    keys::rewardClaimed, keys::secondSceneSound, keys::alternateMenuSound,
    keys::engineStarted, keys::interiorCamera,   keys::controlType,
    keys::headlights,    keys::leftIndicator,    keys::rightIndicator,
    keys::mirrorView,
};
constexpr std::array kTextKeys = {keys::playerName, keys::lastClaimedDate};
constexpr std::array kFamilies = {keys::ownedBus, keys::pickLevelDone, keys::parkingLevelDone,
                                  keys::secondLevelDone};

}  // namespace

std::span<const IntKey> allIntKeys() {
    return kIntKeys;
}
std::span<const TextKey> allTextKeys() {
    return kTextKeys;
}
std::span<const IntKeyFamily> allKeyFamilies() {
    return kFamilies;
}

bool isDeclaredKey(std::string_view key) {
    for (const IntKey& k : kIntKeys)
        if (k.name == key) return true;
    for (const TextKey& k : kTextKeys)
        if (k.name == key) return true;
    for (const IntKeyFamily& f : kFamilies)
        if (f.holds(key)) return true;
    return false;
}

}  // namespace game
