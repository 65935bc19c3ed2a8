/*
 * Feeds the window synthetic presses, moves, releases and typed text, and checks what the UI
 * controls and the engine's touch list make of them. Each test starts in the controls scene, finds
 * a control by its path, turns a spot on it into a window pixel and hands that to the session.
 * Results are read from the counts of actions run, from component state or from a captured
 * picture. Some effects show at once and others only after a frame, so where frame() is called is
 * part of what is tested.
 */
#if BUSLINE_HAS_WINDOW
#include "engine/window/pointer_input.h"

#include <gtest/gtest.h>

#include "engine/physics/vehicle_controller.h"
#include "engine/ui/ui.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

using engine::Touch;

class PointerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        load("controls");
    }
    // Each call plays one frame, so two calls in a row see two successive phases of a touch. The
    // list is returned by value: one kept by a test is not changed by later frames.
    std::vector<Touch> touchesAfterFrame() {
        frame();
        return engine().input().touches();
    }
    // Needs a scene that has Canvas/Name with an InputField on it, as nothing here checks for
    // null.
    engine::InputField& nameField() {
        return *engine().world().find("Canvas/Name")->getComponent<engine::InputField>();
    }
};

TEST_F(PointerTest, AClickRunsTheButtonUnderThePointerUnlessItIsNotInteractable) {
    click("Canvas/Engine/Label");
    EXPECT_EQ(probe().calls["startbus"], 1) << "through the label on it";
    // Both indicators are checked through the same count, so the locked one goes first: 0 after
    // it, then 1 from the ordinary one alone.
    click("Canvas/LockedIndicator");
    EXPECT_EQ(probe().calls["leftind"], 0) << "not interactable";
    click("Canvas/Indicator");
    EXPECT_EQ(probe().calls["leftind"], 1);
    click("Canvas/Covered");
    EXPECT_EQ(probe().calls["go"], 0) << "a panel lies over it";
}

TEST_F(PointerTest, ReleasingAwayFromTheButtonIsNoClick) {
    session().pointerDown(pixelOf("Canvas/Indicator"));
    frame();
    session().pointerMove({640, 400});
    session().pointerUp({640, 400});
    EXPECT_EQ(probe().calls["leftind"], 0);
}

TEST_F(PointerTest, HeldButtonsPressAndReleaseAndPedalsFollowThePointer) {
    // No frame is played between the press and the checks: the horn's actions run within
    // pointerDown and pointerUp themselves.
    session().pointerDown(pixelOf("Canvas/Horn"));
    EXPECT_EQ(probe().calls["horndown"], 1);
    EXPECT_EQ(probe().calls["hornup"], 0);
    session().pointerUp(pixelOf("Canvas/Horn"));
    EXPECT_EQ(probe().calls["hornup"], 1);

    auto* gas = engine().world().find("Canvas/Gas")->getComponent<engine::PedalButton>();
    auto* brake = engine().world().find("Canvas/Brake")->getComponent<engine::PedalButton>();
    session().pointerDown(pixelOf("Canvas/Gas"));
    // This pedal takes its state from its button during a frame, so a frame must pass before each
    // check; the brake below changes within the pointer call and needs none.
    frame();
    EXPECT_TRUE(gas->pressed) << "a pedal with a button follows the button";
    session().pointerUp(pixelOf("Canvas/Gas"));
    frame();
    EXPECT_FALSE(gas->pressed);
    session().pointerDown(pixelOf("Canvas/Brake"));
    EXPECT_TRUE(brake->pressed) << "a pedal without a button is held directly";
    session().pointerUp(pixelOf("Canvas/Brake"));
    EXPECT_FALSE(brake->pressed);
}

TEST_F(PointerTest, AHeldButtonThatLeavesTheScreenIsLetGo) {
    session().pointerDown(pixelOf("Canvas/Horn"));
    engine::SceneObject* horn = engine().world().find("Canvas/Horn");
    horn->setActive(false);
    frame();
    EXPECT_FALSE(horn->getComponent<engine::Button>()->pressed());
    // Shown again it is an ordinary button: the old press does not linger into the next one.
    horn->setActive(true);
    frame();
    session().pointerUp(pixelOf("Canvas/Horn"));
    // The press lost while the horn was hidden never gets its release action, which is why two
    // presses end with a single hornup below.
    EXPECT_EQ(probe().calls["hornup"], 0);
    click("Canvas/Horn");
    EXPECT_EQ(probe().calls["horndown"], 2);
    EXPECT_EQ(probe().calls["hornup"], 1);
}

TEST_F(PointerTest, DraggingTheWheelTurnsItByThePointersAngle) {
    auto* wheel = engine().world().find("Canvas/Wheel")->getComponent<engine::SteeringWheel>();
    session().pointerDown(pixelOf("Canvas/Wheel", {0.5f, 0.95f}));  // the top of the rim
    session().pointerMove(pixelOf("Canvas/Wheel", {0.95f, 0.5f}));  // a quarter turn clockwise
    EXPECT_NEAR(wheel->angle, 90, 0.5f);
    EXPECT_TRUE(wheel->held());
    // The pointer goes round by way of the bottom, a quarter turn at a time: 90 + 90 + 90 = 270.
    // Straight from right to left would be a half turn, which could be read either way round.
    session().pointerMove(pixelOf("Canvas/Wheel", {0.5f, 0.05f}));
    session().pointerMove(pixelOf("Canvas/Wheel", {0.05f, 0.5f}));
    EXPECT_NEAR(wheel->angle, 270, 0.5f) << "past the half turn without jumping back";
    frames(10);
    EXPECT_NEAR(wheel->angle, 270, 0.5f) << "held where it is";
    session().pointerUp(pixelOf("Canvas/Wheel", {0.05f, 0.5f}));
    EXPECT_FALSE(wheel->held());
    frames(60);
    EXPECT_NEAR(wheel->angle, 0, 0.5f) << "back to the centre once let go";
}

// Turned three quarters to the right, the wheel's mark sits where a quarter turn to the left would put
// it: the arc from the top of the rim to the mark tells the two apart.
TEST_F(PointerTest, TheWheelShowsWhichWayItIsTurned) {
    auto* wheel = engine().world().find("Canvas/Wheel")->getComponent<engine::SteeringWheel>();
    // r is about 0.311, so the two points are near (0.81, 0.81) and (0.19, 0.81), with y up. An
    // arc of 270 degrees clockwise from the top crosses the right one and stops at the left of the
    // rim, short of the other; at -270 it is the reverse.
    const float r = 0.44f * 0.7071f;  // on the rim, an eighth of a turn either side of its top
    const glm::vec2 rightOfTop{0.5f + r, 0.5f + r}, leftOfTop{0.5f - r, 0.5f + r};
    auto marked = [&](glm::vec2 unit) {
        glm::vec4 c = colourAt(shot("wheel_turned"), pixelOf("Canvas/Wheel", unit));
        return c.r > 0.7f && c.g < 0.45f && c.b < 0.4f;
    };
    for (float angle : {270.0f, -270.0f}) {
        SCOPED_TRACE(angle);
        // drag takes the angle to turn to, not a step: -270 follows 270 directly, and 0
        // straightens the wheel.
        wheel->drag(angle);
        frame();
        EXPECT_EQ(marked(rightOfTop), angle > 0);
        EXPECT_EQ(marked(leftOfTop), angle < 0);
    }
    wheel->drag(0);
    frame();
    EXPECT_FALSE(marked(rightOfTop) || marked(leftOfTop)) << "no arc on a straight wheel";
}

TEST_F(PointerTest, TheMouseIsOneFingerOnTheScreen) {
    EXPECT_TRUE(touchesAfterFrame().empty());
    session().pointerDown({100, 100});
    auto t = touchesAfterFrame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, Touch::Phase::Began);
    // Window pixels count y from the top and touches from the bottom: 720 - 100 = 620.
    EXPECT_EQ(t[0].position, glm::vec2(100, 620)) << "from the bottom left, as on a phone";
    session().pointerMove({110, 100});
    session().pointerMove({130, 90});
    t = touchesAfterFrame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, Touch::Phase::Moved);
    // Two moves in one frame add up: x from 100 to 130 gives 30, and y from 100 to 90 is 10
    // upwards.
    EXPECT_EQ(t[0].delta, glm::vec2(30, 10)) << "the whole movement of the frame, y up";
    t = touchesAfterFrame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, Touch::Phase::Stationary);
    session().pointerUp({130, 90});
    t = touchesAfterFrame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, Touch::Phase::Ended);
    EXPECT_TRUE(touchesAfterFrame().empty());

    // A click quicker than a frame still begins and ends.
    session().pointerDown({50, 50});
    session().pointerUp({50, 50});
    // A frame reports one phase per touch, so the release is held back for the next frame.
    EXPECT_EQ(touchesAfterFrame().at(0).phase, Touch::Phase::Began);
    EXPECT_EQ(touchesAfterFrame().at(0).phase, Touch::Phase::Ended);
    EXPECT_TRUE(touchesAfterFrame().empty());
}

TEST_F(PointerTest, AnInputFieldTakesTypedTextUpToItsLimitAndEnterEndsTheEdit) {
    click("Canvas/Name");
    frame();
    // The window's text and key events reach the pointer input, which edits the field.
    auto& pointer = session().pointer();
    ASSERT_TRUE(pointer.editing());
    pointer.type("Ab");
    EXPECT_EQ(nameField().text, "Ab");
    // Two characters are there already, so c, d and é fit and f and g are dropped. The limit
    // counts characters, not bytes: é takes two in UTF-8.
    pointer.type("cdéfg");
    EXPECT_EQ(nameField().text, "Abcdé") << "five characters at most";
    pointer.editKey(engine::window::EditKey::Backspace);
    EXPECT_EQ(nameField().text, "Abcd") << "a whole character goes, not one byte of it";
    pointer.editKey(engine::window::EditKey::Home);
    pointer.type("Z");
    EXPECT_EQ(pointer.state(0).caret, 1u);
    EXPECT_EQ(nameField().text, "ZAbcd");
    EXPECT_EQ(probe().calls["named"], 0);
    pointer.editKey(engine::window::EditKey::Enter);
    EXPECT_FALSE(pointer.editing());
    EXPECT_EQ(probe().calls["named"], 1);
    EXPECT_EQ(probe().lastName, "ZAbcd");

    // Escape gives back the text the edit started with; a press elsewhere ends an edit like Enter.
    click("Canvas/Name");
    pointer.type("!");
    pointer.editKey(engine::window::EditKey::Escape);
    EXPECT_EQ(nameField().text, "ZAbcd");
    EXPECT_EQ(probe().calls["named"], 1);
    click("Canvas/Name");
    // A new edit has its caret at the end, so the d goes, not the Z.
    pointer.editKey(engine::window::EditKey::Backspace);
    session().pointerDown({640, 300});
    session().pointerUp({640, 300});
    EXPECT_EQ(probe().calls["named"], 2);
    EXPECT_EQ(probe().lastName, "ZAbc");
}

}  // namespace
}  // namespace test::window
#endif
