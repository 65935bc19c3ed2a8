#include "game/props/spoin.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/menus/mainmanu.h"
#include "game/menus/picklevellockimg.h"
#include "tests/game/props/props_fixture.h"

namespace game {
namespace {

class SpoinTest : public testing::PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        skies.clear();
        for (const char* name : {"scene_sky", "sky0", "sky1", "sky2", "sky3"}) {
            auto m = std::make_unique<engine::Material>();
            m->setName(name);
            skies.push_back(static_cast<engine::Material*>(&eng().assets().add(std::move(m))));
        }
        eng().world().render().sky = skies[0];
        eng().world().render().ambient = 1.0f;
        sun = &make("Sun");
        city = &make("City");
        mountains = &make("Mountains");
        trafic = &make("Traffic");
    }

    // The chooser is added last, as the scene holds it, and starts on the next frame.
    spoin& addChooser(int skyCount = 4) {
        auto& holder = make("SkyChooser");
        auto& s = holder.addComponent<spoin>();
        for (int i = 0; i < skyCount; ++i)
            s.skybox1.emplace_back(skies[1 + i]);
        s.d_light = sun;
        s.city = city;
        s.mountains = mountains;
        s.trafic = trafic;
        return s;
    }

    std::vector<engine::Material*> skies;
    engine::SceneObject* sun = nullptr;
    engine::SceneObject* city = nullptr;
    engine::SceneObject* mountains = nullptr;
    engine::SceneObject* trafic = nullptr;
};

struct SkyCase {
    int level;
    int mode;
    int sky;  // -1: the scene's sky, ambient and sun stay
    float ambient;
    bool sun;
};

TEST_F(SpoinTest, PicksSkyAmbientAndSunByLevelThenMode) {
    const SkyCase cases[] = {
        {1, 1, 1, 2.3f, true},
        {3, 1, 1, 2.3f, true},
        {7, 1, 1, 2.3f, true},
        {9, 1, 1, 2.3f, true},
        {10, 1, 1, 2.3f, true},
        {2, 1, 0, 0.4f, false},
        {5, 1, 0, 0.4f, false},
        {8, 1, 0, 0.4f, false},
        {4, 1, 3, 2.3f, true},
        {6, 1, 3, 2.3f, true},
        // Parking after a pick level of the same run keeps that level's sky; levels 4 and 6 lose to the
        // parking sky because the mode is tested first.
        {3, 2, 1, 2.3f, true},
        {5, 2, 0, 0.4f, false},
        {0, 2, 2, 2.3f, true},
        {4, 2, 2, 2.3f, true},
        {6, 2, 2, 2.3f, true},
        // No level chosen in pick mode, or a number off the table: the scene's lighting stays.
        {0, 1, -1, 1.0f, true},
        {11, 1, -1, 1.0f, true},
        {0, 0, -1, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", mode " + std::to_string(c.mode));
        TearDown();
        SetUp();
        picklevellockimg::PickLevels = c.level;
        mainmanu::formode = c.mode;
        // The sun starts the other way round, so that a switch is seen.
        sun->setActive(c.sky < 0 ? true : !c.sun);
        addChooser();
        frames(1);
        auto& render = eng().world().render();
        EXPECT_EQ(render.sky.get(), skies[c.sky < 0 ? 0 : 1 + c.sky]);
        EXPECT_FLOAT_EQ(render.ambient, c.ambient);
        EXPECT_EQ(sun->activeSelf(), c.sun);
    }
}

TEST_F(SpoinTest, ParkingModeClearsTrafficCityAndMountainsAndTimeRunsAgain) {
    mainmanu::formode = 2;
    eng().time().setTimeScale(0);
    addChooser();
    frames(1);
    EXPECT_FALSE(trafic->activeSelf());
    EXPECT_FALSE(city->activeSelf());
    EXPECT_FALSE(mountains->activeSelf());
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
}

TEST_F(SpoinTest, PickModeKeepsTheScenery) {
    mainmanu::formode = 1;
    picklevellockimg::PickLevels = 2;
    addChooser();
    frames(1);
    EXPECT_TRUE(trafic->activeSelf());
    EXPECT_TRUE(city->activeSelf());
    EXPECT_TRUE(mountains->activeSelf());
}

TEST_F(SpoinTest, ShortSkyListIsReportedAndTheRestOfTheSetUpRuns) {
    mainmanu::formode = 2;
    picklevellockimg::PickLevels = 4;  // wants position 2
    addChooser(2);
    frames(1);
    EXPECT_EQ(eng().world().render().sky.get(), skies[0]);
    EXPECT_TRUE(logged("skybox1 has no entry 2"));
    EXPECT_FALSE(city->activeSelf());
}

}  // namespace
}  // namespace game
