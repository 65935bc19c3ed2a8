#include "game/menus/Player_Profile.h"

#include "engine/core/engine.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/AdsManager.h"
#include "game/core/prefs_keys.h"

namespace game {

namespace {

// Marks entry `chosen` of a list of buttons whose first child is the selection mark. A number without a
// button is a scene mistake: it is reported and nothing changes.
bool markOnly(engine::Engine& engine, std::vector<engine::Ref<engine::SceneObject>>& buttons, int chosen,
              const char* list) {
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= buttons.size()) {
        engine.log().error(std::string("Player_Profile: no ") + list + " entry " + std::to_string(chosen) +
                           " (" + std::to_string(buttons.size()) + " entries)");
        return false;
    }
    for (auto& b : buttons)
        if (auto* mark = b->child(0)) mark->setActive(false);
    if (auto* mark = buttons[static_cast<std::size_t>(chosen)]->child(0)) mark->setActive(true);
    return true;
}

}  // namespace

void Player_Profile::onStart() {
    engine().time().setTimeScale(1);
}

// The flag is only shown on this screen; it is not stored.
void Player_Profile::selectFlag(int flagNo) {
    markOnly(engine(), flags, flagNo, "flags");
}

// Picking only marks the button; the number reaches the store through saveAvatar.
void Player_Profile::selectAvatar(int avtarSelection) {
    if (markOnly(engine(), AvtarSelection, avtarSelection, "AvtarSelection")) avatarNum = avtarSelection;
}

void Player_Profile::saveAvatar() {
    keys::avatar.write(engine().prefs(), avatarNum);
    if (avatarNum >= 0 && static_cast<std::size_t>(avatarNum) < avatorSprites.size())
        avatorImage->sprite = avatorSprites[static_cast<std::size_t>(avatarNum)];
    else
        engine().log().error("Player_Profile: avatorSprites has no picture for avatar " +
                             std::to_string(avatarNum));
}

// Stored exactly as typed: no trimming and no check, an empty text stays empty.
void Player_Profile::saveName(const std::string& nameField) {
    keys::playerName.write(engine().prefs(), nameField);
}

// Going on saves nothing by itself: the menu shows whatever was saved.
void Player_Profile::Next() {
    if (auto* ads = AdsManager::instance.get()) ads->showAdmobAdpativeBannerTop();
    startRoutine(load());
}

void Player_Profile::showinginterstitialad() {
    startRoutine(addelay());
}

engine::Routine Player_Profile::load() {
    loadingPanel->setActive(true);
    co_await wait(2.0);
    engine().loadScene("mainmanu");
}

engine::Routine Player_Profile::addelay() {
    adsloadingpanel->setActive(true);
    co_await wait(2.0);
    if (auto* ads = AdmobAdManager::instance.get()) ads->ShowAdmobInterstitialAdExtra();
    adsloadingpanel->setActive(false);
}

void Player_Profile::reflect(engine::TypeBuilder<Player_Profile>& t) {
    t.field("flags", &Player_Profile::flags)
        .field("AvtarSelection", &Player_Profile::AvtarSelection)
        .field("avatarNum", &Player_Profile::avatarNum)
        .field("loadingPanel", &Player_Profile::loadingPanel)
        .field("adsloadingpanel", &Player_Profile::adsloadingpanel)
        .field("avatorImage", &Player_Profile::avatorImage)
        .field("avatorSprites", &Player_Profile::avatorSprites)
        .action("selectFlag", &Player_Profile::selectFlag)
        .action("selectAvatar", &Player_Profile::selectAvatar)
        .action("saveAvatar", &Player_Profile::saveAvatar)
        .action("saveName", &Player_Profile::saveName)
        .action("Next", &Player_Profile::Next)
        .action("showinginterstitialad", &Player_Profile::showinginterstitialad);
}

}  // namespace game
