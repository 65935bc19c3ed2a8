// The bus's vehicle controller: engine, gearbox, reverse permission, brakes, speed readout, freezing,
// on-screen controls, turbo, engine sound and stability, on a flat test road.
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/physics/physics_test_support.h"
#include "engine/ui/ui.h"

namespace physics_test {
namespace {

// Starts each test with one bus standing at rest on a very large road, with its engine state and
// pedals untouched. The helpers read the bus through bus_, so they work only after SetUp.
class VehicleTest : public PhysicsTest {
protected:
    // The order matters: the engine comes first, then the road, then the bus that stands on it.
    // The half second at the end keeps the first bounce of the springs out of the measurements.
    void SetUp() override {
        PhysicsTest::SetUp();
        ground(2500, 1000);  // room for full-lock circles at speed
        bus_ = &bus();
        frames(30);  // settle on the springs
    }
    engine::SceneObject& b() { return *bus_; }
    engine::VehicleController& vc() { return controller(*bus_); }
    float z() { return bus_->transform().position().z; }
    // Full throttle for `s` seconds with the engine on.
    void accelerate(double s) {
        // Leaves the engine running but the pedal released, so the bus is coasting when this
        // returns. Tests that want more pull must press the throttle again.
        vc().engineRunning = true;
        drive().throttle = 1;
        seconds(s);
        drive().throttle = 0;
    }
    // Points at an object held by the engine's world and is not owned here. It is null until SetUp
    // has made the bus and must not be used once TearDown has destroyed the engine.
    engine::SceneObject* bus_ = nullptr;
};

TEST_F(VehicleTest, standsStillOnItsSpringsWithAllWheelsOnTheRoad) {
    EXPECT_TRUE(vc().grounded());
    float y = b().transform().position().y;
    seconds(2);
    EXPECT_NEAR(b().transform().position().y, y, 0.01f);
    EXPECT_LT(vc().speed(), 0.1f);
    // Gears are counted from 0, so this is first gear.
    EXPECT_EQ(vc().currentGear(), 0);
}

// The throttle stays down through all three phases, so only engineRunning can explain the changes:
// no movement, then pull, then loss of speed.
TEST_F(VehicleTest, throttleMovesTheBusOnlyWhileTheEngineRuns) {
    drive().throttle = 1;
    seconds(3);
    EXPECT_LT(vc().speed(), 0.5f);
    EXPECT_NEAR(z(), 0.0f, 0.05f);

    vc().engineRunning = true;
    seconds(3);
    EXPECT_GT(vc().speed(), 10.0f);
    EXPECT_LT(z(), -3.0f);  // forwards is -Z
    EXPECT_GT(vc().forwardSpeedKmh(), 10.0f);

    // Stopping the engine takes the pull away at once: the bus only rolls out.
    vc().engineRunning = false;
    float before = vc().speed();
    seconds(1);
    EXPECT_LT(vc().speed(), before);
}

TEST_F(VehicleTest, gearboxShiftsUpThroughFiveGearsAndTopsOutNearSeventy) {
    vc().engineRunning = true;
    drive().throttle = 1;
    int gear = 0;
    // Overwritten on each frame spent in gear 0, so it ends as the last speed seen before the
    // shift to the next gear.
    float firstGearTop = 0;
    // Fifty seconds at full throttle, checked frame by frame, so that even a brief downshift
    // between two gears is noticed.
    for (int i = 0; i < 60 * 50; ++i) {
        frames(1);
        EXPECT_GE(vc().currentGear(), gear) << "no downshift under full throttle on the flat";
        gear = vc().currentGear();
        if (gear == 0) firstGearTop = vc().speed();
    }
    // With gears counted from 0, the fifth is index 4.
    EXPECT_EQ(gear, engine::VehicleController::kGears - 1);
    EXPECT_GT(firstGearTop, 8.0f);
    EXPECT_NEAR(vc().speed(), 70.0f, 3.0f);

    // Off the gas, the gearbox comes back down with the speed.
    drive().throttle = 0;
    drive().brake = 1;
    seconds(8);
    EXPECT_EQ(vc().currentGear(), 0);
}

// In km/h, 20 to 40 after 5 s from rest is an average acceleration of about 1.1 to 2.2 m/s².
TEST_F(VehicleTest, accelerationIsGentleLikeALoadedBus) {
    accelerate(5);
    // A car would be past 60 by now; a 12 t bus is well short of 40.
    EXPECT_GT(vc().speed(), 20.0f);
    EXPECT_LT(vc().speed(), 40.0f);
}

// canReverse keeps its default here. With it on, a brake still held after the stop would back the
// bus up and spoil both the distance and the standstill checks.
TEST_F(VehicleTest, brakesStopTheBusFirmlyAndHoldIt) {
    accelerate(12);
    ASSERT_GT(vc().speed(), 45.0f);
    float start = z();
    drive().brake = 1;
    seconds(4);
    EXPECT_LT(vc().speed(), 0.2f);
    // Forwards is -Z, so z falls while braking and the start is the larger value. Stopping from 45
    // km/h, or 12.5 m/s, within 30 m takes at least 2.6 m/s² on average.
    float stoppingDistance = start - z();
    EXPECT_GT(stoppingDistance, 5.0f);
    EXPECT_LT(stoppingDistance, 30.0f);
    drive().brake = 0;
    float stopped = z();
    seconds(3);
    EXPECT_NEAR(z(), stopped, 0.05f) << "a stopped bus with no pedal pressed stays put";
}

// One row of the reverse table: two switches and whether the bus should then move back. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct ReverseCase {
    const char* name;
    bool canReverse;
    bool engineRunning;
    bool movesBack;
};

class ReverseTest : public VehicleTest, public ::testing::WithParamInterface<ReverseCase> {};

// The bus is already at rest when the brake goes down, so no braking phase comes first. Four
// seconds are enough to get more than 2 m back if reversing is allowed.
TEST_P(ReverseTest, holdingTheBrakeWhenStoppedReversesOnlyWhenAllowed) {
    const ReverseCase& c = GetParam();
    vc().canReverse = c.canReverse;
    vc().engineRunning = c.engineRunning;
    drive().brake = 1;
    seconds(4);
    if (c.movesBack) {
        EXPECT_GT(z(), 2.0f) << "backwards is +Z";
        EXPECT_TRUE(vc().reversing());
        // Reversing has no gear number of its own: the gearbox reports 0, as in first gear, and
        // only reversing() or the sign of forwardSpeedKmh() tells the two apart.
        EXPECT_EQ(vc().currentGear(), 0);
        EXPECT_LT(vc().forwardSpeedKmh(), -3.0f);
        // speed() has no sign, so it can be held against the top speed directly; the extra 1
        // allows for slight overshoot.
        EXPECT_LT(vc().speed(), vc().reverseTopSpeed + 1.0f);
    } else {
        EXPECT_NEAR(z(), 0.0f, 0.05f);
        EXPECT_FALSE(vc().reversing());
    }
}

// Permission and a running engine are each taken away in turn, which shows that neither is enough
// alone.
INSTANTIATE_TEST_SUITE_P(Permission, ReverseTest,
                         ::testing::Values(ReverseCase{"allowed", true, true, true},
                                           ReverseCase{"notAllowed", false, true, false},
                                           ReverseCase{"engineOff", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One held brake pedal has two meanings, chosen by the motion of the bus: it slows a bus rolling
// forwards and, once that has stopped, drives it backwards.
TEST_F(VehicleTest, withReverseAllowedTheBrakeStillBrakesAMovingBusBeforeReversing) {
    accelerate(6);
    vc().canReverse = true;
    drive().brake = 1;
    // Short enough that the bus is still rolling forwards; a longer wait would miss the braking
    // phase.
    seconds(0.5);
    EXPECT_GT(vc().forwardSpeedKmh(), 0.0f) << "still slowing, not yet backwards";
    seconds(5);
    EXPECT_LT(vc().forwardSpeedKmh(), -2.0f) << "stopped, then reversing on the held brake";
    // The gas pedal stops a reversing bus.
    drive().brake = 0;
    drive().throttle = 1;
    seconds(1);
    // After a second of gas the bus may be nearly stopped or already going forwards, so only a
    // remaining backward speed of 1 km/h or more fails.
    EXPECT_GT(vc().forwardSpeedKmh(), -1.0f);
}

// One row per unit, with the factor that turns metres per second into it. For mph that is 3.6 /
// 1.609344, about 2.237.
struct UnitCase {
    const char* name;
    engine::SpeedUnit unit;
    float perMetrePerSecond;
};

class SpeedUnitTest : public VehicleTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(SpeedUnitTest, speedReadoutMatchesTheBodysSpeedInTheSettingsUnit) {
    // The asset store takes over the new settings object and returns it as its general asset type,
    // hence the cast. The controller then gets only a reference to it.
    auto& settings = static_cast<engine::VehicleSettings&>(
        engine().assets().add(std::make_unique<engine::VehicleSettings>()));
    settings.speedUnit = GetParam().unit;
    vc().settings = engine::Ref<engine::VehicleSettings>(settings);
    vc().engineRunning = true;
    drive().throttle = 1;
    for (int i = 0; i < 8; ++i) {
        seconds(1);
        glm::vec3 v = body(b()).velocity();
        glm::vec3 up = b().transform().up();
        // Takes out the part of the velocity along the bus's own up axis, so bouncing on the
        // springs does not count as speed. With v = (0, 0.5, -10) and up = (0, 1, 0) this leaves
        // 10 m/s, read as 36 km/h or about 22.4 mph.
        float alongRoad = glm::length(v - up * glm::dot(v, up));
        EXPECT_NEAR(vc().speed(), alongRoad * GetParam().perMetrePerSecond, 0.01f);
    }
    // At a standstill the readout would match in either unit, so the bus must really have been
    // moving.
    EXPECT_GT(vc().speed(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Units, SpeedUnitTest,
                         ::testing::Values(UnitCase{"kmh", engine::SpeedUnit::Kmh, 3.6f},
                                           UnitCase{"mph", engine::SpeedUnit::Mph, 3.6f / 1.609344f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The throttle is down during the freeze and after it. The bus must ignore it while kinematic and
// then pull away from rest, without getting its old speed back.
TEST_F(VehicleTest, freezingStopsTheBusAtOnceAndReleasingLetsItDriveOn) {
    accelerate(6);
    drive().throttle = 1;
    ASSERT_GT(vc().speed(), 15.0f);
    body(b()).setKinematic(true);
    EXPECT_TRUE(body(b()).isKinematic());
    // Read before another frame runs, so the switch itself has to clear the velocity.
    EXPECT_EQ(body(b()).velocity(), glm::vec3(0.0f));
    glm::vec3 held = b().transform().position();
    seconds(2);  // full throttle all along
    EXPECT_LT(glm::length(b().transform().position() - held), 1e-4f);
    EXPECT_EQ(vc().speed(), 0.0f);

    body(b()).setKinematic(false);
    seconds(3);
    EXPECT_GT(vc().speed(), 5.0f);
    EXPECT_LT(b().transform().position().z, held.z - 2.0f);
}

TEST_F(VehicleTest, aReleasedBusFallsBackOntoTheRoad) {
    body(b()).setKinematic(true);
    glm::vec3 p = b().transform().position();
    // A kinematic body follows its transform, so the bus can be lifted and stays up; once released
    // it must fall 3 m and settle at its former height.
    b().transform().setPosition(p + glm::vec3(0, 3, 0));  // held up in the air while frozen
    seconds(1);
    EXPECT_NEAR(b().transform().position().y, p.y + 3, 1e-4f);
    body(b()).setKinematic(false);
    seconds(3);
    EXPECT_NEAR(b().transform().position().y, p.y, 0.05f);
    EXPECT_TRUE(vc().grounded());
}

// The pedal takes hold on a new press of its button, not on the button merely being down. That is
// why a pedal cleared by a script stays clear under a held finger until the button is released and
// pressed again.
TEST_F(VehicleTest, onScreenPedalsDriveAndBrakeThroughTheirButtons) {
    auto& gasObject = object("Gas", {0, 0, 0});
    auto& gasButton = gasObject.addComponent<engine::Button>();
    auto& gas = gasObject.addComponent<engine::PedalButton>();
    vc().gasPedal = engine::Ref<engine::PedalButton>(gas);
    vc().engineRunning = true;

    gasButton.press();
    frames(1);
    EXPECT_TRUE(gas.pressed);
    seconds(3);
    EXPECT_GT(vc().speed(), 8.0f);

    // A script clears the pedal (a level ends): the bus stops pulling although the finger is still down.
    gas.pressed = false;
    frames(1);
    EXPECT_FALSE(gas.pressed);
    EXPECT_EQ(vc().throttleInput(), 0.0f);
    gasButton.release();
    frames(1);
    gasButton.press();
    frames(1);
    EXPECT_TRUE(gas.pressed) << "a new press holds it again";
    // Hiding the pedal lets go of it.
    gasObject.setActive(false);
    // No frame runs between hiding the object and this check, so the pedal must let go as it is
    // deactivated.
    EXPECT_FALSE(gas.pressed);
}

// The three ways a case can ask for a right turn, independent of the scheme that decides whether
// the request counts.
enum class Steering { WheelDragged, RightButton, DriveInput };

// Pairs a scheme with one kind of input. turnsRight is false where the scheme should ignore that
// input.
struct SteerCase {
    const char* name;
    engine::ControlScheme scheme;
    Steering how;
    bool turnsRight;
};

class SteeringTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

// The wheel and the button are both attached in each case, so an ignored control is ignored
// because of the scheme and not because it is missing.
TEST_P(SteeringTest, theControlSchemeChoosesTheOnScreenSteering) {
    const SteerCase& c = GetParam();
    auto& settings = static_cast<engine::VehicleSettings&>(
        engine().assets().add(std::make_unique<engine::VehicleSettings>()));
    settings.controlScheme = c.scheme;
    vc().settings = engine::Ref<engine::VehicleSettings>(settings);
    auto& wheel = object("Wheel", {0, 0, 0}).addComponent<engine::SteeringWheel>();
    auto& right = object("Right", {0, 0, 0}).addComponent<engine::SteerButton>();
    right.direction = 1;
    vc().steeringWheel = engine::Ref<engine::SteeringWheel>(wheel);
    vc().steerRight = engine::Ref<engine::SteerButton>(right);

    vc().engineRunning = true;
    drive().throttle = 0.6f;
    // Only one input is given, and it stays held for the whole drive. Letting go of the wheel here
    // would turn it back to the centre and weaken the turn.
    switch (c.how) {
        case Steering::WheelDragged:
            wheel.drag(wheel.maxAngle);
            break;
        case Steering::RightButton:
            right.press();
            break;
        case Steering::DriveInput:
            drive().steer = 1;
            break;
    }
    seconds(6);
    float x = b().transform().position().x;
    if (c.turnsRight) {
        EXPECT_GT(x, 2.0f) << "right is +X";
    } else {
        // An ignored input must leave the bus on its straight line, with no more than 0.1 m of
        // sideways drift in 6 s.
        EXPECT_NEAR(x, 0.0f, 0.1f);
    }
}

// The wheel and button schemes are each tried with their own control and with the other's. Tilt is
// steered through the drive input and must ignore the wheel.
INSTANTIATE_TEST_SUITE_P(
    Schemes, SteeringTest,
    ::testing::Values(
        SteerCase{"wheelScheme_wheel", engine::ControlScheme::Wheel, Steering::WheelDragged, true},
        SteerCase{"wheelScheme_button", engine::ControlScheme::Wheel, Steering::RightButton, false},
        SteerCase{"buttonScheme_button", engine::ControlScheme::Buttons, Steering::RightButton, true},
        SteerCase{"buttonScheme_wheel", engine::ControlScheme::Buttons, Steering::WheelDragged, false},
        SteerCase{"tiltScheme_wheel", engine::ControlScheme::Tilt, Steering::WheelDragged, false},
        SteerCase{"tiltScheme_drive", engine::ControlScheme::Tilt, Steering::DriveInput, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, aReleasedSteeringWheelTurnsBackToTheCentre) {
    auto& wheel = object("Wheel", {0, 0, 0}).addComponent<engine::SteeringWheel>();
    // Far past the limit on purpose: the angle is clamped to maxAngle, and steer(), the angle as a
    // share of that limit, is then exactly 1.
    wheel.drag(1000);
    EXPECT_EQ(wheel.angle, wheel.maxAngle);
    EXPECT_FLOAT_EQ(wheel.steer(), 1.0f);
    seconds(1);
    EXPECT_EQ(wheel.angle, wheel.maxAngle) << "held";
    wheel.release();
    seconds(1);
    // Compared exactly, so the return has to end on the centre itself and not merely come close to
    // it or swing past.
    EXPECT_EQ(wheel.angle, 0.0f);
}

// The plain bus sets the mark after 8 s, then a second bus with turbo gets the same 8 s from rest.
TEST_F(VehicleTest, turboPullsHarderAndGoesFaster) {
    accelerate(8);
    float plain = vc().speed();

    // Placed 20 m to the side to keep the two apart, and given the same half second to settle as
    // the first.
    auto& other = bus({20, 0, 0});
    frames(30);
    controller(other).turbo = true;
    controller(other).engineRunning = true;
    // Both buses read the same drive input, so the first one's engine is turned off to keep it
    // from driving along.
    vc().engineRunning = false;
    drive().throttle = 1;
    seconds(8);
    EXPECT_GT(controller(other).speed(), plain + 3.0f);
    seconds(50);
    // A plain bus levels out near 70, at most 73 by the gearbox test, so 75 is out of reach
    // without turbo.
    EXPECT_GT(controller(other).speed(), 75.0f);
}

TEST_F(VehicleTest, engineSoundFollowsEngineSpeedWithinItsLimits) {
    auto& clip =
        static_cast<engine::AudioClip&>(engine().assets().add(std::make_unique<engine::AudioClip>()));
    auto& sound = b().addComponent<engine::AudioSource>();
    sound.clip = engine::Ref<engine::AudioClip>(clip);
    sound.loop = true;
    vc().engineSound = engine::Ref<engine::AudioSource>(sound);
    vc().minEngineSoundPitch = 0.5f;
    vc().maxEngineSoundPitch = 2.0f;
    vc().minEngineSoundVolume = 0.2f;
    vc().maxEngineSoundVolume = 0.9f;

    frames(5);
    // The source has its clip and loop set but is not started by the test: the controller starts
    // it with the engine and stops it again.
    EXPECT_FALSE(sound.isPlaying()) << "silent while the engine is off";
    vc().engineRunning = true;
    frames(2);
    ASSERT_TRUE(sound.isPlaying());
    // At idle both pitch and volume sit at their lower limits, so the minimum values are what a
    // standing bus sounds like.
    EXPECT_NEAR(sound.pitch, 0.5f, 1e-3f) << "idle";
    EXPECT_NEAR(sound.volume, 0.2f, 1e-3f);

    drive().throttle = 1;
    float highest = 0;
    // The limits are checked on each of the 360 frames because the engine speed rises in a gear
    // and drops at a shift, and a brief overshoot would not show at the end.
    for (int i = 0; i < 60 * 6; ++i) {
        frames(1);
        EXPECT_GE(sound.pitch, 0.5f);
        EXPECT_LE(sound.pitch, 2.0f);
        EXPECT_GE(sound.volume, 0.2f);
        EXPECT_LE(sound.volume, 0.9f);
        highest = std::max(highest, sound.pitch);
    }
    // The pitch must cover most of its range from 0.5 to 2.0; a sound stuck at idle would pass the
    // limit checks above.
    EXPECT_GT(highest, 1.5f) << "revs up before each shift";
    vc().engineRunning = false;
    frames(1);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(VehicleTest, fullLockAtSpeedTurnsWithoutTipping) {
    accelerate(15);
    ASSERT_GT(vc().speed(), 50.0f);
    drive().throttle = 1;
    drive().steer = 1;
    // The y of the up vector is the cosine of the lean from vertical: 1 when upright and smaller
    // as the bus tips. The smallest value therefore marks the worst moment; 8 degrees corresponds
    // to about 0.990.
    float lowestUp = 1;
    for (int i = 0; i < 60 * 10; ++i) {
        frames(1);
        lowestUp = std::min(lowestUp, b().transform().up().y);
    }
    EXPECT_GT(lowestUp, std::cos(glm::radians(8.0f))) << "rolled more than 8 degrees";
    EXPECT_TRUE(vc().grounded());
}

// Frames keep running at time scale 0, but the bus must not move at all, so the positions are
// compared exactly. The throttle is held so that it drives on as soon as the scale is back at 1.
TEST_F(VehicleTest, timeScaleZeroStopsTheBusWhereItIs) {
    accelerate(4);
    drive().throttle = 1;
    glm::vec3 p = b().transform().position();
    engine().time().setTimeScale(0);
    seconds(2);
    EXPECT_EQ(b().transform().position(), p);
    engine().time().setTimeScale(1);
    seconds(1);
    EXPECT_LT(b().transform().position().z, p.z - 1.0f);
}

TEST(VehicleReflection, theRunnerSeesThePropertiesByTheirNames) {
    engine::EngineConfig config;
    config.contentDir = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "physics_content";
    config.dataDir = std::filesystem::temp_directory_path() / "busline-physics-reflection";
    config.echoLog = false;
    engine::Engine e(config);
    const engine::TypeInfo* vc = engine::types().find("VehicleController");
    ASSERT_NE(vc, nullptr);
    // The names are looked up as text, so renaming a property would still compile and fail only
    // here.
    for (const char* f : {"engineRunning", "gear", "speed", "canReverse", "turbo", "minEngineSoundPitch",
                          "maxEngineSoundPitch", "minEngineSoundVolume", "maxEngineSoundVolume", "gasPedal",
                          "brakePedal", "settings"})
        EXPECT_NE(vc->field(f), nullptr) << f;
    const engine::TypeInfo* settings = engine::types().find("VehicleSettings");
    ASSERT_NE(settings, nullptr);
    // The whole list is compared, so the order of the names counts as well as their spelling.
    EXPECT_EQ(settings->field("controlScheme")->type.enumNames,
              (std::vector<std::string>{"wheel", "buttons", "tilt"}));
    EXPECT_EQ(settings->field("speedUnit")->type.enumNames, (std::vector<std::string>{"kmh", "mph"}));
    EXPECT_NE(engine::types().find("Rigidbody")->field("kinematic"), nullptr);
    ASSERT_NE(engine::types().find("PedalButton"), nullptr);
    EXPECT_NE(engine::types().find("PedalButton")->field("pressed"), nullptr);
    EXPECT_NE(engine::types().find("BoxCollider")->field("isTrigger"), nullptr);

    // The readouts follow the bus: a scene file cannot set them.
    engine::VehicleController controller;
    // speed is found by name in the list above, yet setting it throws: being visible by name does
    // not make a field writable.
    EXPECT_THROW(engine::types().find("VehicleController")->setField(controller, "speed", engine::Value(3.0)),
                 engine::ContentError);
    std::filesystem::remove_all(e.config().dataDir);
}

}  // namespace
}  // namespace physics_test
