#include "game/ads/GamesAdBtnz.h"

#include "engine/core/scene_object.h"

namespace game {

void GamesAdBtnz::onStart() {
    startRoutine(rotation());
}

// Each promotion object stays 1.5 s of game time; the strip stands still while the game is stopped.
engine::Routine GamesAdBtnz::rotation() {
    for (;;) {
        co_await wait(1.5);
        AD1->setActive(false);
        AD2->setActive(true);
        co_await wait(1.5);
        AD2->setActive(false);
        AD3->setActive(true);
        co_await wait(1.5);
        AD3->setActive(false);
        AD4->setActive(true);
        co_await wait(1.5);
        AD4->setActive(false);
        AD5->setActive(true);
        co_await wait(1.5);
        AD5->setActive(false);
        AD1->setActive(true);
    }
}

void GamesAdBtnz::reflect(engine::TypeBuilder<GamesAdBtnz>& t) {
    t.field("AD1", &GamesAdBtnz::AD1)
        .field("AD2", &GamesAdBtnz::AD2)
        .field("AD3", &GamesAdBtnz::AD3)
        .field("AD4", &GamesAdBtnz::AD4)
        .field("AD5", &GamesAdBtnz::AD5);
}

}  // namespace game
