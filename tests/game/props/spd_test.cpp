/*
 * Lets a physics bus drive and checks that the speedometer copies the vehicle's speed, converts it
 * to an angle and turns the needle object by it. The vehicle and the meter share one settings
 * record, so a change of speed unit reaches both. Readings are taken after a frame has run, as the
 * meter refreshes per frame.
 */
#include "game/props/spd.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/game/props/props_fixture.h"

namespace game {
namespace {

// A bus on a flat ground that really drives, so the speedometer reads what the dashboard would.
class SpdTest : public testing::PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        auto& ground = make("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().size = {400, 1, 400};

        auto settingsAsset = std::make_unique<engine::VehicleSettings>();
        settingsAsset->setName("spd_test_settings");
        // The asset store takes over the record, and the fixture keeps a plain pointer to it. The
        // cast restores the type that was handed in.
        settings = static_cast<engine::VehicleSettings*>(&eng().assets().add(std::move(settingsAsset)));

        bus = &make("Bus");
        // The ground reaches from -200 to 200 along z, so starting at 150 leaves 350 units of road
        // toward -z. The body's underside starts at 1.7 + 0.45 - 1.25 = 0.9 above it.
        bus->transform().setPosition({0, 1.7f, 150});
        bus->addComponent<engine::Rigidbody>().mass = 12000;
        auto& body = bus->addComponent<engine::BoxCollider>();
        body.size = {2.5f, 2.5f, 11};
        body.center = {0, 0.45f, 0};
        vehicle = &bus->addComponent<engine::VehicleController>();
        vehicle->settings = settings;
        vehicle->engineRunning = true;

        dash = &make("Speedometer");
        needle = &eng().world().createObject("Needle", dash);
        meter = &dash->addComponent<spd>();
        meter->KMHNeedle = needle;
        meter->activePlayerVehicle = vehicle;
        meter->u = settings;
    }

    engine::VehicleSettings* settings = nullptr;
    engine::SceneObject* bus = nullptr;
    engine::VehicleController* vehicle = nullptr;
    engine::SceneObject* dash = nullptr;
    engine::SceneObject* needle = nullptr;
    spd* meter = nullptr;
};

TEST_F(SpdTest, StandingBusLeavesTheNeedleAtZero) {
    bus->getComponent<engine::Rigidbody>()->setKinematic(true);  // held still at a stop
    // The x and y tilt must survive while z is driven to 0, which shows that the needle turns
    // about z alone.
    needle->transform().setEulerAngles({10, 20, 30});
    frames(30);
    EXPECT_FLOAT_EQ(meter->KMH, 0.0f);
    EXPECT_FLOAT_EQ(meter->KMHNeedleRotation, 0.0f);
    glm::vec3 e = needle->transform().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(std::remainder(e.z, 360.0f), 0, 1e-3);
}

TEST_F(SpdTest, NeedleTurnsClockwiseByTheSpeedInEitherUnit) {
    eng().input().drive().throttle = 1;
    frames(240);
    struct Case {
        engine::SpeedUnit unit;
        float degreesPerUnit;
    };
    for (const auto& c : {Case{engine::SpeedUnit::Kmh, 3.0f}, Case{engine::SpeedUnit::Mph, 0.62f}}) {
        SCOPED_TRACE(c.degreesPerUnit);
        settings->speedUnit = c.unit;
        frames(1);
        float reading = vehicle->speed();
        // A bus that hardly moved would let the comparisons below pass near zero, so the test
        // stops here instead.
        ASSERT_GT(reading, 5.0f);
        EXPECT_FLOAT_EQ(meter->KMH, reading);
        EXPECT_NEAR(meter->KMHNeedleRotation, reading * c.degreesPerUnit, 1e-4);
        // Clockwise means a negative z angle, so z and the rotation cancel out, give or take a
        // full turn.
        EXPECT_NEAR(std::remainder(needle->transform().eulerAngles().z + meter->KMHNeedleRotation, 360.0f), 0,
                    1e-2);
    }
    EXPECT_FLOAT_EQ(spd::needleAngle(40, engine::SpeedUnit::Kmh), 120.0f);
    EXPECT_FLOAT_EQ(spd::needleAngle(40, engine::SpeedUnit::Mph), 24.8f);
}

TEST_F(SpdTest, WithoutANeedleItStillReadsTheSpeed) {
    eng().world().destroy(*needle);
    eng().input().drive().throttle = 1;
    frames(120);
    EXPECT_GT(meter->KMH, 1.0f);
    EXPECT_FLOAT_EQ(meter->KMHNeedleRotation, 0.0f);
    // Running without a needle is an accepted setup, so nothing above Info may be logged.
    for (const auto& line : eng().log().lines())
        EXPECT_EQ(line.level, engine::Log::Level::Info) << line.text;
}

}  // namespace
}  // namespace game
