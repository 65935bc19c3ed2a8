// The route scene as shipped: it loads without a single content error and holds what its scripts and
// its players need.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "tests/game/props/props_fixture.h"

namespace game {
namespace {

using GameplaySceneTest = testing::PropsTest;

TEST_F(GameplaySceneTest, LoadsWithoutContentErrors) {
    engine::loadAssets(eng(), eng().config().contentDir / "assets");
    try {
        eng().loadSceneNow("gameplay");
    } catch (const engine::ContentError& e) {
        FAIL() << e.what();
    }
    EXPECT_EQ(eng().world().sceneName(), "gameplay");
}

}  // namespace
}  // namespace game
