// The route guidance on the shipped driving scenes: it leads to the places of the level in their
// driving order and moves on when the game hides a handled zone, its cue turns as the bus turns, the
// prompts heard are shown, and the map follows the bus.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/scene_loader.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/minimap.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/menus/picklevellockimg.h"
#include "game/props/RouteGuide.h"
#include "tests/game/props/props_fixture.h"

namespace game {
namespace {

class RouteGuideTest : public testing::PropsTest {
protected:
    void loadPickLevel(int level) {
        mainmanu::forbus = 1;
        mainmanu::formode = 1;
        picklevellockimg::PickLevels = level;
        eng().prefs().setInt("picknew", 1);
        load("gameplay");
    }
    void loadSecondLevel(int index) {
        mainmanu::forbus = 1;
        LevelSelection::Levelno = index;
        load("gameplay 8");
    }
    void load(const std::string& scene) {
        engine::loadAssets(eng(), eng().config().contentDir / "assets");
        eng().loadSceneNow(scene);
        frames(2);
        guide = eng().world().findComponent<RouteGuide>();
        ASSERT_NE(guide, nullptr);
        bus = guide->bus.get();
        ASSERT_NE(bus, nullptr);
        // Held still, so that the tests place it where they like.
        bus->getComponent<engine::Rigidbody>()->setKinematic(true);
    }
    // The zone of the current target, hidden as the game hides a handled one.
    void handleTarget() {
        engine::SceneObject* zone = eng().world().find(guide->target);
        ASSERT_NE(zone, nullptr) << guide->target;
        zone->setActive(false);
        guide->onUpdate();
    }
    void placeBus(glm::vec2 at, float yaw) {
        bus->transform().setPosition({at.x, bus->transform().position().y, at.y});
        bus->transform().setEulerAngles({0, yaw, 0});
        guide->onUpdate();
    }

    RouteGuide* guide = nullptr;
    engine::SceneObject* bus = nullptr;
};

TEST_F(RouteGuideTest, LeadsThroughThePlacesOfAPickLevelInDrivingOrder) {
    loadPickLevel(1);
    EXPECT_EQ(guide->target, "Levels/pk_level1/Stop1/Trigger");
    EXPECT_EQ(guide->targetKind, "stop");
    EXPECT_NEAR(guide->targetDistance, 80.0f, 2.0f);
    EXPECT_EQ(guide->cueText->text, "BUS STOP  80 m");
    const char* order[] = {"toll", "crossing", "stop", "destination"};
    for (const char* kind : order) {
        handleTarget();
        if (HasFatalFailure()) return;
        EXPECT_EQ(guide->targetKind, kind) << guide->target;
    }
    EXPECT_EQ(guide->target, "Levels/pk_level1/Destination/Trigger");
    handleTarget();
    EXPECT_EQ(guide->target, "");
    EXPECT_EQ(guide->cueText->text, "");
}

TEST_F(RouteGuideTest, TheCueTurnsAsTheBusTurns) {
    loadPickLevel(1);
    // Level 1 starts northwards (-Z) in the right lane of the street x = 0.
    placeBus({3, -40}, 0);
    EXPECT_NEAR(guide->cueAngle, 0.0f, 3.0f) << "straight on along the street";
    placeBus({3, -40}, 40);
    EXPECT_NEAR(guide->cueAngle, -40.0f, 4.0f) << "turned left, the cue points right";
    placeBus({3, -40}, -40);
    EXPECT_NEAR(guide->cueAngle, 40.0f, 4.0f);
    EXPECT_NEAR(guide->cue->transform().localEulerAngles().z, guide->cueAngle, 0.01f) << "the arrow turns";
    // Near the first corner the way ahead goes east: to the right of a bus still facing north.
    placeBus({3, -150}, 0);
    EXPECT_LT(guide->cueAngle, -30.0f);
    // Off the route, the cue leads back to it.
    placeBus({-60, -80}, 0);
    EXPECT_LT(guide->cueAngle, -45.0f);
}

TEST_F(RouteGuideTest, ShowsTheTurnPromptsThatArePlayed) {
    loadPickLevel(1);
    EXPECT_EQ(guide->promptShown, "");
    EXPECT_FALSE(guide->prompt->activeSelf());
    // The route scene hides a prompt zone as it plays the prompt: the text shows at that moment.
    eng().world().find("Levels/pk_level1/Turn1")->setActive(false);
    frames(1);
    EXPECT_EQ(guide->promptShown, "TURN RIGHT AHEAD");
    EXPECT_TRUE(guide->prompt->activeSelf());
    EXPECT_EQ(guide->promptText->text, "TURN RIGHT AHEAD");
    frames(int(guide->promptSeconds * 60) + 2);
    EXPECT_EQ(guide->promptShown, "") << "for a few seconds";
    EXPECT_FALSE(guide->prompt->activeSelf());
    eng().world().find("Levels/pk_level1/Turn2")->setActive(false);
    frames(1);
    EXPECT_EQ(guide->promptShown, "TURN LEFT AHEAD");
}

TEST_F(RouteGuideTest, TheMapFollowsTheBusAndCanBeHidden) {
    loadPickLevel(1);
    placeBus({3, -40}, 0);
    engine::Minimap* map = guide->map.get();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->streets.empty()) << "the scene gives the streets";
    EXPECT_NEAR(glm::distance(map->centre, glm::vec2(3, -40)), 0.0f, 0.01f);
    ASSERT_GE(map->route.size(), 2u);
    EXPECT_NEAR(map->route.front().y, -40.0f, 0.5f) << "the way ahead starts beside the bus";
    EXPECT_TRUE(map->showTarget);
    EXPECT_NEAR(glm::distance(map->target, glm::vec2(0, -100)), 0.0f, 0.5f) << "the first stop";
    EXPECT_TRUE(guide->mapPanel->activeSelf());
    guide->togglemap();
    EXPECT_FALSE(guide->mapPanel->activeSelf());
    guide->togglemap();
    EXPECT_TRUE(guide->mapPanel->activeSelf());
}

TEST_F(RouteGuideTest, GuidesTheSecondSceneAndAnnouncesItsCorners) {
    loadSecondLevel(2);  // north on avenue A, then east along the street z = -400
    EXPECT_EQ(guide->target, "Levels/Level3/Stop1");
    const char* order[] = {"toll", "finish"};
    for (const char* kind : order) {
        handleTarget();
        if (HasFatalFailure()) return;
        EXPECT_EQ(guide->targetKind, kind) << guide->target;
    }
    // The second scene has no prompt zones: the corner ahead is announced as the bus nears it.
    placeBus({3.5f, -300}, 0);
    EXPECT_EQ(guide->promptShown, "");
    placeBus({3.5f, -370}, 0);
    EXPECT_EQ(guide->promptShown, "TURN RIGHT AHEAD");
}

}  // namespace
}  // namespace game
