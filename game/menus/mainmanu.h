// The main menu, the hub of the game: the main panel with the sound switch and the links, the exit
// confirmation, the bus showroom where the player looks through the five buses and buys the locked ones,
// the mode panel leading to the three level lists, and the reward panel. It shows the profile's name and
// avatar and the coin balance, pays the welcome bonus once per install, and holds the three choices that
// the play scenes read: the bus, the mode and the main-menu mute.
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/assets.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/ui/ui.h"

namespace game {

class mainmanu : public engine::Script {
public:
    // Process-wide choices, kept across scene loads and reset at launch.
    static int forbus;     // bus 1 to 5 shown in the showroom
    static int formode;    // 1 pick mode, 2 parking mode
    static bool forsound;  // true: sound off until the game is closed

    // Profile display.
    engine::Ref<engine::Image> avatarImg;
    std::vector<engine::Ref<engine::Sprite>> avatarSprites;
    engine::Ref<engine::Text> playerName;

    // Panels.
    engine::Ref<engine::SceneObject> mainmnau_panel;
    engine::Ref<engine::SceneObject> exit_panel;
    engine::Ref<engine::SceneObject> bus_selection_panel;
    engine::Ref<engine::SceneObject> mode_panel;
    engine::Ref<engine::SceneObject> pick_level;
    engine::Ref<engine::SceneObject> parking_level;
    engine::Ref<engine::SceneObject> pickpanel2;
    engine::Ref<engine::SceneObject> RewardPanel;
    engine::Ref<engine::SceneObject> adsloading;

    // Sound switch: `onbtn` shows while sound is off, `offbtn` while it is on.
    engine::Ref<engine::SceneObject> onbtn;
    engine::Ref<engine::SceneObject> offbtn;

    // Showroom arrows.
    engine::Ref<engine::SceneObject> right1, right2, right3, right4;
    engine::Ref<engine::SceneObject> left1, left2, left3, left4;

    // Showroom bus: two models, the body material of `bus` and its four skins, the showroom camera.
    engine::Ref<engine::SceneObject> bus;
    engine::Ref<engine::SceneObject> bus2;
    engine::Ref<engine::Material> mat;
    engine::Ref<engine::Texture> texture1, texture2, texture3, texture4;
    engine::Ref<engine::SceneObject> cam;

    // Showroom details.
    engine::Ref<engine::SceneObject> ptxt1, ptxt2, ptxt3, ptxt4, ptxt5;
    std::vector<engine::Ref<engine::SceneObject>> BusSpecsPanel;  // entry k-1 for bus k
    engine::Ref<engine::SceneObject> buy1, buy2, buy3, buy4;
    engine::Ref<engine::SceneObject> lockimg1, lockimg2;

    // Feedback.
    engine::Ref<engine::SceneObject> sorry_txt;
    engine::Ref<engine::SceneObject> puchased_txt;
    engine::Ref<engine::AudioSource> btnclickl;
    engine::Ref<engine::AudioSource> error_sound;
    engine::Ref<engine::AudioSource> unlock_sound;

    // Coin balance.
    engine::Ref<engine::Text> txt;

    // Reward panel.
    engine::Ref<engine::SceneObject> collect1, collect2, collect3;

    void onStart() override;
    void onUpdate() override;

    // Panel switches.
    void maintoexit();
    void exittomain();
    void maintocar();
    void cartomain();
    void cartomode();
    void modetocar();
    void modetopick();
    void picktomode();
    void modetoparking();
    void parkingtomode();
    void pick2();
    void pick2back();
    void RewardButton();
    void RewardBack();
    void collectA();
    void collectB();
    void collectC();

    // Showroom moves: rght k goes from bus k to bus k+1, lft k from bus k+1 to bus k.
    void rght1();
    void rght2();
    void rght3();
    void rght4();
    void lft1();
    void lft2();
    void lft3();
    void lft4();

    // Buying bus 2, 3, 4 and 5.
    void unlockcar1();
    void unloackcar2();
    void unloackcar3();
    void unloackcar4();

    void soundoff();
    void soundon();
    void quitgame();
    void Rate_Us();
    void PrivacyPolicy();
    void moregames();

    // Whether the bus counts as bought: its key holds exactly its value ("car2" must hold 2).
    bool owns(int busNumber) const;

    static void reflect(engine::TypeBuilder<mainmanu>& t);

private:
    void move(int from, int to);
    void buy(int busNumber);
    void click();
    void applySoundSwitch();
    void showProfile();
    engine::Routine delaymode();
    engine::Routine loadsorry();
    engine::Routine loadpurched();

    engine::Ref<engine::SceneObject>& priceText(int busNumber);
    engine::Ref<engine::SceneObject>& buyButton(int busNumber);
    engine::Ref<engine::Texture>* skin(int busNumber);
    void arrows(int busNumber, bool visible);
    engine::Ref<engine::SceneObject>* specPanel(int busNumber);
};

}  // namespace game
