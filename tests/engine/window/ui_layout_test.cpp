/*
 * Checks the path from window size to canvas units, from canvas units to element rects, and from a
 * point back to the element that takes a press. The first test uses CanvasScale alone; the others
 * run a real session and read the layout after a frame. Canvas y grows upward from the bottom left
 * while window y grows downward from the top left, so expected numbers depend on which space they
 * are in.
 */
#if BUSLINE_HAS_WINDOW
#include "engine/window/ui_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

using engine::window::CanvasScale;

TEST(CanvasScale, KeepsTheReferenceLayoutOnAnyWindow) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 size;
    };
    // The scale equals the geometric mean of the two ratios to 1280x720. For 1280x1280 these are 1
    // and 1.7778, whose mean is 1.3333, and 1280 / 1.3333 gives a canvas 960 units wide and high.
    for (Case c : {Case{1280, 720, 1.0f, {1280, 720}}, Case{2560, 1440, 2.0f, {1280, 720}},
                   Case{640, 360, 0.5f, {1280, 720}}, Case{1280, 1280, 1.3333333f, {960, 960}}}) {
        CanvasScale s = CanvasScale::forWindow(c.w, c.h);
        EXPECT_NEAR(s.scale, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(s.size.x, c.size.x, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(s.size.y, c.size.y, 0.05f) << c.w << "x" << c.h;
        // The window's top left is the canvas's top left, and back.
        EXPECT_NEAR(s.toCanvas({0, 0}).y, s.size.y, 1e-3f);
        // An off-centre point with unequal coordinates shows up a swapped axis or a missed flip in
        // the round trip.
        glm::vec2 back = s.toWindow(s.toCanvas({123, 45}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, 45, 1e-3f);
    }
}

class UiLayoutTest : public WindowTest {};

TEST_F(UiLayoutTest, RectsFollowAnchorPivotPositionAndSize) {
    frame();
    auto& panel = element("Canvas/TopLeftPanel");
    // The top edge at 700 lies 20 units below the top of the 720-unit canvas.
    EXPECT_EQ(panel.min, glm::vec2(20, 580));
    EXPECT_EQ(panel.max, glm::vec2(320, 700));
    auto& go = element("Canvas/Go");
    EXPECT_EQ(go.min, glm::vec2(1020, 20));
    EXPECT_EQ(go.max, glm::vec2(1260, 110));
    // A stretched child fills its parent; a child's anchor is in the parent's rect.
    EXPECT_EQ(element("Canvas/TopLeftPanel/Title").min, panel.min);
    EXPECT_EQ(element("Canvas/TopLeftPanel/Title").max, panel.max);
    auto& lock = element("Canvas/Locked/Lock");
    EXPECT_EQ(lock.centre(), element("Canvas/Locked").centre());
    // Unit point (0, 1) is the top-left corner, canvas (20, 700); flipped into window space its y
    // is 720 - 700 = 20.
    EXPECT_EQ(pixelOf("Canvas/TopLeftPanel", {0, 1}), glm::vec2(20, 20)) << "window pixels from the top left";
}

TEST_F(UiLayoutTest, AnObjectsRotationAndScaleTurnItAboutItsPivot) {
    frame();
    auto& arrow = element("Canvas/Badges/Arrow");  // turned a quarter to the left
    auto c = arrow.corners();
    glm::vec2 centre = arrow.centre();
    // Corner 0 is the min corner. A quarter turn to the left takes (x, y) to (-y, x), so its
    // offset from the centre goes from (-35, -35) to (35, -35).
    EXPECT_NEAR(c[0].x - centre.x, 35, 1e-3f);
    EXPECT_NEAR(c[0].y - centre.y, -35, 1e-3f);
    EXPECT_NEAR(arrow.rotation, 90, 1e-3f);

    engine().world().find("Canvas/TopLeftPanel")->transform().setLocalScale({2, 2, 1});
    frame();
    // element() returns a reference into the layout's list, so the panel is looked up again after
    // the frame that follows the change.
    auto& panel = element("Canvas/TopLeftPanel");
    // The unscaled panel is 300 by 120, as its rect in the test above shows; a scale of 2 doubles
    // both sides.
    EXPECT_EQ(panel.canvasSize(), glm::vec2(600, 240));
    EXPECT_EQ(panel.corners()[3], glm::vec2(20, 700)) << "scaled about its top-left pivot";
    EXPECT_EQ(element("Canvas/TopLeftPanel/Title").canvasSize(), glm::vec2(600, 240))
        << "children scale with it";
}

TEST_F(UiLayoutTest, PressesGoToTheTopmostElementAndBubbleToItsButton) {
    load("controls");
    const auto& layout = session().layout();
    // The engine button's label (an invisible image on top) hands the press to the button below it.
    int label = layout.hit(element("Canvas/Engine/Label").centre());
    // hit() and handlerFor() both return indices into elements(), with -1 for no result.
    EXPECT_EQ(layout.elements()[label].object->name(), "Label");
    EXPECT_EQ(layout.elements()[layout.handlerFor(label)].object->name(), "Engine");
    // A panel over a button catches the press itself.
    int covered = layout.hit(element("Canvas/Covered").centre());
    EXPECT_EQ(layout.elements()[covered].object->name(), "Cover");
    // The cover is hit but has no handler, and the search does not go on to the button beneath it.
    EXPECT_EQ(layout.handlerFor(covered), -1);
    EXPECT_EQ(layout.hit({640, 300}), -1) << "empty canvas";
}

TEST_F(UiLayoutTest, InactiveObjectsAndTheirChildrenAreNotLaidOut) {
    load("controls");
    engine::SceneObject* panel = engine().world().find("Canvas/PausePanel");
    // find() is asked directly because element() throws for an object that is not laid out.
    EXPECT_LT(session().layout().find(*panel), 0);
    panel->setActive(true);
    frame();
    EXPECT_GE(session().layout().find(*panel->findChild("Resume")), 0);
    // The panel's own active flag stays set here; switching off its canvas is enough to empty the
    // list.
    engine().world().find("Canvas")->setActive(false);
    frame();
    EXPECT_TRUE(session().layout().elements().empty());
}

TEST_F(UiLayoutTest, CanvasesDrawByOrderAndDisabledButtonsMarkWhatIsOnThem) {
    engine::SceneObject& front = engine().world().createObject("Front");
    front.addComponent<engine::Canvas>().order = 5;
    engine::SceneObject& cover = engine().world().createObject("Cover", &front);
    // Stretched over its whole canvas, the cover also lies over the centre of Go, which is pressed
    // below.
    cover.addComponent<engine::RectPlacement>().stretch = true;
    cover.addComponent<engine::Image>();
    frame();
    const auto& layout = session().layout();
    // A higher index means drawn later, so order 5 puts the cover after the elements of the
    // scene's own canvas.
    EXPECT_GT(layout.find(cover), layout.find(*engine().world().find("Canvas/Wheel")));
    EXPECT_EQ(layout.elements()[layout.hit(element("Canvas/Go").centre())].object, &cover)
        << "the front canvas is on top";
    EXPECT_TRUE(element("Canvas/Locked").insideDisabledButton);
    // The mark reaches the button's children as well as the button itself.
    EXPECT_TRUE(element("Canvas/Locked/Lock").insideDisabledButton);
    EXPECT_FALSE(element("Canvas/Go").insideDisabledButton);
}

}  // namespace
}  // namespace test::window
#endif
