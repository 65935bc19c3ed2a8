// Contacts as scripts see them: trigger entered and left and collision begun, once per contact, on both
// objects (and on the object carrying the Rigidbody), ending cleanly when an object leaves the world.
#include "engine/physics/physics_test_support.h"

#include <cmath>

#include "engine/physics/physics_internal.h"

namespace physics_test {
namespace {

class ContactTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The ground is laid for each test in this fixture, so no log may pick up events from it
        // where exact lists are compared.
        ground();
    }
    // A crate that slides along -Z at `speed` m/s, with no friction and no gravity to slow it.
    engine::SceneObject& crate(glm::vec3 at, float speed) {
        auto& c = object("Crate", at);
        auto& rb = c.addComponent<engine::Rigidbody>();
        rb.mass = 100;
        rb.useGravity = false;
        c.addComponent<engine::BoxCollider>().size = {1, 1, 1};
        rb.setVelocity({0, 0, -speed});
        return c;
    }
    // Gives back the log already on the object or adds one, so asking twice does not record each
    // event twice. Attach it before the frames whose contacts it should see.
    ContactLog& log(engine::SceneObject& o) {
        if (auto* l = o.getComponent<ContactLog>()) return *l;
        return o.addComponent<ContactLog>();
    }
};

TEST_F(ContactTest, aBodyDrivingThroughATriggerGivesOneEnterAndOneExitOnBothSides) {
    // The gate reaches from z = -9.5 to -10.5 and the crate half a metre either way from its
    // centre, so they overlap while the crate's centre is between -9 and -11. At 10 m/s that is
    // from about 0.9 s to 1.1 s.
    auto& gate = box("Gate", {0, 2, -10}, {10, 4, 1}, true);
    auto& c = crate({0, 2, 0}, 10);
    auto& crateLog = log(c);
    auto& gateLog = log(gate);
    seconds(3);
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Crate", "exit Crate"}));
    // Unhindered, the crate is near z = -30 after 3 s; stopped by the gate it would be near -9.
    EXPECT_LT(c.transform().position().z, -20.0f) << "a trigger does not stop anything";
}

TEST_F(ContactTest, theBusDrivingThroughATriggerGetsOneEnterAndOneExit) {
    auto& gate = box("Gate", {0, 3, -40}, {20, 6, 2}, true);
    auto& b = bus();
    auto& busLog = log(b);
    auto& gateLog = log(gate);
    controller(b).engineRunning = true;
    drive().throttle = 1;
    // Long enough for the bus to pull away from rest and clear the gate at z = -40 completely;
    // otherwise the exit would be missing.
    seconds(20);
    EXPECT_EQ(busLog.events, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Bus", "exit Bus"}));
}

TEST_F(ContactTest, aTriggerOnAChildReportsToTheChildAndToTheObjectCarryingTheBody) {
    auto& c = crate({0, 2, 0}, 10);
    auto& sensor = object("Sensor", {0, 0, -1}, &c);
    auto& sensorCollider = sensor.addComponent<engine::BoxCollider>();
    sensorCollider.isTrigger = true;
    sensorCollider.size = {0.5f, 0.5f, 0.5f};
    auto& wall = box("Zone", {0, 2, -10}, {10, 4, 1}, true);
    auto& crateLog = log(c);
    auto& sensorLog = log(sensor);
    // Only attaches the log; the last check fetches it again through the object.
    log(wall);
    seconds(3);
    // Both the crate's own box and its sensor pass through the zone.
    EXPECT_EQ(crateLog.count("enter Zone"), 2);
    EXPECT_EQ(crateLog.count("exit Zone"), 2);
    EXPECT_EQ(sensorLog.events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
    EXPECT_EQ(wall.getComponent<ContactLog>()->count("enter Sensor"), 1);
}

TEST_F(ContactTest, touchingASolidObstacleBeginsOneCollisionAndNoTriggerMoments) {
    auto& wall = box("Wall", {0, 2, -10}, {10, 4, 1}, false);
    auto& c = crate({0, 2, 0}, 10);
    auto& crateLog = log(c);
    auto& wallLog = log(wall);
    seconds(3);
    // The crate goes on touching the wall after the impact, so a single entry shows that a lasting
    // contact is not reported again.
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"collide Wall"}));
    EXPECT_EQ(wallLog.events, (std::vector<std::string>{"collide Crate"}));
    // The near face of the wall is at z = -9.5, so the crate should come to rest with its centre
    // near -9.
    EXPECT_GT(c.transform().position().z, -10.0f) << "the wall stops the crate";
}

TEST_F(ContactTest, theBusHittingABollardBeginsOneCollision) {
    // Half the height of 1.2 puts the post's foot at y = 0.
    auto& post = object("Bollard", {0, 0.6f, -30});
    post.addComponent<engine::CylinderCollider>().height = 1.2f;
    auto& b = bus();
    auto& busLog = log(b);
    controller(b).engineRunning = true;
    drive().throttle = 0.5f;  // creeps up and keeps pushing against it
    seconds(14);
    EXPECT_EQ(busLog.count("collide Bollard"), 1);
    // Together with the count above, this rules out events from anything else, such as the ground
    // the bus drives on.
    EXPECT_EQ(busLog.events.size(), 1u);
}

// The ways a contact can end without either object moving away from the other.
enum class Leave { DeactivateTrigger, DestroyTrigger, DisableCollider, DeactivateBody, DestroyBody };

struct LeaveCase {
    const char* name;
    Leave how;
    // False where the trigger itself is switched off or destroyed. Disabling only its collider
    // leaves its scripts running, so that case is true on both sides.
    bool triggerSideHears;  // the trigger's scripts still run afterwards
    bool bodySideHears;
};

class LeavingTest : public ContactTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTest, anObjectLeavingTheWorldInsideATriggerEndsItsContactOnce) {
    const LeaveCase& c = GetParam();
    // The zone spans z from -15 to 5 and the crate rests at its centre without speed or gravity,
    // so the contact cannot end by movement.
    auto& zone = box("Zone", {0, 2, -5}, {10, 4, 20}, true);
    auto& body = crate({0, 2, -5}, 0);
    auto& zoneLog = log(zone);
    auto& bodyLog = log(body);
    frames(2);
    // These must hold for the rest to mean anything: without a recorded enter, a missing exit
    // would prove nothing.
    ASSERT_EQ(zoneLog.events, (std::vector<std::string>{"enter Crate"}));
    ASSERT_EQ(bodyLog.events, (std::vector<std::string>{"enter Zone"}));

    switch (c.how) {
        case Leave::DeactivateTrigger:
            zone.setActive(false);
            break;
        case Leave::DestroyTrigger:
            world().destroy(zone);
            break;
        case Leave::DisableCollider:
            zone.getComponent<engine::BoxCollider>()->setEnabled(false);
            break;
        case Leave::DeactivateBody:
            body.setActive(false);
            break;
        case Leave::DestroyBody:
            world().destroy(body);
            break;
    }
    // A destroyed side's scripts are gone with it at the end of the frame: only the other side is read.
    const bool zoneGone = c.how == Leave::DestroyTrigger, bodyGone = c.how == Leave::DestroyBody;
    // A side whose scripts no longer run keeps just its enter; the other side must get exactly one
    // exit.
    const std::vector<std::string> bodyExpected = c.bodySideHears
                                                      ? std::vector<std::string>{"enter Zone", "exit Zone"}
                                                      : std::vector<std::string>{"enter Zone"};
    const std::vector<std::string> zoneExpected = c.triggerSideHears
                                                      ? std::vector<std::string>{"enter Crate", "exit Crate"}
                                                      : std::vector<std::string>{"enter Crate"};
    // The first round runs one frame and the second 60 more, and both expect the same lists. An
    // exit that comes late fails the first, a repeated one the second.
    for (int round = 0; round < 2; ++round) {
        frames(round == 0 ? 1 : 60);  // the end at once, and nothing stale later
        // `bodyLog` and `zoneLog` are references into the objects, so they must not be read once
        // their object has been destroyed.
        if (!bodyGone) {
            EXPECT_EQ(bodyLog.events, bodyExpected);
        }
        if (!zoneGone) {
            EXPECT_EQ(zoneLog.events, zoneExpected);
        }
    }
}

// In each case the side that leaves does not hear the end and the other does, except for the
// disabled collider, where both objects stay active.
INSTANTIATE_TEST_SUITE_P(Ways, LeavingTest,
                         ::testing::Values(LeaveCase{"deactivateTrigger", Leave::DeactivateTrigger, false,
                                                     true},
                                           LeaveCase{"destroyTrigger", Leave::DestroyTrigger, false, true},
                                           LeaveCase{"disableCollider", Leave::DisableCollider, true, true},
                                           LeaveCase{"deactivateBody", Leave::DeactivateBody, true, false},
                                           LeaveCase{"destroyBody", Leave::DestroyBody, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, reactivatingATriggerAroundABodyGivesANewEnter) {
    auto& zone = box("Zone", {0, 2, -5}, {10, 4, 20}, true);
    auto& body = crate({0, 2, -5}, 0);
    auto& bodyLog = log(body);
    frames(2);
    // Two frames pass between the changes, so the exit and the second enter are each delivered on
    // their own before the quicker switch below.
    zone.setActive(false);
    frames(2);
    zone.setActive(true);
    frames(2);
    EXPECT_EQ(bodyLog.events, (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone"}));
    // Hidden and shown again within one frame: the contact still ends and starts again.
    zone.setActive(false);
    zone.setActive(true);
    frames(2);
    EXPECT_EQ(bodyLog.events,
              (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone", "exit Zone", "enter Zone"}));
}

// A trigger that acts once hides its own object when handled, as the game's zones do.
class HideOnEnter : public engine::Script {
public:
    // The object goes inactive in the middle of the delivery of its own contact, so the contact
    // ends while its enter is still being reported.
    void onTriggerEnter(engine::SceneObject&) override { object().setActive(false); }
};

TEST_F(ContactTest, aTriggerThatHidesItselfOnEnterGivesTheBodyEnterThenExitAndNothingMore) {
    auto& zone = box("Once", {0, 2, -10}, {10, 4, 1}, true);
    zone.addComponent<HideOnEnter>();
    auto& c = crate({0, 2, 0}, 10);
    auto& crateLog = log(c);
    seconds(3);
    // The crate must still get its enter although the trigger may already be hidden by then, and
    // one exit although it is still inside where the trigger was.
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"enter Once", "exit Once"}));
    EXPECT_FALSE(zone.activeSelf());
}

TEST_F(ContactTest, kinematicTrafficIsSeenByAStaticStopperTrigger) {
    auto& stopper = box("Stopper", {0, 1, -10}, {6, 2, 2}, true);
    auto& car = object("Car", {0, 1, 0});
    car.setTag("traffic");
    // A kinematic body is not pushed by the simulation, so the loop below moves it through its
    // transform.
    car.addComponent<engine::Rigidbody>().setKinematic(true);
    auto& carTrigger = car.addComponent<engine::BoxCollider>();
    carTrigger.isTrigger = true;
    carTrigger.size = {2, 1.5f, 4};
    auto& stopperLog = log(stopper);
    // 120 steps of 0.25 m carry the car from z = 0 to -30. The stopper spans -9 to -11 and the car
    // reaches 2 m either way, so they overlap while its centre is between -7 and -13, about 24
    // frames.
    for (int i = 0; i < 120; ++i) {
        car.transform().setPosition(car.transform().position() + glm::vec3(0, 0, -0.25f));
        frames(1);
    }
    EXPECT_EQ(stopperLog.events, (std::vector<std::string>{"enter Car", "exit Car"}));
}

TEST_F(ContactTest, staticSceneryNeverTouchesStaticScenery) {
    // The two boxes share a centre, so they overlap completely and an empty log cannot be put down
    // to distance.
    auto& a = box("A", {0, 2, 0}, {4, 4, 4}, true);
    box("B", {0, 2, 0}, {2, 2, 2}, false);
    auto& aLog = log(a);
    frames(10);
    EXPECT_TRUE(aLog.events.empty());
}

TEST_F(ContactTest, contactsWaitWhileGameTimeStands) {
    auto& gate = box("Gate", {0, 2, -10}, {10, 4, 1}, true);
    auto& c = crate({0, 2, 0}, 10);
    auto& gateLog = log(gate);
    engine().time().setTimeScale(0);
    seconds(3);
    EXPECT_TRUE(gateLog.events.empty());
    // At 10 m/s one frame covers about 0.17 m, so the tolerance of 0.2 allows for a single step at
    // most.
    EXPECT_NEAR(c.transform().position().z, 0.0f, 0.2f);
    engine().time().setTimeScale(1);
    seconds(3);
    // The crate keeps its speed through the standstill, so 3 s of running time take it in and out
    // of the gate: one enter and one exit.
    EXPECT_EQ(gateLog.events.size(), 2u);
}

// Contact moments that fail are logged and the others still run.
class Throws : public engine::Script {
public:
    void onTriggerEnter(engine::SceneObject&) override { throw std::runtime_error("zone script broke"); }
};

TEST_F(ContactTest, anErrorInOneContactMomentIsLoggedAndTheOtherScriptsStillRun) {
    auto& zone = box("Zone", {0, 2, -5}, {10, 4, 20}, true);
    // `Throws` and the log sit on the same object, so the log shows that a failing script does not
    // cost its neighbours the moment; the crate's log shows the same for the other side.
    zone.addComponent<Throws>();
    auto& zoneLog = log(zone);
    auto& c = crate({0, 2, -5}, 0);
    auto& crateLog = log(c);
    frames(2);
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Crate"}));
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"enter Zone"}));
    bool logged = false;
    for (auto& l : engine().log().lines())
        logged |= l.text.find("zone script broke") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A road's worth of pieces laid in a row, then more laid and one moved aside while traffic is under way:
// every crossing is still met, in order, and the tree Bullet keeps the resting pieces in stays shallow
// (laid one by one in order, it grows a branch as deep as the row is long, which every car query walks).
TEST_F(ContactTest, trafficMeetsEveryPieceOfARowOfSceneryAlsoAfterSomeAreAddedOrMoved) {
    std::vector<engine::SceneObject*> zones;
    auto layZones = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // The place follows from the number of zones laid so far, so a second call continues
            // the row: zone 0 is at z = -10, zone 59 at -364 and zone 79 at -484.
            float z = -6.0f * float(zones.size()) - 10;
            zones.push_back(&box("Zone" + std::to_string(zones.size()), {0, 1, z}, {6, 2, 1}, true));
        }
    };
    layZones(60);
    auto& car = object("Car", {0, 1, 0});
    car.addComponent<engine::Rigidbody>().setKinematic(true);
    auto& carTrigger = car.addComponent<engine::BoxCollider>();
    carTrigger.isTrigger = true;
    // The zones leave gaps of 5 m and the car is 4 m long, so it is out of one before it reaches
    // the next. That is what makes the strict order of exit and enter below possible.
    carTrigger.size = {2, 1.5f, 4};
    auto& carLog = log(car);
    auto restingDepth = [&] {
        // Reads the depth straight from Bullet's broadphase, from the tree that holds the objects
        // at rest.
        return btDbvt::maxdepth(physics().bullet().broadphase.m_sets[btDbvtBroadphase::FIXED_SET].m_root);
    };
    // One metre per frame, so the car ends at z = -520, beyond the last zone at -484.
    for (int frame = 0; frame < 520; ++frame) {
        // The car is at z = -5 here and has met nothing yet, while the frames already run gave the
        // tree time to settle.
        if (frame == 5) {
            // A balanced tree of 61 leaves is 6 deep, as log2(61) is about 5.9, so with 2 to spare
            // the limit is 8. For 81 leaves it is 7 + 2 = 9. A branch as long as the row would be
            // far beyond either.
            EXPECT_LE(restingDepth(), 2 + int(std::ceil(std::log2(61.0)))) << "the first row, settled";
            layZones(20);
            // Zone 30 keeps its z of -190 and moves 20 m to the side. It is 6 m wide and the car 2
            // m, so they no longer meet.
            zones[30]->transform().setPosition({20, 1, -190});
        }
        car.transform().setPosition(car.transform().position() + glm::vec3(0, 0, -1));
        frames(1);
    }
    EXPECT_LE(restingDepth(), 2 + int(std::ceil(std::log2(81.0)))) << "pieces added and moved, settled";
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // The zone that was moved aside must leave no event. The indices of the others still match
        // their names.
        if (i == 30) continue;
        expected.push_back("enter Zone" + std::to_string(i));
        expected.push_back("exit Zone" + std::to_string(i));
    }
    EXPECT_EQ(carLog.events, expected);
}

}  // namespace
}  // namespace physics_test
