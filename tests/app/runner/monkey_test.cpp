// Random play: the same seed plays the same session, and a session that breaks one of the game's rules is
// shrunk to the steps that show it and written as a scenario that fails while the fault is there.
#include "app/runner/monkey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/reflection.h"
#include "tests/support/temp_dir.h"

namespace {

class MonkeyTest : public ::testing::Test {
protected:
    void TearDown() override { engine::types().resetStatics(); }
    runner::Runner::Options options() {
        runner::Runner::Options o;
        o.engine.dataDir = folder_.path() / "data";
        o.echoLog = false;
        return o;
    }
    runner::MonkeyOptions monkey(std::uint64_t seed, int steps) {
        runner::MonkeyOptions m;
        m.seed = seed;
        m.steps = steps;
        m.outDir = folder_.path() / "out";
        return m;
    }
    static std::string text(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int replay(const std::filesystem::path& scenario) {
        runner::Runner::Options o = options();
        o.engine.dataDir = folder_.path() / "replay";
        runner::Runner r(o);
        ::testing::internal::CaptureStdout();
        int status = r.runFile(scenario.string());
        ::testing::internal::GetCapturedStdout();
        return status;
    }
    test::TempDir folder_{"monkey"};
};

TEST_F(MonkeyTest, theSameSeedPlaysTheSameSessionAndTheGameHoldsItsRules) {
    ::testing::internal::CaptureStdout();
    runner::MonkeyReport a = runner::runMonkey(options(), monkey(11, 150));
    runner::MonkeyReport b = runner::runMonkey(options(), monkey(11, 150));
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(a.finding, "") << printed;
    EXPECT_EQ(a.steps, 150);
    EXPECT_GT(a.gameSeconds, 100);
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
    EXPECT_EQ(a.reached, b.reached);
    EXPECT_NE(printed.find("== monkey: seed 11, 150 steps, game time "), std::string::npos) << printed;
}

TEST_F(MonkeyTest, aBrokenRuleIsShrunkToTheStepsThatShowItAndWrittenAsAFailingScenario) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> steps;
        const char* finding;
        std::size_t shrunkLines;  // lines after the opening and before the closing expectation
        const char* expectation;
    };
    for (const Case& c : {
             Case{"coins out of thin air",
                  {{"wait 1"}, {"wait 2"}, {"pref set coins int 7"}, {"wait 1"}},
                  "coins: the coin balance changed from 0 to 7",
                  1,
                  "expect pref coins 0"},
             Case{"the game's own time stopped",
                  // After the loading screen has started (a scene start sets the game's speed to 1).
                  {{"wait 6"}, {"timescale 0"}, {"wait 1"}, {"wait 20"}, {"wait 15"}},
                  "freeze: the game's own time scale has been 0 for 30 s",
                  4,
                  "expect timescale 1"},
             Case{
                 "an unlocked level lost",
                 {{"pref set levels3 int 1"}, {"wait 1"}, {"wait 1"}, {"pref set levels3 int 0"}, {"wait 1"}},
                 "unlock: levels3 went from 1 to 0",
                 2,
                 "expect pref levels3 1"},
         }) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        runner::MonkeyReport r = runner::checkSession(options(), monkey(3, 0), c.steps);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.finding, c.finding);
        ASSERT_FALSE(r.scenario.empty());
        std::string scenario = text(r.scenario);
        std::istringstream lines(scenario);
        std::vector<std::string> body;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != '#') body.push_back(line);
        ASSERT_GE(body.size(), 4 + c.shrunkLines + 1) << scenario;
        EXPECT_EQ(body.size(), 4 + c.shrunkLines + 1) << scenario;
        EXPECT_EQ(body.back(), c.expectation) << scenario;
        EXPECT_EQ(replay(r.scenario), 1) << "the written scenario fails while the fault is there\n"
                                         << scenario;
    }
}

}  // namespace
