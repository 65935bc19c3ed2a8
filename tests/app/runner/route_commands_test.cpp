// The runner's route commands: starting a level the way a player does (the game's own main menu, its
// showroom, mode panel and level lists, in front of the small route scene of the test content), and
// checking where the bus stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/runner/runner.h"
#include "engine/core/reflection.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class RouteCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's content with the small route scene in place of its own.
        fs::path real = BUSLINE_CONTENT_DIR;
        fs::create_directories(content_ / "scenes");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "scenes" && entry.path().filename() != "build.json")
                fs::create_symlink(entry.path(), content_ / entry.path().filename());
        fs::create_symlink(real / "scenes" / "mainmanu.json", content_ / "scenes" / "mainmanu.json");
        fs::create_symlink(fs::path(BUSLINE_TEST_FIXTURES) / "route" / "scenes" / "gameplay.json",
                           content_ / "scenes" / "gameplay.json");
        std::ofstream(content_ / "build.json") << R"(["mainmanu", "gameplay"])";
    }
    void TearDown() override { engine::types().resetStatics(); }
    int run(const std::string& scenario) {
        runner::Runner::Options options;
        options.engine.contentDir = content_;
        options.engine.dataDir = folder_ / "data";
        options.echoLog = false;
        runner::Runner r(options);
        // A run starts as the game does: its assets read and the first scene of the build list (the menu).
        return r.runText("launch\n" + scenario, "route_commands_test");
    }
    test::TempDir folder_{"route-runner"};
    const fs::path content_ = folder_ / "content";
};

TEST_F(RouteCommandsTest, StartsALevelThroughTheMenuAndItsLevelList) {
    EXPECT_EQ(run("pref set levels3 int 1\n"   // pick level 3 completed: level 4 is open
                  "pref set levelss6 int 1\n"  // and parking level 7
                  "log mark\n"
                  "route pick 4 bus 2\n"
                  "expect scene gameplay\n"
                  "expect static mainmanu.formode 1\n"
                  "expect static mainmanu.forbus 2\n"
                  "expect static picklevellockimg.PickLevels 4\n"
                  "expect pref picknew 1\n"
                  "expect pref coins 400\n"  // the menu started, as on the way of a player: the welcome bonus
                  "frames 1\n"
                  "expect prop Cabin/LevelText Text.text \"4\"\n"
                  "expect placed @gameplay.myplayer at Start1\n"
                  "route parking 7\n"
                  "expect scene gameplay\n"
                  "expect static mainmanu.formode 2\n"
                  "expect static mainmanu.forbus 2\n"  // the bus chosen earlier in the run
                  "expect static parkinglevelockimg.parkinglevel 7\n"
                  "expect pref picknew 2\n"
                  "frames 1\n"
                  "expect prop Cabin/LevelText Text.text \"7\"\n"),
              0);
}

TEST_F(RouteCommandsTest, ALockedLevelCannotBeTappedAndTheLineSaysWhatOpensIt) {
    EXPECT_EQ(run("route pick 4\nexpect scene mainmanu\n"), 1);
    EXPECT_EQ(run("route parking 2\nexpect scene mainmanu\n"), 1);
    EXPECT_EQ(run("pref set levelss1 int 1\nroute parking 2\nexpect scene gameplay\n"), 0);
}

TEST_F(RouteCommandsTest, PlacedComparesPlaceAndHeading) {
    // Start1 stands at (0, 0, 40) facing +X; the cabin at the origin.
    EXPECT_EQ(run("route pick 1\nframes 1\nexpect placed @gameplay.myplayer at Cabin\n"), 1);
    EXPECT_EQ(run("route pick 1\nframes 1\nexpect placed Cabin at Start1 tolerance 41\n"), 1);  // heading
    EXPECT_EQ(run("route pick 1\nframes 1\nexpect placed @gameplay.myplayer at Start1 tolerance 0.001\n"
                  "waitfor placed @gameplay.myplayer at Start1 within 1\n"),
              0);
}

TEST_F(RouteCommandsTest, BadLinesAreScenarioErrors) {
    for (const char* line : {"route pick 11", "route drive 3", "route pick 2 bus 6", "route pick 2 car 3",
                             "route pick", "expect placed Start1 Cabin", "expect placed Start1 at Nowhere",
                             "expect placed Start1 at Cabin tolerance -1"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run("route pick 1\n" + std::string(line) + "\n"), 2);
    }
}

}  // namespace
