// The profile screen, shown on the first launch: the player types a name, picks an avatar and a flag,
// saves them and goes on to the main menu, which shows the saved name and avatar.
#pragma once

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/ui/ui.h"

namespace game {

class Player_Profile : public engine::Script {
public:
    std::vector<engine::Ref<engine::SceneObject>> flags;           // first child: selection mark
    std::vector<engine::Ref<engine::SceneObject>> AvtarSelection;  // first child: selection mark
    int avatarNum = 0;  // the avatar last picked here; saved only by saveAvatar
    engine::Ref<engine::SceneObject> loadingPanel;
    engine::Ref<engine::SceneObject> adsloadingpanel;
    engine::Ref<engine::Image> avatorImage;
    std::vector<engine::Ref<engine::Sprite>> avatorSprites;

    void onStart() override;

    void selectFlag(int flagNo);
    void selectAvatar(int avtarSelection);
    void saveAvatar();
    // Bound to the name field's end of editing, which passes the field's text.
    void saveName(const std::string& nameField);
    void Next();
    void showinginterstitialad();

    static void reflect(engine::TypeBuilder<Player_Profile>& t);

private:
    engine::Routine load();
    engine::Routine addelay();
};

}  // namespace game
