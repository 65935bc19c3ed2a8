// Every level of the route scene as shipped can be finished by driving it: a simple autopilot follows
// the way each level keeps in its "Route" guide, serves every bus stop, pays the tolls, and must reach
// the completion panel; in parking mode it must reach the bay without touching a single obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/scene_loader.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "game/route/gameplay.h"
#include "game/route/toool.h"
#include "tests/support/game_test.h"

namespace game {
namespace {

// One fixed step drives both the simulation and the conversion of seconds to frames, so time
// limits are in game time, not wall-clock time.
constexpr double kFrame = 1.0 / 60.0;

// Pure pursuit along a polyline: steer toward the point `lookahead` metres further along the way.
class Autopilot {
public:
    // The way needs at least two points, because steering reads the point after the current one.
    // startLevel() asserts this before a pilot is built.
    Autopilot(std::vector<glm::vec2> way, float lookahead) : way_(std::move(way)), lookahead_(lookahead) {}

    // Returns steering -1..1 and keeps track of how far along the way the bus is.
    float steer(const engine::Transform& bus) {
        glm::vec2 p(bus.position().x, bus.position().z);
        // Progress must be updated before aiming; otherwise the target would be measured from a
        // segment the bus has already left.
        advance(p);
        glm::vec2 target = pointAhead(p);
        glm::vec3 f3 = bus.forward();
        glm::vec2 f = glm::normalize(glm::vec2(f3.x, f3.z));
        glm::vec2 d = target - p;
        // A target practically at the bus has no direction, and normalizing a zero vector would
        // give invalid numbers.
        if (glm::length(d) < 1e-3f) return 0;
        d = glm::normalize(d);
        float cross = f.x * d.y - f.y * d.x;  // > 0: the target is to the right
        // With unit vectors, cross is the sine and dot the cosine, so atan2 gives a signed angle
        // that also works for targets behind the bus. The gain of 2.2 reaches full lock at about
        // 0.45 rad, or 26 degrees.
        float angle = std::atan2(cross, glm::dot(f, d));
        return std::clamp(angle * 2.2f, -1.0f, 1.0f);
    }

    // Distance to the next corner of the way (or to its end).
    float toNextCorner(const engine::Transform& bus) const {
        glm::vec2 p(bus.position().x, bus.position().z);
        // The index is capped at the last point, so on the final segment this is the distance to
        // the end.
        return glm::distance(p, way_[std::min(segment_ + 1, way_.size() - 1)]);
    }
    bool nearEnd() const { return segment_ + 2 >= way_.size(); }

private:
    // Progress only moves forward, and the loop can pass several short segments in one call. It
    // stops at the last segment, so segment_ + 1 stays a valid index.
    void advance(glm::vec2 p) {
        // Move on to the next segment once the bus is past the end of this one.
        while (segment_ + 1 < way_.size() - 1) {
            glm::vec2 a = way_[segment_], b = way_[segment_ + 1];
            glm::vec2 ab = b - a;
            // t is the bus's projection onto the segment as a fraction of its length. From (0,0)
            // to (0,10), a bus at (3,12) gives 120 / 100 = 1.2, so the segment is done despite the
            // sideways offset.
            float t = glm::dot(p - a, ab) / glm::dot(ab, ab);
            if (t < 1.0f) break;
            ++segment_;
        }
    }
    glm::vec2 pointAhead(glm::vec2 p) const {
        glm::vec2 a = way_[segment_], b = way_[segment_ + 1];
        glm::vec2 ab = b - a;
        // Clamping keeps the starting point on the segment even when the bus is before its start
        // or beyond its end.
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        glm::vec2 here = a + ab * t;
        float left = lookahead_;
        for (std::size_t s = segment_;; ++s) {
            glm::vec2 end = way_[s + 1];
            float rest = glm::distance(here, end);
            // The lookahead is used up along the way, round corners. With 11 m to look ahead and 4
            // m left on this segment, the target lies 7 m into the next.
            if (rest >= left) return here + (end - here) / rest * left;
            // Past the last point the final segment is extended in a straight line, so the target
            // stays ahead of the bus instead of closing in on it at the end.
            if (s + 2 >= way_.size()) return end + glm::normalize(end - way_[s]) * (left - rest);
            left -= rest;
            here = end;
        }
    }

    std::vector<glm::vec2> way_;
    float lookahead_;
    std::size_t segment_ = 0;
};

class RouteLevelsDriveTest : public test::GameTest {
protected:
    void SetUp() override { startGame("route-drive"); }

    void startLevel(bool pick, int level) {
        mainmanu::forbus = 1;
        // Mode 1 is pick and 2 is parking. The conditional on the next line yields a reference, so
        // the assignment writes the level of the chosen mode only. These statics are set before
        // the scene loads.
        mainmanu::formode = pick ? 1 : 2;
        (pick ? picklevellockimg::PickLevels : parkinglevelockimg::parkinglevel) = level;
        eng().prefs().setInt("picknew", pick ? 1 : 2);
        // At 100 coins a toll, this pays for up to ten, and the pick test later checks the exact
        // remainder.
        eng().prefs().setInt("coins", 1000);
        engine::loadAssets(eng(), eng().config().contentDir / "assets");
        eng().loadSceneNow("gameplay");
        frames(2, kFrame);
        bus = eng().world().find("Bus");
        ASSERT_NE(bus, nullptr);
        controls = bus->getComponent<gameplay>();
        toll = bus->getComponent<toool>();
        vehicle = bus->getComponent<engine::VehicleController>();
        body = bus->getComponent<engine::Rigidbody>();
        std::string set = (pick ? "Levels/pk_level" : "Levels/pr_level") + std::to_string(level);
        levelSet = eng().world().find(set);
        ASSERT_NE(levelSet, nullptr);
        ASSERT_TRUE(levelSet->activeSelf()) << set << " is not shown";
        auto* guide = levelSet->findChild("Route");
        ASSERT_NE(guide, nullptr) << set << " has no Route guide";
        // The guide's children are taken in order as the corners of the way. Height is dropped
        // because the pilot steers in the ground plane.
        for (auto& wp : guide->children())
            way.emplace_back(wp->transform().position().x, wp->transform().position().z);
        ASSERT_GE(way.size(), 2u);
    }

    void startEngine() {
        controls->startbus();
        // The start takes time: 130 frames, about 2.2 s, pass between startbus() and seat(), and
        // the engine must be running afterwards.
        frames(130, kFrame);
        controls->seat();
        ASSERT_TRUE(vehicle->engineRunning);
    }

    // Drives until `done` holds; fails on a fall, a roll-over or when the time is up.
    template <class Done, class Events>
    void driveUntil(Autopilot& pilot, float cruise, double seconds, Done done, Events events) {
        // The finish is tested before anything else in a frame, then events act on doors and
        // tolls, and only then is the input for the next step set.
        for (int frame = 0; frame < int(seconds / kFrame); ++frame) {
            if (done()) return;
            events();
            auto& in = eng().input().drive();
            in.steer = pilot.steer(bus->transform());
            float speed = vehicle->speed();
            // The bus slows to 55% within 28 m of a corner. A cruise of 34 becomes 18.7; the
            // parking cruise of 11 would become 6.05, which the next line raises to 9.
            float wanted = pilot.toNextCorner(bus->transform()) < 28.0f ? cruise * 0.55f : cruise;
            wanted = std::max(wanted, 9.0f);
            in.throttle = speed < wanted ? 1.0f : 0.0f;
            // Between the wanted speed and 6 above it the bus coasts, which avoids switching
            // between throttle and brake every frame.
            in.brake = speed > wanted + 6.0f ? 0.6f : 0.0f;
            eng().frame(kFrame);
            glm::vec3 p = bus->transform().position();
            ASSERT_GT(p.y, -2.0f) << "the bus fell off the world at " << p.x << ", " << p.z;
            // up().y is the cosine of the tilt, so 0.8 allows about 37 degrees. A fatal failure
            // returns from this helper only, which is why the tests check HasFatalFailure() after
            // it.
            ASSERT_GT(bus->transform().up().y, 0.8f) << "the bus tipped over at " << p.x << ", " << p.z;
        }
        glm::vec3 p = bus->transform().position();
        FAIL() << "not done after " << seconds << " s; the bus is at " << p.x << ", " << p.z;
    }

    int countTagged(const std::string& tag) const {
        int n = 0;
        // The lambda calls itself, so it needs a named std::function. It counts the level's root
        // too and does not look at whether an object is shown.
        std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
            if (o.tag() == tag) ++n;
            for (auto& c : o.children())
                walk(*c);
        };
        walk(*levelSet);
        return n;
    }

    engine::SceneObject* bus = nullptr;
    engine::SceneObject* levelSet = nullptr;
    gameplay* controls = nullptr;
    toool* toll = nullptr;
    engine::VehicleController* vehicle = nullptr;
    engine::Rigidbody* body = nullptr;
    std::vector<glm::vec2> way;
};

class PickLevelDrive : public RouteLevelsDriveTest, public ::testing::WithParamInterface<int> {};

TEST_P(PickLevelDrive, ServesEveryStopPaysTheTollAndReachesTheDestination) {
    const int level = GetParam();
    startLevel(true, level);
    // Stops and tolls are counted in the scene before the drive, so the expected numbers follow
    // the level's content rather than a fixed table.
    const int stops = countTagged("start_parking");
    const int tolls = countTagged("toolcube");
    ASSERT_GE(stops, 1);
    startEngine();

    Autopilot pilot(way, 11.0f);
    int served = 0;
    int paid = 0;
    bool boarding = false;
    auto events = [&] {
        // At a stop: open the door once the bus has been held; it drives on by itself 15 s later.
        if (controls->door == 2 && !boarding && controls->Door_Buttonnn->interactable) {
            // The flag ensures one door press per stop. It is cleared, and the stop counted, once
            // door reads 1 again.
            boarding = true;
            controls->dooranimation();
        }
        if (boarding && controls->door == 1) {
            boarding = false;
            ++served;
        }
        if (toll->tool_panel->activeSelf()) {
            // A successful payment hides the panel, so the next frame does not pay for the same
            // toll again.
            toll->coin();
            ++paid;
        }
    };
    driveUntil(
        pilot, 34.0f, 600.0, [&] { return controls->ar == 1; }, events);
    if (HasFatalFailure()) return;
    EXPECT_EQ(served, stops);
    EXPECT_EQ(paid, tolls);
    EXPECT_EQ(eng().prefs().getInt("coins"), 1000 - 100 * tolls);
    // Input persists between frames, so the pilot's last throttle and steering are cleared before
    // waiting 8.5 s for the completion panel.
    eng().input().drive() = {};
    frames(int(8.5 / kFrame), kFrame);
    EXPECT_TRUE(controls->pk_cmpltpanel->activeInHierarchy());
    EXPECT_EQ(eng().prefs().getInt("levels" + std::to_string(level)), 1);
}

// Range excludes its upper end, so this runs levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(AllPickLevels, PickLevelDrive, ::testing::Range(1, 11));

class ParkingLevelDrive : public RouteLevelsDriveTest, public ::testing::WithParamInterface<int> {};

TEST_P(ParkingLevelDrive, ReachesTheBayWithoutTouchingAnything) {
    const int level = GetParam();
    startLevel(false, level);
    startEngine();
    // A shorter lookahead than the 11 m of the pick levels keeps the bus closer to the guide and
    // cuts corners less, which matters between obstacles.
    Autopilot pilot(way, 7.0f);
    driveUntil(
        pilot, 11.0f, 240.0, [&] { return body->isKinematic(); }, [] {});
    if (HasFatalFailure()) return;
    // fail_count must still be 3 at the bay; the vibration count is a second, independent sign
    // that nothing was hit.
    EXPECT_EQ(controls->fail_count, 3) << "the bus touched an obstacle on the way";
    EXPECT_EQ(eng().device().vibrationCount(), 0);
    eng().input().drive() = {};
    frames(int(8.5 / kFrame), kFrame);
    EXPECT_TRUE(controls->pr_cmpltpanel->activeInHierarchy());
    EXPECT_FALSE(controls->pr_failpanel->activeInHierarchy());
    EXPECT_EQ(eng().prefs().getInt("levelss" + std::to_string(level)), 1);
}

INSTANTIATE_TEST_SUITE_P(AllParkingLevels, ParkingLevelDrive, ::testing::Range(1, 11));

}  // namespace
}  // namespace game
