// Hides a start picture two seconds (game time) after its scene opens.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class starr : public engine::Script {
public:
    engine::Ref<engine::SceneObject> start_pic;

    void onStart() override;

    static void reflect(engine::TypeBuilder<starr>& t);

private:
    engine::Routine loadstart();
};

}  // namespace game
