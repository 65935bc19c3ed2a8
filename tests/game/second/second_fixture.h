// A headless engine with a small second-scene rig built in code: a bus (rigid body, vehicle controller)
// carrying `GamePlay2` and `player`, and one object, component or asset for each of their references,
// left as a level designer leaves them (panels, cameras, passengers and level roots hidden, animations
// disabled). Ten start markers stand each at its own place and heading.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/second/GamePlay2.h"
#include "game/second/player.h"
#include "tests/support/game_test.h"

namespace game::testing {

class SecondSceneTest : public test::GameTest {
protected:
    void SetUp() override {
        // The callback runs before the engine is constructed, so the files it writes are in place
        // when the engine reads its content.
        startGame("second", [](engine::EngineConfig& config, const std::filesystem::path& folder) {
            // Empty stand-ins for the scenes the second scene leads to, so loads can be followed.
            std::filesystem::create_directories(folder / "content" / "scenes");
            // The scene is loaded as "gameplay 8" with a space, while its file is written with an
            // underscore.
            for (const char* scene : {"mainmanu", "gameplay_8"})
                std::ofstream(folder / "content" / "scenes" / (std::string(scene) + ".json"))
                    << R"({ "objects": [] })";
            std::ofstream(folder / "content" / "build.json") << R"(["mainmanu", "gameplay 8"])";
            // Data and content get separate subfolders of the test's own folder, so both disappear
            // with it at the end.
            config.dataDir = folder / "data";
            config.contentDir = folder / "content";
        });
    }

    engine::PreferenceStore& prefs() { return eng().prefs(); }

    // Creates a named asset and hands its ownership to the engine. The cast relies on add()
    // returning the very object it was given, and the reference is valid only as long as the
    // engine keeps that asset.
    template <class T>
    T& asset(const std::string& name) {
        auto made = std::make_unique<T>();
        made->setName(name);
        return static_cast<T&>(eng().assets().add(std::move(made)));
    }
    // Objects start hidden unless asked otherwise, so a test that finds one shown knows that a
    // script did it. Without a parent the object stands at the top of the scene.
    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent = nullptr,
                              bool active = false) {
        engine::SceneObject& o = eng().world().createObject(name, parent);
        o.setActive(active);
        return o;
    }
    // The object is active but its animator is disabled, so an enabled animator means that a
    // script has started it.
    engine::Animator& animation(const std::string& name, engine::SceneObject* parent = nullptr) {
        auto& a = make(name, parent, true).addComponent<engine::Animator>();
        a.setEnabled(false);
        return a;
    }

    // Builds the rig in a loaded (empty) "gameplay 8", so that reloading it can be followed; the scripts
    // start on the first frame (see begin()).
    void build() {
        // The scene is loaded first because loading replaces the world's objects; anything created
        // earlier would be lost.
        eng().loadSceneNow("gameplay 8");
        // A test may build the rig several times. Without clearing, a second pass would leave 20
        // levels in the list, the first ten pointing into an engine that is gone.
        for (auto* list : {&levels, &starts, &panels, &intcams, &passengers})
            list->clear();
        barriers.clear();
        skins.clear();
        for (int k = 0; k < 10; ++k) {
            levels.push_back(&make("Level" + std::to_string(k + 1)));
            auto& marker = make("Start" + std::to_string(k + 1), nullptr, true);
            // Both place and heading depend on k, so no two markers can be confused: k = 3 stands
            // at (30, 1.85, -15) and faces 108 degrees.
            marker.transform().setPosition({10.0f * k, 1.85f, -5.0f * k});
            marker.transform().setEulerAngles({0, 36.0f * k, 0});
            starts.push_back(&marker);
        }
        // The order matters: GamePlay2 and the tests pick panels by its index constants, so the
        // names here must follow the same sequence.
        for (const char* name : {"CompletePanel", "PausePanel", "AdCover", "LoadingPanel"})
            panels.push_back(&make(name));
        sun = &make("Sun", nullptr, true);
        levelText = &make("LevelNumber", nullptr, true).addComponent<engine::Text>();
        cashText = &make("TotalCash", nullptr, true).addComponent<engine::Text>();
        startArrow = &make("StartArrow");
        tollPanel = &make("TollPanel");
        tollCover = &make("TollCover");
        stopCover = &make("StopCover");
        doorButton = &make("Door");
        doorArrow = &make("DoorArrow");
        // Five barriers cover the indices 0 to 4 that player::barrierFor can return.
        for (int k = 0; k < 5; ++k)
            barriers.push_back(&animation("Barrier" + std::to_string(k)));

        bodyMaterial = &asset<engine::Material>("body");
        for (int k = 0; k < 4; ++k)
            skins.push_back(&asset<engine::Texture>("skin" + std::to_string(k + 1)));
        daySky = &asset<engine::Material>("day");
        nightSky = &asset<engine::Material>("night");
        settings = &asset<engine::VehicleSettings>("settings");
        bodyMaterial->texture = skins[0];

        bus = &make("Bus", nullptr, true);
        rigidbody = &bus->addComponent<engine::Rigidbody>();
        rigidbody->useGravity = false;  // the rig has no road
        vehicle = &bus->addComponent<engine::VehicleController>();
        vehicle->settings = settings;
        // The first model is on and the second off, so only a bus that really swaps them changes
        // the picture.
        model1 = &make("Model1", bus, true);
        model2 = &make("Model2", bus);
        headlights = &make("Headlights", bus);
        rccam = &make("RCCam", bus, true);
        for (int k = 0; k < 5; ++k)
            intcams.push_back(&make("IntCam" + std::to_string(k + 1), bus));
        doorCam = &make("DoorCam", bus);
        for (int k = 0; k < 4; ++k)
            passengers.push_back(&make("Passenger" + std::to_string(k + 1), bus));
        doorFront = &animation("DoorFront", bus);
        doorRear = &animation("DoorRear", bus);

        // The references are filled in after the component is added. This works because scripts
        // start on the first frame, so no frame may run before build() has finished.
        game = &bus->addComponent<GamePlay2>();
        for (auto* l : levels)
            game->levels.emplace_back(l);
        for (auto* p : panels)
            game->Panels.emplace_back(p);
        game->level = levelText;
        game->totalCoins = cashText;
        game->rccam = rccam;
        game->intcam1 = intcams[0];
        game->intcam2 = intcams[1];
        game->intcam3 = intcams[2];
        game->intcam4 = intcams[3];
        game->intcam5 = intcams[4];
        game->mat = bodyMaterial;
        game->texture1 = skins[0];
        game->texture2 = skins[1];
        game->texture3 = skins[2];
        game->texture4 = skins[3];
        // These two are the body models hanging under the bus. The object that is moved to the
        // start marker is passed as player below.
        game->bus = model1;
        game->bus2 = model2;
        game->startengine = vehicle;
        game->startbtnarrow = startArrow;
        game->directionlight = sun;
        game->headlights = headlights;
        game->player = bus;
        for (auto* s : starts)
            game->position.emplace_back(s);
        // The day sky goes in mat1 and the night sky in mat2, while mat above is the paint of the
        // bus body.
        game->mat1 = daySky;
        game->mat2 = nightSky;
        game->rcc = settings;

        // This sits on the same object as the rigid body, whose kinematic flag is what frozen()
        // reads.
        trigger = &bus->addComponent<player>();
        // The panel with the payment comes first and the cover shown before it second.
        trigger->panel = {tollPanel, tollCover};
        for (auto* b : barriers)
            trigger->barrier.emplace_back(b);
        trigger->doorarrow = doorArrow;
        trigger->dor = doorButton;
        for (auto* p : passengers)
            trigger->passanger.emplace_back(p);
        trigger->RCcamm1 = rccam;
        // Only the first two of the five inside cameras are given to player, so the door scene is
        // checked on those two.
        trigger->camm2 = intcams[0];
        trigger->camm3 = intcams[1];
        trigger->DRcamm4 = doorCam;
        trigger->game = game;
        trigger->dorani = doorFront;
        trigger->dorani2 = doorRear;
        // This cover belongs to the passenger stops; the toll gates use the second entry of panel
        // instead.
        trigger->advertisementpanel = stopCover;
    }

    // Builds the rig for a level index and bus number and runs the first frame (the scene set-up).
    void begin(int levelIndex, int busNumber = 1) {
        // Level and bus number are statics that the scripts read when they start, so they have to
        // be set before the first frame.
        LevelSelection::Levelno = levelIndex;
        mainmanu::forbus = busNumber;
        build();
        frames(1);
    }

    // A trigger zone entered by the bus, as physics reports it.
    engine::SceneObject& enter(const std::string& tag) {
        // The zone is made active, tagged and passed straight to the handler without a physics
        // step. Immediate effects can therefore be checked right after the call, and delayed ones
        // need frames.
        auto& zone = make("Zone:" + tag, nullptr, true);
        zone.setTag(tag);
        trigger->onTriggerEnter(zone);
        return zone;
    }

    // A reload leaves this name unchanged, so rigGone() is needed to notice one.
    const std::string& scene() const { return engine_->world().sceneName(); }
    // The rig is gone when its scene has been replaced (a reload or the menu).
    bool rigGone() const { return engine_->world().find("Bus") == nullptr; }

    // The scripts hold the bus by making its body kinematic, whatever the reason: toll, passenger
    // stop, pause or finish.
    bool frozen() const { return rigidbody->isKinematic(); }
    bool shown(const engine::SceneObject* o) const { return o->activeSelf(); }

    // None of these pointers own anything. The scene objects and components belong to the world
    // and the assets to the engine, so after a reload or a change to the menu only scene(),
    // rigGone() and engine-wide state such as the preferences may still be asked.
    std::vector<engine::SceneObject*> levels, starts, panels, intcams, passengers;
    std::vector<engine::Animator*> barriers;
    std::vector<engine::Texture*> skins;
    engine::SceneObject *sun = nullptr, *startArrow = nullptr, *tollPanel = nullptr, *tollCover = nullptr;
    engine::SceneObject *stopCover = nullptr, *doorButton = nullptr, *doorArrow = nullptr;
    engine::SceneObject *bus = nullptr, *model1 = nullptr, *model2 = nullptr, *headlights = nullptr;
    engine::SceneObject *rccam = nullptr, *doorCam = nullptr;
    engine::Text *levelText = nullptr, *cashText = nullptr;
    engine::Material *bodyMaterial = nullptr, *daySky = nullptr, *nightSky = nullptr;
    engine::VehicleSettings* settings = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::VehicleController* vehicle = nullptr;
    engine::Animator *doorFront = nullptr, *doorRear = nullptr;
    GamePlay2* game = nullptr;
    player* trigger = nullptr;
};

}  // namespace game::testing
