#if BUSLINE_HAS_WINDOW
// Pick level 1 as a new player drives it in the window, with the keyboard of the README and nothing but
// what the screen shows: through the menu with the mouse, the engine started with E and the belt with B,
// then steered by the guidance cue alone (W/A/S/D against the cue's arrow, the wheel on the screen and the
// speedometer's readout), halting at each bus stop and toll gate as they come, opening the door with F when
// the door hint asks for it and paying the toll with the mouse when its panel asks, to the destination and
// the completion panel. No runner placement or contact is used: the bus gets there by physics.
//
// On the way it photographs the screens for the README (docs/screenshots/guidance_*.png are copies).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/physics/vehicle_controller.h"
#include "engine/window/game_window.h"
#include "game/menus/LevelSelection.h"
#include "game/props/RouteGuide.h"

namespace test::window {
namespace {

class GuidedDriveTest : public GameWindowTest {
protected:
    GuidedDriveTest() : GameWindowTest("window-guided-drive") {}

    // Keys are held until released, as fingers hold them.
    void hold(char key, bool down) {
        bool& held = held_[key];
        if (held == down) return;
        held = down;
        session_->key(key, down);
    }
    void tap(char key) {
        session_->key(key, true);
        frame();
        session_->key(key, false);
    }
    void releaseAll() {
        for (auto& [key, down] : held_)
            if (down) hold(key, false);
    }

    bool shown(const std::string& path) {
        engine::SceneObject* o = engine_->world().find(path);
        return o && o->activeInHierarchy() && session_->layout().find(*o) >= 0;
    }
    // What the screen says: the cue's turn, the readout's speed, the guidance text's distance.
    float cueTurn() {
        engine::SceneObject* cue = engine_->world().find("DriveCanvas/GuideBox/Cue");
        int i = cue ? session_->layout().find(*cue) : -1;
        return i >= 0 ? session_->layout().elements()[static_cast<std::size_t>(i)].rotation : 0.0f;
    }
    int shownSpeed() {
        auto* text = engine_->world().find("DriveCanvas/Speedometer/Readout")->getComponent<engine::Text>();
        return std::atoi(text->text.c_str());
    }
    int shownDistance() {
        auto* text = engine_->world().find("DriveCanvas/GuideBox/Next")->getComponent<engine::Text>();
        auto at = text->text.find_last_of(' ', text->text.size() - 3);
        return at == std::string::npos ? 1000 : std::atoi(text->text.c_str() + at + 1);
    }
    float wheelTurn() {
        auto* wheel =
            engine_->world().find("DriveCanvas/SteeringWheel")->getComponent<engine::SteeringWheel>();
        return wheel->steer();
    }

    // One frame of driving by the cue: the wheel is turned towards where the arrow points, the speed kept
    // to what the distance to the next place allows.
    void driveByTheCue() {
        float wanted = std::clamp(-cueTurn() / 20.0f, -1.0f, 1.0f);  // the arrow turned left: steer left
        float wheel = wheelTurn();
        hold('d', wanted > wheel + 0.04f);
        hold('a', wanted < wheel - 0.04f);
        int near = shownDistance();
        int limit = near < 45 ? 16 : (std::abs(cueTurn()) > 25 ? 14 : 30);
        int speed = shownSpeed();
        hold('w', speed < limit);
        hold('s', speed > limit + 6);
    }

    std::map<char, bool> held_;
};

TEST_F(GuidedDriveTest, PickLevelOneFromTheEngineStartToTheDestinationByTheCue) {
    ASSERT_TRUE(playUntil([&] { return inScene("loading"); }, 30));
    clickWhenShown("Back");
    ASSERT_TRUE(playUntil([&] { return inScene("mainmanu"); }, 30));
    playUntil([] { return false; }, 2);
    drawAndShoot("guidance_main_menu");
    clickWhenShown("maintocar");
    playUntil([] { return false; }, 1);
    drawAndShoot("guidance_showroom");
    clickWhenShown("cartomode");
    clickWhenShown("modetopick");
    clickWhenShown("Selectlevel", 1);
    ASSERT_TRUE(playUntil([&] { return inScene("gameplay"); }, 40));
    playUntil([] { return false; }, 2);

    tap('e');
    playUntil([] { return false; }, 2.5);
    auto* bus = engine_->world().find("Bus");
    ASSERT_NE(bus, nullptr);
    ASSERT_TRUE(bus->getComponent<engine::VehicleController>()->engineRunning) << "E started the engine";
    tap('b');

    int doors = 0, tolls = 0;
    bool photographed = false, stopPhotographed = false;
    double driving = 0;
    bool arrived = playUntil(
        [&] {
            if (!shown("DriveCanvas/GuideBox")) return true;  // the destination hides the driving screen
            if (shown("DriveCanvas/DoorHint")) {
                // At a bus stop the door hint asks for the door: F.
                releaseAll();
                tap('f');
                ++doors;
                return false;
            }
            if (shown("DriveCanvas/BoardingHint") && !stopPhotographed && doors > 0) {
                // The passengers on their way in, once the stop's advert is closed.
                playUntil([&] { return !engine::window::AdOverlay(*engine_).fullScreenShowing(); }, 20);
                playUntil([] { return false; }, 2);
                drawAndShoot("guidance_bus_stop");
                stopPhotographed = true;
            }
            if (shown("PanelsCanvas/TollPanel")) {
                releaseAll();
                clickWhenShown("coin");
                ++tolls;
                return false;
            }
            driveByTheCue();
            driving += 1.0 / 60.0;
            if (!photographed && driving > 6) {
                drawAndShoot("guidance_driving");
                photographed = true;
            }
            return false;
        },
        400);
    releaseAll();
    ASSERT_TRUE(arrived) << "the bus is at " << bus->transform().position().x << ", "
                         << bus->transform().position().z << "; the guide points to "
                         << engine_->world().findComponent<game::RouteGuide>()->target;
    EXPECT_EQ(doors, 2) << "both bus stops served";
    EXPECT_EQ(tolls, 1) << "the toll paid";
    EXPECT_TRUE(playUntil([&] { return shown("PanelsCanvas/PickCompletePanel"); }, 30));
    EXPECT_EQ(engine_->prefs().getInt("levels1"), 1) << "level 1 completed, level 2 unlocked";

    // The second scene, for the README's picture.
    game::LevelSelection::Levelno = 1;
    engine_->loadSceneNow("gameplay 8");
    playUntil([] { return false; }, 2);
    tap('e');
    for (int i = 0; i < 240; ++i) {
        hold('w', true);
        frame();
    }
    releaseAll();
    drawAndShoot("guidance_second_scene");
}

}  // namespace
}  // namespace test::window
#endif
