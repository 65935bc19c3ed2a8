#if BUSLINE_HAS_WINDOW
#include "engine/window/screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/window/window_harness.h"

namespace test::window {
namespace {

// The game itself, started as a player would with --screenshot, on the window fixture content.
int runGame(const std::string& arguments) {
    std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"" + std::string(BUSLINE_EXE) +
                          "\" " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// The window fixture without its key table: the game binary has no WindowProbe, so it cannot build the
// fixture's controls scene, which the window checks a key table against before it opens.
std::filesystem::path contentWithoutKeys(const std::filesystem::path& dir) {
    std::filesystem::path content = dir / "content";
    std::filesystem::copy(fixtures() / "window_content", content, std::filesystem::copy_options::recursive);
    std::filesystem::remove(content / "keys.json");
    return content;
}

TEST(Screenshot, TheGameWritesAPictureOfItsWindowAfterTheSimulatedTime) {
    auto dir = freshDataDir("window-screenshot");
    auto file = shotsDir() / "cli_start.png";
    std::filesystem::remove(file);
    int status = runGame("--content \"" + contentWithoutKeys(dir).string() + "\" --data-dir \"" +
                         (dir / "data").string() + "\" --screenshot \"" + file.string() + "\" --after 1.5");
    ASSERT_EQ(status, 0);
    engine::window::Pixels p;
    std::string error;
    ASSERT_TRUE(engine::window::readPng(file, p, error)) << error;
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    EXPECT_TRUE(sameColour(colourAt(p, 40, 120), {0.9f, 0.2f, 0.2f, 1}))
        << "the red title panel at the top left";
    EXPECT_TRUE(sameColour(colourAt(p, 1040, 680), {0.25f, 0.7f, 0.3f, 1}))
        << "the green button at the bottom right";
    glm::vec4 sky = colourAt(p, 640, 150), road = colourAt(p, 700, 700);
    EXPECT_GT(sky.b, sky.r + 0.15f) << describe(sky);
    EXPECT_LT(std::abs(road.r - road.b), 0.06f) << describe(road);
    EXPECT_LT(road.r, 0.45f) << describe(road);
    std::filesystem::remove_all(dir);
}

TEST(Screenshot, AFileThatCannotBeWrittenFailsTheRun) {
    auto dir = freshDataDir("window-screenshot-bad");
    int status = runGame("--content \"" + contentWithoutKeys(dir).string() + "\" --data-dir \"" +
                         (dir / "data").string() + "\" --screenshot /proc/no-such-dir/shot.png --after 0");
    EXPECT_NE(status, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace test::window
#endif
