/*
 * Steps an orbit camera component one frame at a time and compares its spin `x`, the camera's
 * field of view and its place around a bus with numbers worked out by hand. A test feeds touches
 * to the input, runs frames of a fixed length and reads the public state back. The fixture sets
 * the bus at the origin and the camera ten units along z, so distance and bearing follow from the
 * camera's position alone.
 */
#include "game/props/CamRoate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/render.h"
#include "tests/game/props/props_fixture.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class CamRoateTest : public testing::PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        auto& bus = make("Bus");
        bus.setTag("Player");
        bus.transform().setPosition({0, 0, 0});
        camObject = &make("OrbitCamera");
        camObject->setTag("MainCamera");
        camObject->transform().setPosition({0, 2, 10});
        camera = &camObject->addComponent<engine::Camera>();
        camera->fov = 55;
        orbit = &camObject->addComponent<CamRoate>();
    }

    void touch(std::vector<engine::Touch> touches) { eng().input().setTouches(std::move(touches)); }
    // The finger's place is fixed at (100, 100); just the sideways delta varies, since the spin is
    // worked out from that.
    static engine::Touch moving(float dx) { return {engine::Touch::Phase::Moved, {100, 100}, {dx, 0}}; }
    static engine::Touch resting() { return {engine::Touch::Phase::Stationary, {100, 100}, {0, 0}}; }

    // Bearing of the camera around the bus, degrees.
    float bearing() const {
        // Bearing is 0 on the +z side, where SetUp puts the camera, and grows toward +x. atan2
        // keeps it within -180..180, so differences need folding.
        glm::vec3 p = camObject->transform().position();
        return glm::degrees(std::atan2(p.x, p.z));
    }

    engine::SceneObject* camObject = nullptr;
    engine::Camera* camera = nullptr;
    CamRoate* orbit = nullptr;
};

TEST_F(CamRoateTest, OneFingerDragIsClampedToTwoPixelsAndEased) {
    struct Case {
        float dx;
        float spin;
    };
    // One frame of easing: factor 3 x 1/60 = 0.05 of the way to 3 x drag.
    const Case cases[] = {{10, 0.3f}, {2, 0.3f}, {1, 0.15f}, {-0.5f, -0.075f}, {-10, -0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // The cases share one component, so both eased values go back to their start. A drag of
        // -0.5 is inside the clamp: -0.5 x 3 = -1.5, and 0.05 of that is -0.075.
        orbit->x = 0;
        camera->fov = 55;
        touch({moving(c.dx)});
        frames(1, kFrame);
        EXPECT_NEAR(orbit->x, c.spin, 1e-5);
        // The view closes in toward 50 degrees: 55 + (50 - 55) / 60.
        EXPECT_NEAR(camera->fov, 55 - 5.0 / 60, 1e-4);
    }
}

TEST_F(CamRoateTest, DragSpinsTheCameraAroundTheBusAndTheViewClosesIn) {
    camera->fov = 75;  // clamped into 50..60 before it eases
    touch({moving(8)});
    frames(1, kFrame);
    EXPECT_NEAR(camera->fov, 60 - 10.0 / 60, 1e-4);
    float before = bearing();
    // Spin closes 5% of its gap per frame and the view just 1/60, so after 300 frames the view is
    // still about 0.06 from 50. That is why its tolerance is the wider one.
    frames(300, kFrame);
    EXPECT_NEAR(orbit->x, 6.0f, 1e-3);
    EXPECT_NEAR(camera->fov, 50.0f, 0.1);
    // The camera keeps its distance from the bus and keeps facing it.
    glm::vec3 p = camObject->transform().position();
    EXPECT_NEAR(std::hypot(p.x, p.z), 10.0f, 1e-3);
    EXPECT_NEAR(p.y, 2.0f, 1e-4);
    EXPECT_NE(bearing(), before);
}

TEST_F(CamRoateTest, RestingFingerKeepsSpinAndViewButTheCameraStillTurns) {
    orbit->x = 1.0f;
    camera->fov = 57;
    touch({resting()});
    float before = bearing();
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(orbit->x, 1.0f);
    EXPECT_FLOAT_EQ(camera->fov, 57.0f);
    // The remainder folds the difference into -180..180, so a step across the seam still reads as
    // one degree.
    float turned = std::remainder(bearing() - before, 360.0f);
    EXPECT_NEAR(std::fabs(turned), 1.0f, 1e-3);
}

TEST_F(CamRoateTest, NoFingerAndTwoFingersBothDriftToTheIdleSpinAndWidenTheView) {
    for (int fingers : {0, 2}) {
        SCOPED_TRACE(fingers);
        orbit->x = 0;
        camera->fov = 65;  // no clamping on the way back to 60
        // Two dragging fingers must count as none. In both cases the spin goes from 0 toward 0.15
        // and covers 0.05 of the way in a frame, which is 0.0075.
        touch(fingers == 0 ? std::vector<engine::Touch>{}
                           : std::vector<engine::Touch>{moving(10), moving(10)});
        frames(1, kFrame);
        EXPECT_NEAR(orbit->x, 0.15f * 0.05f, 1e-6);
        EXPECT_NEAR(camera->fov, 65 - 5.0 / 60, 1e-4);
    }
    frames(600, kFrame);
    EXPECT_NEAR(orbit->x, 0.15f, 1e-4);
    EXPECT_NEAR(camera->fov, 60.0f, 1e-3);
}

TEST_F(CamRoateTest, FollowsWhereverThePlayerIs) {
    auto* bus = eng().world().findWithTag("Player");
    bus->transform().setPosition({0, 0, 10});  // the camera now stands right above the bus's spot
    orbit->x = 0;
    touch({resting()});
    camObject->transform().setPosition({0, 2, 20});
    // A resting finger leaves the spin alone, so one frame turns the camera a full 90 degrees. Its
    // offset from the bus goes from 10 along z to 10 along x, on either side.
    orbit->x = 90;
    frames(1, kFrame);
    glm::vec3 p = camObject->transform().position();
    EXPECT_NEAR(std::hypot(p.x, p.z - 10), 10.0f, 1e-3);
    EXPECT_NEAR(std::fabs(p.x), 10.0f, 1e-3);
}

TEST_F(CamRoateTest, WithoutACentreItSaysSoOnce) {
    eng().world().findWithTag("Player")->setTag("Untagged");
    // With the tag and the reference both gone before the first frame, there is nothing to orbit.
    // Three frames must still log a single line, so matches are counted.
    orbit->vehicleRoot.reset();
    frames(3, kFrame);
    int count = 0;
    for (const auto& line : eng().log().lines())
        if (line.text.find("no orbit centre") != std::string::npos) ++count;
    EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace game
