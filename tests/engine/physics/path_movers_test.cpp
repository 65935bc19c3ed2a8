// Traffic path movers: waypoint navigation with a waiting flag and a speed change, and a spline with
// pause and resume; and a stopper trigger halting kinematic traffic the way the route scene does.
#include "engine/physics/path_movers.h"
#include "engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

// Adds to the physics fixture what the mover tests share: waypoints made from plain positions, and
// a measure of how far an object gets in a given time.
class PathTest : public PhysicsTest {
protected:
    // Creates one object per position, named P0, P1 and so on, and returns references in the order
    // given, which is the order the movers visit them. A second call in the same test would start
    // again at P0.
    std::vector<engine::Ref<engine::SceneObject>> points(std::initializer_list<glm::vec3> at) {
        std::vector<engine::Ref<engine::SceneObject>> out;
        int i = 0;
        for (auto& p : at)
            out.emplace_back(object("P" + std::to_string(i++), p));
        return out;
    }
    // Advances the world by s seconds and returns the straight-line displacement, which equals the
    // path length only while the object goes straight. Later checks in a test must count the time
    // spent here.
    float travelled(engine::SceneObject& o, double s) {
        glm::vec3 before = o.transform().position();
        seconds(s);
        return glm::length(o.transform().position() - before);
    }
};

// No speed is set, so the numbers rest on a default of 5 m/s. The first leg of 20 m ends after 4 s
// and the second after 8 s; the checks fall at about 1, 5, 7 and 17 s.
TEST_F(PathTest, navigationFollowsTheWaypointsAtItsSpeedAndFacesWhereItGoes) {
    auto& car = object("Car", {0, 0, 0});
    auto& mover = car.addComponent<engine::NavigationMover>();
    mover.waypoints = points({{0, 0, -20}, {20, 0, -20}});
    mover.loop = false;
    frames(1);
    EXPECT_NEAR(travelled(car, 1), 5.0f, 0.1f);
    EXPECT_NEAR(glm::dot(car.transform().forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-3f);
    seconds(4);  // at the first corner by now
    EXPECT_EQ(mover.targetIndex(), 1);
    seconds(2);
    EXPECT_GT(glm::dot(car.transform().forward(), glm::vec3(1, 0, 0)), 0.99f)
        << "turned towards the second point";
    seconds(10);
    EXPECT_TRUE(mover.finished());
    EXPECT_NEAR(glm::length(car.transform().position() - glm::vec3(20, 0, -20)), 0.0f, 1e-3f);
}

// Looping is left at its default. At 10 m/s the 10 m out and 10 m back take 2 s, so after 2.5 s
// the car is 5 m into its second lap, heading for waypoint 0 again.
TEST_F(PathTest, aLoopingPathStartsOverAfterTheLastWaypoint) {
    auto& car = object("Car", {0, 0, 0});
    auto& mover = car.addComponent<engine::NavigationMover>();
    mover.waypoints = points({{0, 0, -10}, {0, 0, 0}});
    mover.speed = 10;
    frames(1);
    seconds(2.5);
    EXPECT_EQ(mover.targetIndex(), 0);
    EXPECT_FALSE(mover.finished());
    EXPECT_NEAR(car.transform().position().z, -5.0f, 0.3f);
}

// The flag and the speed are two separate holds, and the car moves only when waiting is false and
// the speed is above zero. The single waypoint is 500 m off so that arriving cannot be mistaken
// for being held.
TEST_F(PathTest, waitingHaltsTheMoverAndClearingItResumesAtTheSetSpeed) {
    auto& car = object("Car", {0, 0, 0});
    auto& mover = car.addComponent<engine::NavigationMover>();
    mover.waypoints = points({{0, 0, -500}});
    frames(1);
    seconds(1);
    // What a stopper does when something stands in the way: wait, speed 0; then go again at 5.
    mover.waiting = true;
    mover.setSpeed(0);
    EXPECT_EQ(travelled(car, 2), 0.0f);
    mover.waiting = false;
    EXPECT_EQ(travelled(car, 1), 0.0f) << "speed 0 still holds it";
    mover.setSpeed(5);
    EXPECT_NEAR(travelled(car, 2), 10.0f, 0.1f);
    // The flag alone holds it whatever the speed.
    mover.waiting = true;
    EXPECT_EQ(travelled(car, 1), 0.0f);
}

TEST_F(PathTest, aSplinePassesThroughItsWaypointsAtASteadySpeed) {
    auto& car = object("Car", {0, 0, 0});
    auto& spline = car.addComponent<engine::SplineMover>();
    spline.waypoints = points({{0, 0, 0}, {0, 0, -30}, {30, 0, -30}, {30, 0, 0}});
    spline.speed = 6;
    frames(1);
    // The three straight legs add up to 90 m, and a curve through the same points cannot be
    // shorter.
    ASSERT_GT(spline.length(), 90.0f);
    // Points 1 m apart in distance must also lie about 1 m apart in space, in the bends as well as
    // on the straights. Stepping by the raw curve parameter would bunch them up. The last sample
    // can reach just past length().
    for (float d = 0; d < spline.length(); d += 7.0f) {
        glm::vec3 p = spline.pointAt(d);
        EXPECT_NEAR(glm::length(spline.pointAt(d + 1.0f) - p), 1.0f, 0.05f) << "even spacing at " << d;
    }
    // The curve need not be exactly 30 m long at the second waypoint, so the tolerance is wide.
    EXPECT_NEAR(glm::length(spline.pointAt(30.0f) - glm::vec3(0, 0, -30)), 0.0f, 6.0f);
    float before = spline.distance();
    seconds(2);
    EXPECT_NEAR(spline.distance() - before, 12.0f, 0.2f);
    EXPECT_NEAR(glm::length(car.transform().position() - spline.pointAt(spline.distance())), 0.0f, 1e-3f);
}

TEST_F(PathTest, aPausedSplineHoldsUntilResumedAndGoesOnFromWhereItWas) {
    auto& car = object("Car", {0, 0, 0});
    auto& spline = car.addComponent<engine::SplineMover>();
    spline.waypoints = points({{0, 0, 0}, {0, 0, -50}, {50, 0, -50}});
    spline.loop = false;
    frames(1);
    seconds(2);
    // A pause of 0 has no end of its own: 5 s later the spline is still paused, and only resume()
    // frees it.
    spline.pause(0);
    glm::vec3 held = car.transform().position();
    float where = spline.distance();
    seconds(5);
    EXPECT_TRUE(spline.paused());
    EXPECT_EQ(car.transform().position(), held);
    spline.resume();
    seconds(1);
    EXPECT_NEAR(spline.distance(), where + 5.0f, 0.1f) << "continues where it stopped, not from the start";
}

// After 1.5 s the 2 s pause still holds. After 3 s it has been over for 1 s, which at the default
// 5 m/s gives the 5 m expected below.
TEST_F(PathTest, aTimedSplinePauseEndsByItself) {
    auto& car = object("Car", {0, 0, 0});
    auto& spline = car.addComponent<engine::SplineMover>();
    spline.waypoints = points({{0, 0, 0}, {0, 0, -200}});
    spline.loop = false;
    frames(1);
    float start = spline.distance();
    spline.pause(2);
    seconds(1.5);
    EXPECT_TRUE(spline.paused());
    EXPECT_EQ(spline.distance(), start);
    seconds(1.5);
    EXPECT_FALSE(spline.paused());
    EXPECT_NEAR(spline.distance(), start + 5.0f, 0.2f);
}

// The route scene's navigation stopper: "backcube" in its trigger halts the mover, leaving lets it go.
class Stopper : public engine::Script {
public:
    // Must be set before anything tagged "backcube" touches the trigger, since both handlers use
    // it without a check.
    engine::Ref<engine::NavigationMover> stp;
    // Sets both holds, so the exit handler has to undo both before the mover can go again.
    void onTriggerEnter(engine::SceneObject& other) override {
        if (!other.compareTag("backcube")) return;
        stp->waiting = true;
        stp->setSpeed(0);
    }
    // Resumes at a fixed 5, not at the speed the mover had before it was stopped.
    void onTriggerExit(engine::SceneObject& other) override {
        if (!other.compareTag("backcube")) return;
        stp->waiting = false;
        stp->setSpeed(5);
    }
};

TEST_F(PathTest, aStopperHoldsKinematicTrafficWhileTheBusBackIsInItAndLetsItGoAfter) {
    ground();
    auto& car = object("Car", {0, 1, 0});
    car.addComponent<engine::Rigidbody>().setKinematic(true);
    auto& carBox = car.addComponent<engine::BoxCollider>();
    carBox.isTrigger = true;
    carBox.size = {2, 1.4f, 4};
    auto& mover = car.addComponent<engine::NavigationMover>();
    mover.waypoints = points({{0, 1, -200}});
    // The stopper covers x 3 to 9 and z -23 to -17. The bus back, 2 m wide and 1 m long at its
    // centre, lies wholly inside until it is moved to z -60.
    auto& stopper = box("Stopper", {6, 1, -20}, {6, 2, 6}, true);
    stopper.addComponent<Stopper>().stp = engine::Ref<engine::NavigationMover>(mover);

    // The bus's back, a kinematic sensor tagged "backcube", stands in the stopper on the next lane.
    auto& back = object("BusBack", {6, 1, -20});
    back.setTag("backcube");
    back.addComponent<engine::Rigidbody>().setKinematic(true);
    auto& backBox = back.addComponent<engine::BoxCollider>();
    backBox.isTrigger = true;
    backBox.size = {2, 1, 1};
    seconds(2);
    EXPECT_TRUE(mover.waiting);
    // At 5 m/s one frame covers 0.083 m, so the tolerance leaves room for a single frame of travel
    // before the trigger takes hold.
    EXPECT_NEAR(car.transform().position().z, 0.0f, 0.1f) << "halted at once";

    back.transform().setPosition({6, 1, -60});  // the bus drives on
    // The exit is reported from a physics step, so the new position needs frames to run before the
    // flag can clear.
    frames(2);
    EXPECT_FALSE(mover.waiting);
    EXPECT_EQ(mover.speed, 5.0f);
    EXPECT_NEAR(travelled(car, 2), 10.0f, 0.2f);
    // The traffic car itself is not a "backcube": passing the stopper does not hold it.
    seconds(6);
    EXPECT_LT(car.transform().position().z, -30.0f);
}

}  // namespace
}  // namespace physics_test
