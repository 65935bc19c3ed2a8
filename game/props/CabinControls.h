// The cabin controls a driving scene may have beyond those of its own controller: the drive and reverse
// gears on the vehicle controller's may-drive-backwards flag, the horn, the indicators, the headlights,
// the announcement, the mirror views of the inside view and a way back to where the level put the bus.
// It lets a scene whose controller has none of these give the player the same cabin as the route scene,
// with the same keys, and changes nothing its controller does: it keeps no stored value and only shows,
// hides and plays the objects the scene gives it.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/vehicle_controller.h"

namespace game {

class CabinControls : public engine::Script {
public:
    using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

    engine::Ref<engine::VehicleController> vehicle;
    // Shown only in the drive gear (its ring, the gas pedal) and only in the reverse gear (its ring, the
    // reverse lamp that stands in for the gas pedal, the reversing beeper): they follow the vehicle.
    ObjectList whileDrive;
    ObjectList whileReverse;
    engine::Ref<engine::AudioSource> horn;
    ObjectList leftLamps;
    ObjectList rightLamps;
    engine::Ref<engine::SceneObject> indicatorSound;  // a sound object, shown while an indicator is on
    engine::Ref<engine::SceneObject> headlights;
    engine::Ref<engine::AudioSource> announcement;
    engine::Ref<engine::AudioSource> click;
    // The mirror views of the inside view and their button, which only the inside view shows.
    engine::Ref<engine::SceneObject> insideView;
    ObjectList mirrors;
    engine::Ref<engine::SceneObject> mirrorButton;

    void onUpdate() override;

    void drive();
    void reverse();
    void hornon();
    void hornoff();
    void indicateleft();
    void indicateright();
    void lights();
    void announce();
    void mirrorviews();
    void respawn();

    static void reflect(engine::TypeBuilder<CabinControls>& t);

private:
    enum class Indicator { Off, Left, Right };
    void indicate(Indicator side);
    void showIndicator();
    void followGear();
    void followView();
    void playClick();

    Indicator indicator_ = Indicator::Off;
    // Where the level put the bus: read on the first frame, after every script's start has placed it.
    bool placed_ = false;
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
