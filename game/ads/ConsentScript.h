#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

// Asks the advertising SDK for the user's consent when its scene starts: updates the consent
// information (the user is not marked as under the age of consent) and shows the form if one is needed.
class ConsentScript : public engine::Script {
public:
    void onStart() override;

    static void reflect(engine::TypeBuilder<ConsentScript>& t);
};

}  // namespace game
