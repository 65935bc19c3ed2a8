#if BUSLINE_HAS_WINDOW
// The keys of the README in both driving scenes of the window build: each key press, as the window's key
// events bring it, has the effect of the control it stands for (the action bound to that control ran).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/window/game_window.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/route/gameplay.h"

namespace test::window {
namespace {

class KeyTableTest : public GameWindowTest {
protected:
    KeyTableTest() : GameWindowTest("window-keys") {}

    void SetUp() override {
        GameWindowTest::SetUp();
        ASSERT_TRUE(playUntil([&] { return inScene("loading"); }, 30));
    }
    void press(int key, double holdSeconds = 0) {
        session_->key(key, true);
        frame();
        playUntil([] { return false; }, holdSeconds);
        session_->key(key, false);
        frame();
    }
    void wait(double seconds) {
        playUntil([] { return false; }, seconds);
    }
    bool active(const std::string& path) {
        auto* o = engine_->world().find(path);
        return o && o->activeInHierarchy();
    }
    engine::VehicleController& vehicle() {
        return *engine_->world().find("Bus")->getComponent<engine::VehicleController>();
    }
    bool rewardedShowing() {
        auto* n = engine_->service<engine::ads::AdNetwork>();
        auto ad = n ? n->showing() : std::nullopt;
        return ad && ad->format == engine::ads::Format::Rewarded;
    }

    struct Key {
        const char* name;
        int code;
        std::function<void()> press;
        std::function<bool()> done;
    };
    void check(const std::vector<Key>& keys) {
        for (const Key& k : keys) {
            k.press();
            EXPECT_TRUE(k.done()) << "key " << k.name << " in scene " << engine_->world().sceneName();
        }
    }
    // D and A turn the on-screen wheel towards full lock; let go, it eases back to the centre.
    void checkSteering() {
        check({
            {"D", 'd',
             [&] {
                 session_->key('d', true);
                 wait(0.5);
             },
             [&] { return vehicle().steeringWheel->angle > 60; }},
            {"D up", 'd',
             [&] {
                 session_->key('d', false);
                 wait(1.0);
             },
             [&] { return vehicle().steeringWheel->angle == 0; }},
            {"A", 'a',
             [&] {
                 session_->key('a', true);
                 wait(0.5);
             },
             [&] { return vehicle().steeringWheel->angle < -60; }},
            {"A up", 'a',
             [&] {
                 session_->key('a', false);
                 wait(1.0);
             },
             [&] { return vehicle().steeringWheel->angle == 0; }},
        });
    }
};

TEST_F(KeyTableTest, EveryKeyWorksInTheRouteScene) {
    // A parking level: the door works from the start there.
    game::mainmanu::formode = 2;
    game::parkinglevelockimg::parkinglevel = 1;
    engine_->prefs().setInt("picknew", 2);
    engine_->loadSceneNow("gameplay");
    wait(3);
    auto* g = engine_->world().find("Bus")->getComponent<game::gameplay>();
    auto pref = [&](const char* key) { return engine_->prefs().getInt(key); };
    glm::vec3 start = engine_->world().find("Bus")->transform().position();
    check({
        {"E", 'e', [&] { press('e'); }, [&] { return pref("Control") == 1; }},
        {"B", 'b',
         [&] {
             wait(2.2);
             press('b');
         },
         [&] { return g->belt_count == 2; }},
        {"Q", 'q', [&] { press('q'); }, [&] { return pref("Controlleft") == 1; }},
        {"R", 'r', [&] { press('r'); }, [&] { return pref("Controlright") == 1; }},
        {"L", 'l', [&] { press('l'); }, [&] { return pref("Controlhead") == 1; }},
        {"V", 'v', [&] { press('v'); }, [&] { return vehicle().canReverse; }},
        {"G", 'g', [&] { press('g'); }, [&] { return !vehicle().canReverse; }},
        {"N", 'n', [&] { press('n'); }, [&] { return g->anu->isPlaying(); }},
        {"H", 'h',
         [&] {
             session_->key('h', true);
             frame();
         },
         [&] { return g->horn_sound->isPlaying(); }},
        {"H up", 'h',
         [&] {
             session_->key('h', false);
             frame();
         },
         [&] { return !g->horn_sound->isPlaying(); }},
        {"Space", ' ',
         [&] {
             session_->key(' ', true);
             frame();
         },
         [&] { return g->horn_sound->isPlaying(); }},
        {"Space up", ' ',
         [&] {
             session_->key(' ', false);
             frame();
         },
         [&] { return !g->horn_sound->isPlaying(); }},
        {"F", 'f', [&] { press('f'); }, [&] { return g->door_sound->activeSelf(); }},
        {"W", 'w', [&] { press('w', 1.5); }, [&] { return vehicle().speed() > 1; }},
        {"S", 's', [&] { press('s', 2.0); }, [&] { return vehicle().speed() < 1; }},
    });
    checkSteering();
    check({
        {"T", 't', [&] { press('t'); },
         [&] { return glm::distance(engine_->world().find("Bus")->transform().position(), start) > 50; }},
        {"Tab", '\t', [&] { press('\t'); }, [&] { return !active("DriveCanvas/MapPanel"); }},
        {"Tab again", '\t', [&] { press('\t'); }, [&] { return active("DriveCanvas/MapPanel"); }},
        {"C", 'c', [&] { press('c'); }, [&] { return rewardedShowing(); }},
        // The rewarded advert's reward is the cabin view, whose mirror button M works.
        {"M", 'm',
         [&] {
             playUntil([&] { return active("DriveCanvas/MirrorButton"); }, 20);
             press('m');
         },
         [&] { return pref("Controlmirror") == 1; }},
        {"Esc", 27,
         [&] {
             press(27);
             wait(2.5);
         },
         [&] { return active("PanelsCanvas/PausePanel"); }},
        {"P", 'p', [&] { press('p'); }, [&] { return !active("PanelsCanvas/PausePanel"); }},
    });
}

// The second scene's controller has the engine, door, camera and pause; the cabin script beside it adds the
// rest of the route scene's cabin, so the same keys work here. Only the seat belt (B) has no control: this
// bus has no belt to fasten.
TEST_F(KeyTableTest, EveryKeyWorksInTheSecondSceneButTheSeatBelt) {
    game::mainmanu::forbus = 1;
    game::LevelSelection::Levelno = 1;  // a day level: the headlights start off
    engine_->loadSceneNow("gameplay 8");
    wait(3);
    engine::SceneObject* bus = engine_->world().find("Bus");
    glm::vec3 start = bus->transform().position();
    auto playing = [&](const char* path) {
        auto* o = engine_->world().find(path);
        auto* source = o ? o->getComponent<engine::AudioSource>() : nullptr;
        return source && source->isPlaying();
    };
    auto hold = [&](int key, bool down) {
        session_->key(key, down);
        frame();
    };
    check({
        {"E", 'e', [&] { press('e'); },
         [&] { return vehicle().engineRunning && !active("Canvas/HUD/EngineStart"); }},
        {"W", 'w', [&] { press('w', 1.5); }, [&] { return vehicle().speed() > 1; }},
        {"S", 's', [&] { press('s', 2.0); }, [&] { return vehicle().speed() < 1; }},
        {"T", 't', [&] { press('t'); },
         [&] { return glm::distance(bus->transform().position(), start) < 0.5f; }},
        // The reverse gear works as in the route scene: W backs the bus up, S stops it, G drives on.
        {"V", 'v', [&] { press('v'); },
         [&] {
             return vehicle().canReverse && active("Canvas/HUD/ReverseLamp") && !active("Canvas/HUD/Gas");
         }},
        {"W in reverse", 'w', [&] { press('w', 1.5); }, [&] { return vehicle().forwardSpeedKmh() < -1; }},
        {"S in reverse", 's', [&] { press('s', 2.0); }, [&] { return vehicle().speed() < 1; }},
        {"G", 'g', [&] { press('g'); }, [&] { return !vehicle().canReverse && active("Canvas/HUD/Gas"); }},
        {"W after G", 'w', [&] { press('w', 1.5); }, [&] { return vehicle().forwardSpeedKmh() > 1; }},
    });
    checkSteering();
    check({
        {"H", 'h', [&] { hold('h', true); }, [&] { return playing("Bus/Horn"); }},
        {"H up", 'h', [&] { hold('h', false); }, [&] { return !playing("Bus/Horn"); }},
        {"Space", ' ', [&] { hold(' ', true); }, [&] { return playing("Bus/Horn"); }},
        {"Space up", ' ', [&] { hold(' ', false); }, [&] { return !playing("Bus/Horn"); }},
        {"Q", 'q', [&] { press('q'); },
         [&] { return active("Canvas/HUD/Speedometer/LeftLamp") && active("Bus/IndicatorSound"); }},
        {"R", 'r', [&] { press('r'); },
         [&] {
             return active("Canvas/HUD/Speedometer/RightLamp") && !active("Canvas/HUD/Speedometer/LeftLamp");
         }},
        {"R again", 'r', [&] { press('r'); },
         [&] { return !active("Canvas/HUD/Speedometer/RightLamp") && !active("Bus/IndicatorSound"); }},
        {"L", 'l', [&] { press('l'); }, [&] { return active("Bus/Headlights"); }},
        {"N", 'n', [&] { press('n'); }, [&] { return playing("Bus/Announcement"); }},
        {"Tab", '\t', [&] { press('\t'); }, [&] { return !active("Canvas/HUD/MapPanel"); }},
        // At a passenger stop the door button shows (as the stop's zone shows it): F opens the doors.
        {"F", 'f',
         [&] {
             engine_->world().find("Canvas/HUD/Door")->setActive(true);
             frame();
             press('f');
         },
         [&] { return active("Bus/Passenger1") && !active("Canvas/HUD/Door"); }},
        {"C", 'c', [&] { press('c'); }, [&] { return rewardedShowing(); }},
        // The rewarded advert's reward is the inside view, whose mirror views M hides and shows again.
        {"M", 'm',
         [&] {
             playUntil([&] { return active("Canvas/HUD/Mirrors"); }, 20);
             press('m');
         },
         [&] { return active("Bus/IntCam1") && !active("Bus/IntCam2") && !active("Bus/IntCam5"); }},
        {"M again", 'm', [&] { press('m'); }, [&] { return active("Bus/IntCam2") && active("Bus/IntCam5"); }},
        {"Esc", 27,
         [&] {
             playUntil([&] { return !rewardedShowing(); }, 20);
             press(27);
             wait(2.5);
         },
         [&] { return active("Canvas/PausePanel"); }},
        {"P", 'p', [&] { press('p'); }, [&] { return !active("Canvas/PausePanel"); }},
    });
}

}  // namespace
}  // namespace test::window
#endif
