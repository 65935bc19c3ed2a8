// The route scene's set-up: the bus by number, the level by mode and number, the cabin reset, and a
// scene that leaves references out.
#include "game/route/gameplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "tests/game/route/route_fixture.h"

namespace game {
namespace {

constexpr const char* kCabinKeys[] = {"Control",     "Controlcam",   "Controled",    "Controlhead",
                                      "Controlleft", "Controlright", "Controlmirror"};

class GameplaySetupTest : public testing::RouteTest {
protected:
    gameplay& start(int bus, int mode, int pickLevel, int parkingLevel, int picknew) {
        mainmanu::forbus = bus;
        mainmanu::formode = mode;
        picklevellockimg::PickLevels = pickLevel;
        parkinglevelockimg::parkinglevel = parkingLevel;
        if (picknew) eng().prefs().setInt("picknew", picknew);
        gameplay& g = rig<gameplay>();
        before(g);
        frames(1);
        return g;
    }
    // Runs between building the rig and the scene's first frame.
    std::function<void(gameplay&)> before = [](gameplay&) {};

    engine::Texture* texture(const gameplay& g, const std::string& field) {
        return dynamic_cast<engine::Texture*>(target(g, field));
    }
    bool placedAt(const gameplay& g, const std::string& list, int index) {
        auto& point = *eng().world().find(list + std::to_string(index));
        return glm::length(bus_->transform().position() - point.transform().position()) < 1e-4f &&
               std::abs(glm::dot(bus_->transform().rotation(), point.transform().rotation())) > 0.9999f &&
               bus_->activeSelf() && g.myplayer.get() == bus_;
    }
};

TEST_F(GameplaySetupTest, DressesTheBusByItsNumber) {
    struct Case {
        int bus;
        int steering;      // 0: none shown
        const char* skin;  // nullptr: the shared skin is left alone
        bool secondModel;
    };
    const Case cases[] = {
        {1, 1, "texture1", false}, {2, 2, "texture2", false}, {3, 3, nullptr, true},
        {4, 4, "texture3", false},  // bus 4 takes the third skin, bus 5 the fourth
        {5, 5, "texture4", false}, {0, 0, nullptr, false},    {6, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bus " + std::to_string(c.bus));
        restartEngine();
        before = [](gameplay& g) { g.bus->setActive(true); };
        gameplay& g = start(c.bus, 1, 1, 0, 1);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(shown(g, "steering" + std::to_string(k)), k == c.steering) << "steering" << k;
        EXPECT_EQ(g.mat->texture.get(), c.skin ? texture(g, c.skin) : nullptr);
        EXPECT_EQ(shown(g, "bus"), !c.secondModel);
        EXPECT_EQ(shown(g, "bus2"), c.secondModel);
    }
}

TEST_F(GameplaySetupTest, PickLevelsSwitchTheirSceneryAndViewDistance) {
    // Final visibility of the scenery groups (the scene starts with city, m_env, car2 and floor_cube
    // shown and the others hidden) and the far clip distance of both cameras.
    struct Case {
        int level;
        bool city, m_env, new_env, car2, motor_cars2, floor_cube, mountain_trafic;
        float farClip;
    };
    const Case cases[] = {
        {1, true, false, false, true, false, true, false, 1000},
        {2, true, false, true, true, false, true, false, 1000},
        {3, true, true, false, true, false, true, false, 1000},
        {4, true, false, true, false, false, true, false, 1000},
        {5, true, false, false, true, false, true, false, 1000},
        {6, true, false, true, false, true, true, false, 150},
        {7, true, false, false, true, false, true, false, 1000},
        {8, false, true, false, true, false, true, false, 90},
        {9, true, true, false, true, false, true, false, 1000},
        {10, false, true, false, true, false, false, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pick level " + std::to_string(c.level));
        restartEngine();
        before = [](gameplay& g) {
            for (auto* o : {&g.city, &g.m_env, &g.car2, &g.floor_cube})
                (*o)->setActive(true);
        };
        gameplay& g = start(1, 1, c.level, 0, 1);
        EXPECT_EQ(shown(g, "city"), c.city);
        EXPECT_EQ(shown(g, "m_env"), c.m_env);
        EXPECT_EQ(shown(g, "new_env"), c.new_env);
        EXPECT_EQ(shown(g, "car2"), c.car2);
        EXPECT_EQ(shown(g, "motor_cars2"), c.motor_cars2);
        EXPECT_EQ(shown(g, "floor_cube"), c.floor_cube);
        EXPECT_EQ(shown(g, "mountain_trafic"), c.mountain_trafic);
        // f and ff are the cameras of camm and cammm, looked up before the placement changed them.
        ASSERT_EQ(g.f.get(), obj(g, "camm").getComponent<engine::Camera>());
        ASSERT_EQ(g.ff.get(), obj(g, "cammm").getComponent<engine::Camera>());
        EXPECT_FLOAT_EQ(g.f->farClip, c.farClip);
        EXPECT_FLOAT_EQ(g.ff->farClip, c.farClip);
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(shown(g, "pk_level" + std::to_string(k)), k == c.level) << "pk_level" << k;
            EXPECT_FALSE(shown(g, "pr_level" + std::to_string(k)));
        }
        EXPECT_TRUE(placedAt(g, "PickPositions", c.level));
        // The pick-mode cabin: door locked until the first stop, no chances, the pick level number.
        EXPECT_FALSE(g.Door_Buttonnn->interactable);
        EXPECT_FALSE(shown(g, "chance_img"));
        EXPECT_EQ(g.fail_count, 0);
        EXPECT_EQ(g.levelno_txt->text, std::to_string(c.level));
        EXPECT_FALSE(shown(g, "parking_m"));
        EXPECT_EQ(errorCount(), 0) << errors();
    }
}

TEST_F(GameplaySetupTest, ParkingLevelsTakeTheGroundTexturesInTurn) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("parking level " + std::to_string(level));
        restartEngine();
        before = [](gameplay& g) { g.parking_m->setActive(true); };
        // The pick level number of an earlier level in the run plays no part in the placement.
        gameplay& g = start(2, 2, 5, level, 2);
        const char* ground[] = {"ftexture1", "ftexture2", "ftexture3", "ftexture4"};
        EXPECT_EQ(g.floor_mat->texture.get(), texture(g, ground[(level - 1) % 4]));
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(shown(g, "pr_level" + std::to_string(k)), k == level) << "pr_level" << k;
            EXPECT_FALSE(shown(g, "pk_level" + std::to_string(k)));
        }
        EXPECT_TRUE(placedAt(g, "ParkingPositions", level));
        EXPECT_TRUE(shown(g, "chance_img"));
        EXPECT_EQ(g.fail_count, 3);
        EXPECT_EQ(g.levelno_txt->text, std::to_string(level));
        EXPECT_TRUE(shown(g, "parking_m"));
        EXPECT_TRUE(g.Door_Buttonnn->interactable);  // usable from the start in parking mode
    }
    EXPECT_EQ(gameplay::groundTextureFor(9), 1);
    EXPECT_EQ(gameplay::groundTextureFor(10), 2);
}

TEST_F(GameplaySetupTest, EveryLevelStartsWithTheCabinReset) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "menu muted" : "menu audible");
        restartEngine();
        for (const char* key : kCabinKeys)
            eng().prefs().setInt(key, 1);
        eng().time().setTimeScale(0.25f);
        eng().audio().setVolume(muted ? 1.0f : 0.0f);
        mainmanu::forsound = muted;
        before = [](gameplay& g) {
            g.door = 2;
            g.belt_count = 4;
            g.ar = 1;
        };
        gameplay& g = start(1, 1, 3, 0, 1);
        for (const char* key : kCabinKeys)
            EXPECT_EQ(eng().prefs().getInt(key), 0) << key;
        EXPECT_EQ(g.door, 0);
        EXPECT_EQ(g.belt_count, 0);
        EXPECT_EQ(g.ar, 0);
        EXPECT_TRUE(shown(g, "arrow_start"));
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(eng().audio().volume(), muted ? 0.0f : 1.0f);
        EXPECT_EQ(eng().device().sleepTimeout(), engine::Device::SleepTimeout::Never);
    }
}

TEST_F(GameplaySetupTest, UnknownModeOrLevelLeavesTheirStepsUndone) {
    struct Case {
        const char* what;
        int mode, pickLevel, parkingLevel, picknew;
    };
    const Case cases[] = {
        {"picknew never written", 1, 3, 0, 0},
        {"pick level 11", 1, 11, 0, 1},
        {"parking level 0", 2, 0, 0, 2},
        {"mode 0", 0, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartEngine();
        before = [](gameplay& g) { g.levelno_txt->text = "scene text"; };
        gameplay& g = start(1, c.mode, c.pickLevel, c.parkingLevel, c.picknew);
        for (int k = 1; k <= 10; ++k) {
            EXPECT_FALSE(shown(g, "pk_level" + std::to_string(k)));
            EXPECT_FALSE(shown(g, "pr_level" + std::to_string(k)));
        }
        EXPECT_EQ(bus_->transform().position(), glm::vec3(0.0f));
        EXPECT_TRUE(shown(g, "arrow_start"));  // the rest of the set-up runs as usual
        EXPECT_EQ(eng().prefs().getInt("Controlcam"), 0);
        if (c.mode == 0) {
            EXPECT_EQ(g.levelno_txt->text, "scene text");
        }
        EXPECT_EQ(errorCount(), 0) << errors();
    }
}

TEST_F(GameplaySetupTest, MissingReferencesAreReportedOnceAndTheSetUpGoesOn) {
    before = [this](gameplay& g) {
        clear(g, "steering2");
        clear(g, "m_env");
        clear(g, "cammm");
        clear(g, "arrow_start");
        clear(g, "time_txt");
    };
    gameplay& g = start(2, 1, 6, 0, 1);
    frames(30);
    // Each missing reference is named once, whatever the number of frames.
    // (Without cammm there is no ff for the far clip of level 6 either.)
    for (const char* field : {"steering2", "m_env", "cammm", "ff", "arrow_start", "time_txt"})
        EXPECT_EQ(errorsContaining("'" + std::string(field) + "'"), 1) << field << errors();
    EXPECT_EQ(errorCount(), 6) << errors();
    // Everything else of the set-up happened.
    EXPECT_EQ(g.mat->texture.get(), texture(g, "texture2"));
    EXPECT_FLOAT_EQ(g.f->farClip, 150.0f);  // the far clip of the camera that is there
    EXPECT_TRUE(shown(g, "motor_cars2"));
    EXPECT_TRUE(shown(g, "pk_level6"));
    EXPECT_TRUE(placedAt(g, "PickPositions", 6));
    EXPECT_EQ(g.levelno_txt->text, "6");
    EXPECT_EQ(eng().prefs().getInt("Control"), 0);
    EXPECT_FALSE(g.Door_Buttonnn->interactable);
    // The refresh goes on without its clock text.
    EXPECT_FALSE(g.time.empty());
}

TEST_F(GameplaySetupTest, AShortStartPointListLeavesTheBusWhereTheSceneHasIt) {
    before = [this](gameplay& g) {
        g.PickPositions.resize(5);
        bus_->transform().setPosition({3, 0, 4});
        bus_->setActive(true);
    };
    gameplay& g = start(1, 1, 7, 0, 1);
    EXPECT_EQ(bus_->transform().position(), glm::vec3(3, 0, 4));
    EXPECT_TRUE(bus_->activeSelf());
    EXPECT_TRUE(shown(g, "pk_level7"));
    EXPECT_EQ(errorsContaining("PickPositions has no entry 7"), 1);
}

}  // namespace
}  // namespace game
