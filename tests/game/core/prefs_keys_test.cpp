// Every preference key the game reads, tests or writes is one of the keys it declares: full scenario runs
// through the real scenes are watched key by key and checked against the table, and the runs together
// touch every declared key, so the table holds no key the game has stopped using.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/runner/runner.h"
#include "engine/core/reflection.h"
#include "game/core/prefs_keys.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The keys a run used, each with the first scenario that used it.
using KeysSeen = std::map<std::string, std::string>;

int runWatched(const fs::path& scenario, const std::string& text, KeysSeen& seen) {
    test::TempDir data("keys");
    runner::Runner::Options options;
    options.engine.dataDir = data.path();
    options.echoLog = false;
    runner::Runner r(options);
    std::string name = scenario.filename().string();
    r.engine().prefs().watchKeys([&](std::string_view key) { seen.emplace(std::string(key), name); });
    int status = text.empty() ? r.runFile(scenario.string()) : r.runText(text, name);
    engine::types().resetStatics();
    return status;
}

TEST(PreferenceKeys, TheDeclaredTableSpellsEachKeyOnceAndTellsTheTwoSoundSwitchesApart) {
    std::set<std::string_view> names;
    for (const IntKey& k : allIntKeys())
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
    for (const TextKey& k : allTextKeys())
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
    EXPECT_EQ(keys::secondSceneSound.name, "Sound");
    EXPECT_EQ(keys::alternateMenuSound.name, "sound");
    // Twenty keys in the store's own terms: the four bus keys and the three unlock families count as
    // their members would, the families' members are checked below.
    EXPECT_EQ(names.size(), 18u);
    EXPECT_EQ(allKeyFamilies().size(), 4u);
}

TEST(PreferenceKeys, AFamilyHoldsItsPrefixWithANumberInRangeWrittenAsTheGameWritesIt) {
    struct Case {
        const char* key;
        bool declared;
    };
    const Case cases[] = {
        {"levels3", true},   {"levels0", true},  {"levels10", true},  {"levels11", false},
        {"levels03", false}, {"levels", false},  {"levelss10", true}, {"level9", true},
        {"level10", false},  {"level-1", false}, {"car1", true},      {"car4", true},
        {"car0", false},     {"car5", false},    {"Sound", true},     {"sound", true},
        {"SOUND", false},    {"coins", true},    {"Coins", false},    {"LastClaimedDate", true},
        {"picknew", true},   {"pickNew", false}, {"Control", true},   {"Controls", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDeclaredKey(c.key), c.declared) << c.key;
}

TEST(PreferenceKeys, AKeyOutsideTheTableIsCaughtByTheWatch) {
    KeysSeen seen;
    ASSERT_EQ(runWatched("misspelt.scn", "pref set Coins int 3\nexpect nopref coins\n", seen), 0);
    ASSERT_EQ(seen.count("Coins"), 1u);
    EXPECT_FALSE(isDeclaredKey("Coins"));
}

// The demo (first launch, profile, showroom, daily reward, a pick level, the second scene) and the
// scenarios of what it leaves out: buying every bus, the alternate menu and garage, parking levels, every
// cabin button, the second scene's next level and its toll.
TEST(PreferenceKeys, EveryKeyFullRunsUseIsDeclaredAndTogetherTheyUseEveryDeclaredKey) {
    const fs::path scenarios = fs::path(BUSLINE_TEST_FIXTURES).parent_path() / "scenarios";
    const fs::path runs[] = {
        fs::path(BUSLINE_CONTENT_DIR) / "demo" / "demo.scn",
        scenarios / "menus_buy_buses.scn",
        scenarios / "menus_daily_reward.scn",
        scenarios / "menus_garage.scn",
        scenarios / "route_drive_parking.scn",
        scenarios / "route_cabin.scn",
        scenarios / "second_next.scn",
        scenarios / "second_toll.scn",
    };
    KeysSeen seen;
    for (const fs::path& run : runs)
        ASSERT_EQ(runWatched(run, "", seen), 0) << run;

    for (const auto& [key, scenario] : seen)
        EXPECT_TRUE(isDeclaredKey(key))
            << "\"" << key << "\", used in " << scenario << ", is not a declared preference key";

    auto used = [&](std::string_view name) { return seen.count(std::string(name)) > 0; };
    for (const IntKey& k : allIntKeys())
        EXPECT_TRUE(used(k.name)) << k.name << " is declared but no run used it";
    for (const TextKey& k : allTextKeys())
        EXPECT_TRUE(used(k.name)) << k.name << " is declared but no run used it";
    for (const IntKeyFamily& f : allKeyFamilies()) {
        bool any = false;
        for (const auto& entry : seen)
            any = any || f.holds(entry.first);
        EXPECT_TRUE(any) << "no run used a key of the family " << f.prefix;
    }
}

}  // namespace
}  // namespace game
