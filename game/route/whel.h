// A wheel that rumbles over rocks: touching an object tagged "rock" plays its sound.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class whel : public engine::Script {
public:
    engine::Ref<engine::AudioSource> v_sound;

    void onTriggerEnter(engine::SceneObject& other) override;

    static void reflect(engine::TypeBuilder<whel>& t);
};

}  // namespace game
