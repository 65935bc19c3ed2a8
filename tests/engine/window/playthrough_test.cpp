#if BUSLINE_HAS_WINDOW
// The real game in the window, as a player goes through it: the start scene hands over to the start
// loading screen, a click on its button leads to the main menu, clicks through the showroom and the mode
// list start pick level 1 on the route scene. Screenshots of the menu and of the route are checked
// against the scenes: the menu's flat panels show their colours where the layout puts them, and the
// road shows as asphalt where the camera sees it. On the way, leaving the window and coming back brings
// the app-open advert, and the test adverts are drawn as such.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ads/ad_network.h"
#include "engine/ui/ui.h"
#include "engine/window/ad_overlay.h"
#include "engine/window/game_window.h"
#include "engine/window/picture_checks.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

using engine::window::Pixels;

class PlaythroughTest : public GameWindowTest {
protected:
    PlaythroughTest() : GameWindowTest("window-playthrough") {}
};

TEST_F(PlaythroughTest, FromTheStartSceneThroughTheMainMenuToAPickLevel) {
    ASSERT_TRUE(playUntil([&] { return inScene("loading"); }, 30)) << "the start scene hands over";
    clickWhenShown("Back");
    ASSERT_TRUE(playUntil([&] { return inScene("mainmanu"); }, 30));
    playUntil([] { return false; }, 2);

    // The menu as the player sees it: every flat panel the layout leaves uncovered shows its colour.
    Pixels menu = drawAndShoot("game_mainmanu");
    auto samples = visibleUiColours(*engine_, session_->layout(), session_->canvas());
    EXPECT_GE(samples.size(), 3u);
    for (const auto& s : samples)
        EXPECT_TRUE(sameColour(colourAt(menu, s.pixel), s.expected)) << s.path;

    // Another window takes the focus and gives it back: the game went to the background and shows its
    // app-open advert on the way back, as on a phone.
    session_->focus(false);
    playUntil([] { return false; }, 1);
    EXPECT_FALSE(showing().has_value());
    session_->focus(true);
    EXPECT_TRUE(playUntil([&] { return showing() == engine::ads::Format::AppOpen; }, 3))
        << "the app-open advert";
    ASSERT_TRUE(playUntil([&] { return !showing(); }, 15));

    clickWhenShown("maintocar");
    clickWhenShown("cartomode");
    clickWhenShown("modetopick");
    clickWhenShown("Selectlevel", 1);
    ASSERT_TRUE(playUntil([&] { return inScene("gameplay"); }, 40));
    playUntil([] { return false; }, 3);

    // The route: rays from the camera that meet the road first show asphalt.
    Pixels route = drawAndShoot("game_route");
    auto view = mainView(engine_->world(), glm::vec2(session_->drawableSize()));
    ASSERT_TRUE(view.has_value()) << "the route scene has a camera";
    int road = 0, matching = 0, sky = 0;
    for (int y = 20; y < route.height; y += 24)
        for (int x = 20; x < route.width; x += 24) {
            glm::vec2 px(static_cast<float>(x), static_cast<float>(y));
            glm::vec2 c = session_->canvas().toCanvas(px);
            if (session_->layout().hit(c) >= 0) continue;  // under the driving controls
            auto hit = castRay(engine_->world(), *view, px);
            if (!hit) {
                ++sky;
                continue;
            }
            // The asphalt: the road planes (their markings are a model of their own).
            const engine::Material* m = hit->mesh->material.get();
            if (hit->mesh->model.get() || !m || m->name() != "route_road" ||
                hit->distance > view->farClip * 0.5f)
                continue;
            auto expected = albedo(*hit);
            if (!expected) continue;
            ++road;
            glm::vec4 seen = colourAt(route, px);
            if (glm::distance(chroma(seen), chroma(*expected)) < 0.05f && luminance(seen) > 0.04f) ++matching;
        }
    EXPECT_GE(road, 10) << "the camera sees the road";
    EXPECT_GE(matching, road * 9 / 10) << matching << " of " << road << " road samples look like the road";
    EXPECT_GT(sky, 0) << "and some sky";

    // The first full-screen advert of the run, drawn as a test advert: its badge and close button.
    ASSERT_TRUE(advertSeen_);
    glm::vec2 canvas = session_->canvas().size;
    glm::vec2 badge = session_->canvas().toWindow(canvas * 0.5f + glm::vec2(-380 + 30, 230 - 30));
    EXPECT_TRUE(sameColour(colourAt(advert_, badge), {0.98f, 0.78f, 0.1f, 1}, 0.02f))
        << "the yellow TEST AD badge";
    auto close = engine::window::AdOverlay::closeButton(canvas);
    glm::vec4 button = colourAt(advert_, session_->canvas().toWindow(close.min + glm::vec2(36, 60)));
    EXPECT_GT(luminance(button), 0.8f) << "the light close button in the corner";
}

}  // namespace
}  // namespace test::window
#endif
