#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

// The cross-promotion strip: five promotion objects shown in turn, 1.5 s of game time each.
class GamesAdBtnz : public engine::Script {
public:
    engine::Ref<engine::SceneObject> AD1;
    engine::Ref<engine::SceneObject> AD2;
    engine::Ref<engine::SceneObject> AD3;
    engine::Ref<engine::SceneObject> AD4;
    engine::Ref<engine::SceneObject> AD5;

    void onStart() override;
    void onUpdate() override {}

    static void reflect(engine::TypeBuilder<GamesAdBtnz>& t);

private:
    engine::Routine rotation();
};

}  // namespace game
