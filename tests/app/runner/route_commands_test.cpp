// The runner's route commands on the small route scene: starting a level as the level lists do, and
// checking where the bus stands.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/runner/runner.h"
#include "engine/core/reflection.h"
#include "tests/support/temp_dir.h"

namespace {

class RouteCommandsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::types().resetStatics(); }
    int run(const std::string& scenario) {
        runner::Runner::Options options;
        options.engine.contentDir = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "route";
        options.engine.dataDir = dir_;
        options.echoLog = false;
        runner::Runner r(options);
        return r.runText(scenario, "route_commands_test");
    }
    test::TempDir folder_{"route-runner"};
    const std::filesystem::path dir_ = folder_.path();
};

TEST_F(RouteCommandsTest, StartsALevelAsTheLevelListDoes) {
    EXPECT_EQ(run("route pick 4 bus 2\n"
                  "expect scene gameplay\n"
                  "expect static mainmanu.formode 1\n"
                  "expect static mainmanu.forbus 2\n"
                  "expect static picklevellockimg.PickLevels 4\n"
                  "expect pref picknew 1\n"
                  "frames 1\n"
                  "expect prop Cabin/LevelText Text.text \"4\"\n"
                  "expect placed @gameplay.myplayer at Start1\n"
                  "route parking 7\n"
                  "expect static mainmanu.formode 2\n"
                  "expect static mainmanu.forbus 2\n"  // the bus chosen earlier in the run
                  "expect static parkinglevelockimg.parkinglevel 7\n"
                  "expect pref picknew 2\n"
                  "frames 1\n"
                  "expect prop Cabin/LevelText Text.text \"7\"\n"),
              0);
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
