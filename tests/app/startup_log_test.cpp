// A damaged preference store is moved aside while the engine starts, before the runner's output or the
// window's log file is attached. The line saying which file went where, and why, still reaches both: a
// player who lost progress finds it in busline.log, and the runner prints it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class StartupLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "busline-startup-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "data");
        // Not a database at all: the store is moved aside at start-up.
        std::ofstream(dir_ / "data" / "prefs.db") << std::string(3000, 'Q');
        std::ofstream(dir_ / "quick.scn") << "launch\nframes 2\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game with `arguments`; returns its exit status and keeps what it printed.
    int run(const std::string& environment, const std::string& arguments) {
        fs::path out = dir_ / "out.txt";
        std::string command = environment + " \"" + std::string(BUSLINE_EXE) + "\" --content \"" +
                              (fs::path(BUSLINE_TEST_FIXTURES) / "runner_content").string() +
                              "\" --data-dir \"" + (dir_ / "data").string() + "\" " + arguments + " >\"" +
                              out.string() + "\" 2>&1";
        int status = std::system(command.c_str());
        printed_ = read(out);
        return status;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The moved-aside line names the store, its new name and the reason.
    void expectMoveLine(const std::string& text) {
        std::string store = (dir_ / "data" / "prefs.db").string();
        EXPECT_NE(text.find("preference store " + store + " could not be read ("), std::string::npos) << text;
        EXPECT_NE(text.find("moved it aside to " + store + ".corrupt-"), std::string::npos) << text;
    }

    fs::path dir_;
    std::string printed_;
};

TEST_F(StartupLogTest, TheRunnerPrintsTheStoreMovedAsideAtStartUp) {
    ASSERT_EQ(run("", "--headless --scenario \"" + (dir_ / "quick.scn").string() + "\""), 0) << printed_;
    expectMoveLine(printed_);
}

#if BUSLINE_HAS_WINDOW
TEST_F(StartupLogTest, TheWindowsLogFileHasTheStoreMovedAsideAtStartUp) {
    ASSERT_EQ(run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                  "--screenshot \"" + (dir_ / "shot.png").string() + "\" --after 0"),
              0)
        << printed_;
    expectMoveLine(read(dir_ / "data" / "busline.log"));
}
#endif

}  // namespace
