// The runner refuses numbers it cannot honour: a wait or a frame step that could never finish, an integer
// the game's store would wrap round, a child index no object can have. Each is a scenario that cannot
// run (status 2), and the message names the line and what is wrong, before any frame has run for it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/runner/runner.h"
#include "engine/core/reflection.h"

namespace {

class RunnerLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "busline-limits-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        engine::types().resetStatics();
        std::filesystem::remove_all(dir_);
    }
    // Runs a scenario on the runner's small test content; returns the status and keeps what it printed.
    int run(const std::string& scenario) {
        runner::Runner::Options options;
        options.engine.contentDir = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "runner_content";
        options.engine.dataDir = dir_;
        options.echoLog = false;
        runner::Runner r(options);
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int status = r.runText(scenario, "limits.scn");
        errors_ = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        frames_ = r.engine().time().frameCount();
        storedOne_ = r.engine().prefs().hasKey("k");
        return status;
    }
    std::filesystem::path dir_;
    std::string errors_;
    std::uint64_t frames_ = 0;
    bool storedOne_ = false;
};

TEST_F(RunnerLimitsTest, ValuesItCannotHonourStopTheScenarioNamingTheLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"wait 1e308", "\"1e308\" is out of range: a wait is from 0 to 3600 seconds"},
        {"wait 1e21", "out of range: a wait"},
        {"wait 1e999", "out of range: a wait"},
        {"wait 3600.5", "out of range: a wait"},
        {"wait -1", "out of range: a wait"},
        {"wait nan", "\"nan\" is not a number"},
        {"step 1e-300", "\"1e-300\" is out of range: a frame step is from 0.001 to 1 seconds"},
        {"step 0", "out of range: a frame step"},
        {"step 2", "out of range: a frame step"},
        {"waitfor scene nowhere within 1e308", "out of range: a waitfor limit is from 0 to 3600"},
        {"frames 1000001", "out of range: a frame count is at most 1000000"},
        {"frames 4294967297", "\"4294967297\" is out of range: a whole number here is from -2147483648"},
        {"pref set k int 4294967297", "\"4294967297\" is out of range"},
        {"pref set k int 99999999999999999999", "out of range"},
        {"pref set k int -2147483649", "out of range"},
        {"timescale 1e39", "out of range: a time scale"},
        {"clock advance 1e308", "out of range: a clock advance"},
        {"ads init-delay 1e308", "out of range: an advertising time"},
        {"touches 1 moving 1e308", "out of range: a touch movement"},
        {"expect shown Canvas/#99999999999999999999 true",
         "the child index #99999999999999999999 is out of range"},
        {"expect shown Canvas/#2147483648 true", "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(std::string("launch fresh\nframes 1\n") + c.line + "\n"), 2);
        EXPECT_NE(errors_.find("limits.scn: line 3: "), std::string::npos) << errors_;
        EXPECT_NE(errors_.find(c.says), std::string::npos) << errors_;
        EXPECT_EQ(frames_, 1u) << "nothing ran for the refused line";
        EXPECT_FALSE(storedOne_) << "a refused preference is not stored";
    }
}

TEST_F(RunnerLimitsTest, ValuesAtTheLimitsStillRun) {
    EXPECT_EQ(run("launch fresh\n"
                  "pref set k int 2147483647\n"
                  "expect pref k 2147483647\n"
                  "pref set k int -2147483648\n"
                  "expect pref k -2147483648\n"
                  "step 1\n"
                  "wait 3600\n"
                  "step 0.001\n"
                  "frames 2\n"
                  "expect shown Canvas/#1 true\n"
                  "expect shown Canvas/#000000000000000000001 true\n"),
              0)
        << errors_;
    EXPECT_EQ(frames_, 3602u);
}

}  // namespace
