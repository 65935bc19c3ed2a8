// The screen as a finger finds it: a press reaches the topmost element that catches it, a button is
// reachable where no panel, banner or advert drawn above it covers it, and the cover is named.
#include "engine/ui/screen.h"

#include <gtest/gtest.h>

#include "engine/ads/ad_network.h"
#include "engine/core/test_support.h"
#include "engine/physics/vehicle_controller.h"

namespace {

// Sets up a canvas of its own beside the test scene's: a 200 by 80 button in the middle, a label
// of the same rect as its child, and a full-canvas cover that starts inactive. Tests switch the
// cover on, or add elements, and ask a newly built Screen what a press would reach.
class ScreenTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene has to be running before the fixture adds its objects to the world, and the
        // scene's own canvas stays beneath them.
        engine().launch();
        frames(1);
        auto& world = engine().world();
        canvas_ = &world.createObject("Ui");
        canvas_->addComponent<engine::Canvas>();
        play_ = &element("Play", {0.5f, 0.5f}, {0, 0}, {200, 80});
        play_->addComponent<engine::Button>();
        engine::SceneObject& label = element("Label", {0.5f, 0.5f}, {0, 0}, {200, 80}, play_);
        label.addComponent<engine::Text>();
        cover_ = &element("Cover", {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Stretching spans the whole canvas, so the zero size given above does not matter. Being
        // created after Play, the cover is drawn above it.
        cover_->getComponent<engine::RectPlacement>()->stretch = true;
        cover_->setActive(false);
    }
    // An image with a rect on the canvas (or under `parent`).
    engine::SceneObject& element(const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                 glm::vec2 size, engine::SceneObject* parent = nullptr) {
        // Without a parent the element goes under canvas_, which must therefore be set first.
        // Creation order matters too: a later sibling is drawn above an earlier one.
        auto& o = engine().world().createObject(name, parent ? parent : canvas_);
        auto& rect = o.addComponent<engine::RectPlacement>();
        rect.anchor = anchor;
        rect.position = position;
        rect.size = size;
        o.addComponent<engine::Image>();
        return o;
    }
    // Lays out the world as it stands at this call. Tests call it again after a change instead of
    // asking an older Screen.
    engine::Screen screen() {
        engine::Screen s;
        s.build(engine());
        return s;
    }
    engine::ads::AdNetwork& network() { return *engine().service<engine::ads::AdNetwork>(); }

    engine::SceneObject* canvas_ = nullptr;
    engine::SceneObject* play_ = nullptr;
    engine::SceneObject* cover_ = nullptr;
};

TEST_F(ScreenTest, aPressOnALabelReachesItsButtonAndTheButtonIsReachableAtItsMiddle) {
    engine::Screen s = screen();
    // On the 1280 by 720 canvas this is the middle of Play. The label lies on top there, so it is
    // the element hit, while the handler is its parent, which has the Button.
    engine::Screen::Receiver r = s.at({640, 360});
    ASSERT_EQ(r.kind, engine::Screen::Receiver::Kind::Element);
    EXPECT_EQ(s.layout().elements()[r.element].object->path(), "Ui/Play/Label");
    EXPECT_EQ(s.layout().elements()[r.handler].object, play_);
    auto p = s.pointReaching(*play_);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, glm::vec2(640, 360));
    // Play spans x 540 to 740 and y 320 to 400, so this press misses it and falls through to the
    // scene's canvas.
    EXPECT_EQ(s.describe(s.at({100, 100})), "Canvas/Go") << "the test scene's own button fills its canvas";
}

TEST_F(ScreenTest, aPanelDrawnAboveCoversTheButtonAndIsNamed) {
    cover_->setActive(true);
    engine::Screen s = screen();
    EXPECT_FALSE(s.pointReaching(*play_));
    EXPECT_EQ(s.coverOf(*play_), "Ui/Cover");
    cover_->setActive(false);
    EXPECT_TRUE(screen().pointReaching(*play_));
    play_->setActive(false);
    EXPECT_EQ(screen().coverOf(*play_), "nothing on screen") << "not laid out at all";
}

TEST_F(ScreenTest, aPartlyCoveredButtonIsReachedWhereItShows) {
    // A badge over the button's left half: a finger still reaches the right half.
    element("Badge", {0.5f, 0.5f}, {-60, 0}, {120, 120});
    engine::Screen s = screen();
    auto p = s.pointReaching(*play_);
    ASSERT_TRUE(p);
    EXPECT_GT(p->x, 640.0f);
    // The badge is still named although part of the button can be pressed, so a named cover alone
    // does not mean the button is out of reach. The badge spans x 520 to 640, which leaves 640 to
    // 740 free.
    EXPECT_EQ(s.coverOf(*play_), "Ui/Badge");
}

TEST_F(ScreenTest, aBannerCoversWhatLiesUnderItAndAFullScreenAdvertCoversEverything) {
    // Anchored to the top left, this button spans x 10 to 110 and y 680 to 720, wholly inside the
    // 320 by 50 banner.
    engine::SceneObject& corner = element("Corner", {0, 1}, {60, -20}, {100, 40});
    corner.addComponent<engine::Button>();
    auto banner =
        network().createBanner("unit", engine::ads::AdSize::banner(), engine::ads::AdPosition::TopLeft);
    banner->loadAd({});
    // The load finishes in a later frame. The limit turns a load that never ends into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 60 && !banner->visible(); ++i)
        frames(1);
    ASSERT_TRUE(banner->visible());
    engine::Screen s = screen();
    EXPECT_FALSE(s.pointReaching(corner));
    EXPECT_EQ(s.coverOf(corner), "a banner");
    EXPECT_EQ(engine::bannerRect(*banner, {1280, 720}).max, glm::vec2(320, 720));
    EXPECT_TRUE(s.pointReaching(*play_));

    std::shared_ptr<engine::ads::FullScreenAd> ad;
    network().load(
        engine::ads::Format::Interstitial, "unit", {},
        [&](std::shared_ptr<engine::ads::FullScreenAd> a, std::optional<engine::ads::AdError>) { ad = a; });
    for (int i = 0; i < 60 && !ad; ++i)
        frames(1);
    ASSERT_TRUE(ad);
    ad->show();
    // Built again because the old layout predates the advert; no frame is needed between show()
    // and this.
    s = screen();
    EXPECT_FALSE(s.pointReaching(*play_));
    EXPECT_EQ(s.coverOf(*play_), "the advert on screen");
}

}  // namespace

// The layout and the player's controls look for the vehicles every frame; their search leaves out
// inactive branches whole and finds what the world's own search finds, in the same order.
TEST_F(ScreenTest, activeVehiclesAreWhatTheWorldsSearchFindsInItsOrder) {
    auto& world = engine().world();
    auto vehicle = [&](const std::string& name,
                       engine::SceneObject* parent = nullptr) -> engine::SceneObject& {
        auto& o = world.createObject(name, parent);
        o.addComponent<engine::VehicleController>();
        return o;
    };
    // The vehicle inside stays active itself; only its parent is switched off, which must be
    // enough to leave it out.
    auto& parked = world.createObject("Parked");
    vehicle("Inside", &parked);
    parked.setActive(false);
    vehicle("Off").setActive(false);
    auto& deep = world.createObject("Deep", &world.createObject("Group"));
    vehicle("Bus", &deep);
    vehicle("Coach");
    // No frame runs after this, so a destroyed vehicle has to be missing from the search at once.
    world.destroy(vehicle("Gone"));
    auto paths = [](const std::vector<engine::VehicleController*>& vehicles) {
        std::vector<std::string> out;
        for (const auto* v : vehicles)
            out.push_back(v->object().path());
        return out;
    };
    std::vector<std::string> active{"Group/Deep/Bus", "Coach"};
    EXPECT_EQ(paths(engine::activeVehicles(world)), active);
    EXPECT_EQ(paths(world.findComponents<engine::VehicleController>()), active);
    EXPECT_EQ(engine::activeVehicles(world).front(), world.findComponent<engine::VehicleController>());
    // A branch woken up brings its vehicle in where the world has it.
    parked.setActive(true);
    // Parked was created first, so its vehicle comes first and is not appended at the end. "Off"
    // is inactive itself and stays out.
    EXPECT_EQ(paths(engine::activeVehicles(world)),
              (std::vector<std::string>{"Parked/Inside", "Group/Deep/Bus", "Coach"}));
    EXPECT_EQ(engine::activeVehicles(world), world.findComponents<engine::VehicleController>());
}
