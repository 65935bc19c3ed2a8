/*
 * Turns props through their per-frame components and compares the orientation or position they
 * reach with one computed separately. A test builds its objects, runs a known number of frames and
 * measures the result, so the expected angle is either a step per frame or a rate times the
 * elapsed time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render.h"
#include "game/props/CameraFacing.h"
#include "game/props/CameraaaRotatee.h"
#include "game/props/Rotation.h"
#include "game/props/roratee.h"
#include "tests/game/props/props_fixture.h"

namespace game {
namespace {

using SpinnersTest = testing::PropsTest;

// The angle between two orientations, degrees.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // lift the dot product just above 1, where acos would give NaN, hence the cap.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

TEST_F(SpinnersTest, RorateeSpinsAboutTheFirstAxisSetInTheOrderXYZ) {
    struct Case {
        bool x, y, z;
        glm::vec3 axis;  // zero: no spin
    };
    const Case cases[] = {
        {true, true, true, {1, 0, 0}},   {true, true, false, {1, 0, 0}},   {false, true, true, {0, 1, 0}},
        {false, false, true, {0, 0, 1}}, {false, false, false, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + std::to_string(c.y) + std::to_string(c.z));
        auto& prop = make("Fan");
        // A tilted start shows that the spin is about the object's own axis.
        const glm::quat start = engine::Transform::quatFromEuler({0, 30, 0});
        prop.transform().setRotation(start);
        auto& spin = prop.addComponent<roratee>();
        spin.rotateX = c.x;
        spin.rotateY = c.y;
        spin.rotateZ = c.z;
        spin.rotateSpeed = 5;
        frames(3);
        // Three frames at a speed of 5 make 15 degrees. Multiplying on the right applies the turn
        // in the prop's own tilted frame.
        glm::quat expected =
            c.axis == glm::vec3(0) ? start : start * glm::angleAxis(glm::radians(15.0f), c.axis);
        EXPECT_LT(angleBetween(prop.transform().rotation(), expected), 1e-2f);
        eng().world().destroy(prop);
        frames(1);
    }
}

TEST_F(SpinnersTest, RotationTurnsOneDegreeClockwisePerFrame) {
    auto& prop = make("Wheel");
    prop.addComponent<Rotation>();
    // Ten frames take 10 degrees off zero, which reads back as 350.
    frames(10, 1.0 / 30.0);  // per frame, whatever the frame time
    EXPECT_NEAR(prop.transform().eulerAngles().z, 350.0f, 1e-3);
}

TEST_F(SpinnersTest, TurntableCirclesItsTargetAtTwentyTimesSpeedModPerSecond) {
    auto& target = make("Showroom bus");
    target.transform().setPosition({5, 0, 0});
    auto& cam = make("Turntable");
    cam.transform().setPosition({5, 3, 12});
    auto& table = cam.addComponent<CameraaaRotatee>();
    table.target = target;
    frames(1, 0);  // starts: remembers the target's spot and looks at it
    EXPECT_LT(glm::length(cam.transform().forward() - glm::normalize(glm::vec3(0, -3, -12))), 1e-4f);
    target.transform().setPosition({50, 0, 0});  // later moves are not followed
    // Sixty frames of 1/60 s make one second, in which the default speed gives 12 degrees. The
    // radius is measured from the remembered spot at (5, 0, 0), not from where the target stands
    // now.
    frames(60, 1.0 / 60.0);
    glm::vec3 p = cam.transform().position() - glm::vec3(5, 0, 0);
    EXPECT_NEAR(std::fabs(glm::degrees(std::atan2(p.x, p.z))), 12.0f, 1e-2);
    EXPECT_NEAR(std::hypot(p.x, p.z), 12.0f, 1e-3);
}

TEST_F(SpinnersTest, BillboardFacesTheMainCameraWithoutTilting) {
    auto& camObject = make("Main camera");
    camObject.setTag("MainCamera");
    camObject.addComponent<engine::Camera>();
    camObject.transform().setPosition({10, 8, 0});
    auto& board = make("Stop sign");
    board.transform().setPosition({0, 1, 0});
    board.addComponent<CameraFacing>();
    frames(1);
    // The camera is (10, 7, 0) away from the board; without the height that leaves (1, 0, 0).
    EXPECT_LT(glm::length(board.transform().forward() - glm::vec3(1, 0, 0)), 1e-4f);
    camObject.transform().setPosition({0, -4, -3});
    frames(1);
    // Now the camera is below the board, at an offset of (0, -5, -3), so tilting down is ruled out
    // as well.
    EXPECT_LT(glm::length(board.transform().forward() - glm::vec3(0, 0, -1)), 1e-4f);
}

}  // namespace
}  // namespace game
