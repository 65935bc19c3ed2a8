// The game's own build list (content/build.json): the start scene first, then every scene the game loads
// by name or by its place in the list, each with its scene file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_test.h"

namespace game {
namespace {

class GameBuildListTest : public test::GameTest {
protected:
    void SetUp() override { startGame("build-list"); }
};

TEST_F(GameBuildListTest, TheGameBuildsItsEightScenesWithTheStartSceneFirst) {
    const std::vector<std::string> scenes = {"start",    "loading",  "splash",     "UserProfile",
                                             "mainmanu", "gameplay", "gameplay 8", "garage"};
    EXPECT_EQ(eng().buildList(), scenes);
}

}  // namespace
}  // namespace game
