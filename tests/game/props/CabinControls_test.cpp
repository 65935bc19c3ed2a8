/*
 * Builds a bus by hand from a rigid body, a vehicle controller and the cabin script, then checks
 * what the cabin's actions do to the objects wired into it. Lamps, pedals and views are plain
 * scene objects whose active flag is the result. The effect of a press is checked at once, while
 * changes made outside the script need a frame before they show. Each test wires only the
 * references it uses.
 */
#include "game/props/CabinControls.h"

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "tests/game/props/props_fixture.h"

namespace game {
namespace {

class CabinControlsTest : public testing::PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        bus = &make("Bus");
        bus->addComponent<engine::Rigidbody>().mass = 12000;
        vehicle = &bus->addComponent<engine::VehicleController>();
        cabin = &bus->addComponent<CabinControls>();
        cabin->vehicle = vehicle;
    }
    // Starts switched off, so a lamp found on later was switched on during the test.
    engine::SceneObject& hidden(const std::string& name) {
        auto& o = make(name);
        o.setActive(false);
        return o;
    }

    engine::SceneObject* bus = nullptr;
    engine::VehicleController* vehicle = nullptr;
    CabinControls* cabin = nullptr;
};

TEST_F(CabinControlsTest, TheGearShownIsTheOneTheBusIsInWhoeverChangedIt) {
    auto& gas = make("Gas");
    auto& lamp = hidden("ReverseLamp");
    cabin->whileDrive = {&gas};
    cabin->whileReverse = {&lamp};
    frames(1);
    cabin->reverse();
    EXPECT_TRUE(vehicle->canReverse);
    EXPECT_FALSE(gas.activeSelf());
    EXPECT_TRUE(lamp.activeSelf());
    cabin->drive();
    EXPECT_FALSE(vehicle->canReverse);
    EXPECT_TRUE(gas.activeSelf());
    EXPECT_FALSE(lamp.activeSelf());
    vehicle->canReverse = true;  // another script's doing: the next frame shows it
    frames(1);
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_FALSE(gas.activeSelf());
}

TEST_F(CabinControlsTest, OneIndicatorAtATimeAndASecondPressEndsIt) {
    auto& left = hidden("LeftLamp");
    auto& right = hidden("RightLamp");
    auto& tick = hidden("IndicatorSound");
    cabin->leftLamps = {&left};
    cabin->rightLamps = {&right};
    cabin->indicatorSound = &tick;
    // One press and the lamps expected after it. The steps build on each other: left on, right
    // takes over, right again ends it, then left on and off.
    struct Step {
        void (CabinControls::*press)();
        bool left, right;
    };
    const Step steps[] = {{&CabinControls::indicateleft, true, false},
                          {&CabinControls::indicateright, false, true},
                          {&CabinControls::indicateright, false, false},
                          {&CabinControls::indicateleft, true, false},
                          {&CabinControls::indicateleft, false, false}};
    CabinControls& c = *cabin;
    for (const Step& s : steps) {
        (c.*s.press)();
        EXPECT_EQ(left.activeSelf(), s.left);
        EXPECT_EQ(right.activeSelf(), s.right);
        // The sound runs exactly while a lamp is on, so the third step, with both off, must also
        // silence it.
        EXPECT_EQ(tick.activeSelf(), s.left || s.right);
    }
}

TEST_F(CabinControlsTest, MirrorViewsSwitchOnlyInTheInsideViewWhoseButtonFollowsIt) {
    auto& inside = hidden("IntCam1");
    auto& mirror = hidden("IntCam2");
    auto& button = make("Mirrors");
    cabin->insideView = &inside;
    cabin->mirrors = {&mirror};
    cabin->mirrorButton = &button;
    frames(1);
    EXPECT_FALSE(button.activeSelf()) << "outside, the mirrors have no button";
    cabin->mirrorviews();
    EXPECT_FALSE(mirror.activeSelf()) << "outside, the mirror views stay off";
    inside.setActive(true);
    // The mirror is switched on by hand, so the first press below must turn it off and the second
    // bring it back.
    mirror.setActive(true);
    frames(1);
    EXPECT_TRUE(button.activeSelf());
    cabin->mirrorviews();
    EXPECT_FALSE(mirror.activeSelf());
    cabin->mirrorviews();
    EXPECT_TRUE(mirror.activeSelf());
}

TEST_F(CabinControlsTest, RespawnPutsTheBusBackWhereTheLevelPlacedIt) {
    // A script's start places the bus (as the scene controller does); the first frame's pose is the one.
    bus->transform().setPosition({10, 2, -40});
    bus->transform().setEulerAngles({0, 90, 0});
    // The home pose is taken during this frame, so the placement has to come before it and the
    // move away after it.
    frames(1);
    bus->transform().setPosition({60, 2, -300});
    bus->transform().setEulerAngles({0, 180, 0});
    auto* body = bus->getComponent<engine::Rigidbody>();
    // Position, heading and speed all differ from home now, so respawn has each of them to
    // restore.
    body->setVelocity({0, 0, -15});
    cabin->respawn();
    EXPECT_EQ(body->velocity(), glm::vec3(0)) << "standing";
    // (the first frame's fall under gravity is part of where the level put it)
    EXPECT_NEAR(glm::distance(bus->transform().position(), glm::vec3(10, 2, -40)), 0, 0.01);
    EXPECT_NEAR(bus->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(CabinControlsTest, ActionsOfAScriptWhoseObjectsTheSceneLeftOutDoNothing) {
    // Cleared before the first frame, so the script's start and updates run without a vehicle too.
    // The lamps, mirrors and sound were never wired in this test.
    cabin->vehicle = nullptr;
    frames(1);
    using Action = void (CabinControls::*)();
    const Action actions[] = {
        &CabinControls::drive,    &CabinControls::reverse,      &CabinControls::hornon,
        &CabinControls::hornoff,  &CabinControls::indicateleft, &CabinControls::lights,
        &CabinControls::announce, &CabinControls::mirrorviews,  &CabinControls::respawn};
    CabinControls& c = *cabin;
    for (Action action : actions)
        (c.*action)();
    // One more frame lets the update meet whatever state the presses left behind.
    frames(1);
    // Doing nothing includes logging nothing.
    EXPECT_EQ(logCount("", true), 0u);
}

}  // namespace
}  // namespace game
