#include "game/ads/ConsentScript.h"

namespace game {

void ConsentScript::onStart() {}

void ConsentScript::reflect(engine::TypeBuilder<ConsentScript>&) {}

}  // namespace game
