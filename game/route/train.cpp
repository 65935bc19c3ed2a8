/*
 * Stages a railway crossing for the current pick level. The start hides m_env on levels 4 and 6; a
 * trigger tagged "traincube" later adjusts the scenery by level and starts load_train. That
 * routine runs the whole timed sequence, from the ad cover through the passing train to the green
 * light.
 */
#include "game/route/train.h"

#include "engine/core/engine.h"
#include "game/ads/AdsManager.h"
#include "game/menus/picklevellockimg.h"

namespace game {

void train::onStart() {
    int level = picklevellockimg::PickLevels;
    if (level == 4 || level == 6) m_env->setActive(false);
}

void train::onTriggerEnter(engine::SceneObject& other) {
    if (!other.compareTag("traincube")) return;
    t_sound->setActive(true);
    // Once switched off, this trigger cannot start a second load_train while the first is still
    // waiting.
    other.setActive(false);
    switch (picklevellockimg::PickLevels) {
        case 1:
        case 5:
        case 7:
            m_env->setActive(true);
            break;
        case 8:
            m_env->setActive(false);
            stp_8->setActive(true);
            break;
        default:
            break;
    }
    adloadingpanel->setActive(true);
    startRoutine(load_train());
}

engine::Routine train::load_train() {
    co_await wait(2.0);
    if (auto* ads = AdsManager::instance.get()) ads->showAdmobInterstitial();
    co_await wait(0.1);
    adloadingpanel->setActive(false);
    traain->setActive(true);
    co_await wait(20.0);
    traain->setActive(false);
    b1->setEnabled(true);
    b2->setEnabled(true);
    t_sound->setActive(false);
    green_light->setActive(true);
    red_light->setActive(false);
    // The barrier animators run only during this wait, so its length decides how far the barriers
    // have moved when they stop.
    co_await wait(2.0);
    // Stopped here, the barriers hold their raised pose.
    b1->setEnabled(false);
    b2->setEnabled(false);
}

void train::reflect(engine::TypeBuilder<train>& t) {
    t.field("traain", &train::traain)
        .field("t_sound", &train::t_sound)
        .field("green_light", &train::green_light)
        .field("red_light", &train::red_light)
        .field("m_env", &train::m_env)
        .field("stp_8", &train::stp_8)
        .field("adloadingpanel", &train::adloadingpanel)
        .field("b1", &train::b1)
        .field("b2", &train::b2);
}

}  // namespace game
