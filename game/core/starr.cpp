/*
 * onStart launches a routine that waits, then deactivates the referenced object once.
 */
#include "game/core/starr.h"

namespace game {

void starr::onStart() {
    startRoutine(loadstart());
}

engine::Routine starr::loadstart() {
    co_await wait(2.0);
    start_pic->setActive(false);
}

void starr::reflect(engine::TypeBuilder<starr>& t) {
    t.field("start_pic", &starr::start_pic);
}

}  // namespace game
