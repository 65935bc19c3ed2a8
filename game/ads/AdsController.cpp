/*
 * Registers nothing with reflection, so the type exposes no fields or actions.
 */
#include "game/ads/AdsController.h"

namespace game {

void AdsController::reflect(engine::TypeBuilder<AdsController>&) {}

}  // namespace game
