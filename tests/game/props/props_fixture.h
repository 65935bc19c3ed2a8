// A headless engine with the game's types registered, in a data folder of its own, for the props tests.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "tests/support/game_test.h"

namespace game::testing {

class PropsTest : public test::GameTest {
protected:
    void SetUp() override { startGame("props"); }

    engine::SceneObject& make(const std::string& name) { return eng().world().createObject(name); }
};

}  // namespace game::testing
