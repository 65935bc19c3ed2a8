#if BUSLINE_HAS_WINDOW
#include "engine/window/key_actions.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

using engine::window::GameKey;

class KeyActionsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        load("controls");
    }
    void press(GameKey key) {
        session().gameKey(key, true);
        session().gameKey(key, false);
    }
};

TEST_F(KeyActionsTest, AKeyClicksTheButtonBoundToItsAction) {
    press(GameKey::Engine);
    EXPECT_EQ(probe().calls["startbus"], 1);
    // The first indicator button is not interactable: the key finds the one that is.
    press(GameKey::LeftIndicator);
    EXPECT_EQ(probe().calls["leftind"], 1);
    engine().world().find("Canvas/Indicator")->setActive(false);
    press(GameKey::LeftIndicator);
    EXPECT_EQ(probe().calls["leftind"], 1) << "no usable button, no action";
    press(GameKey::Door);
    EXPECT_TRUE(probe().calls.count("dooranimation") == 0)
        << "a key whose button the scene lacks does nothing";
}

TEST_F(KeyActionsTest, TheHornKeyHoldsItsButton) {
    session().gameKey(GameKey::Horn, true);
    EXPECT_EQ(probe().calls["horndown"], 1);
    EXPECT_EQ(probe().calls["hornup"], 0);
    session().gameKey(GameKey::Horn, false);
    EXPECT_EQ(probe().calls["hornup"], 1);
}

TEST_F(KeyActionsTest, EscapePausesAndResumesWhenAResumeButtonIsShown) {
    press(GameKey::Pause);
    EXPECT_EQ(probe().calls["pause"], 1);
    frame();
    press(GameKey::Pause);
    EXPECT_EQ(probe().calls["resume"], 1);
    EXPECT_EQ(probe().calls["pause"], 1);
}

TEST_F(KeyActionsTest, ButtonsAreFoundByTheirBindingsInClickOrPressLists) {
    const engine::World& world = engine().world();
    EXPECT_EQ(engine::window::findButtonFor(world, {"horndown"}, false), nullptr)
        << "horndown is a press binding";
    engine::Button* horn = engine::window::findButtonFor(world, {"horndown"}, true);
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->object().name(), "Horn");
    // The earlier action in the list wins even when a later one's button comes first in the scene.
    EXPECT_EQ(engine::window::findButtonFor(world, {"pause", "startbus"}, false)->object().name(), "Pause");
}

}  // namespace
}  // namespace test::window
#endif
