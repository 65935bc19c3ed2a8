// The game's key table (content/keys.json) against the game's scenes: it passes the window's check at
// start, and in each driving scene every control the scene has reaches one of the scene's buttons.
#include "engine/ui/key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/game_test.h"

namespace game {
namespace {

class GameKeyTableTest : public test::GameTest {
protected:
    void SetUp() override {
        startGame("key-table");
        eng().launch();
        table_ = engine::KeyTable::readFrom(eng().config().contentDir);
    }
    // The controls of the table none of whose actions a button of `scene` is bound to.
    std::vector<std::string> unreachedIn(const std::string& scene) {
        engine::BoundActions bound = engine::buttonActionsOf(eng(), {scene});
        std::vector<std::string> out;
        for (const engine::KeyControl& c : table_.controls()) {
            const std::set<std::string>& actions = c.held ? bound.pressed : bound.clicked;
            if (std::none_of(c.actions.begin(), c.actions.end(),
                             [&](auto& a) { return actions.count(a) > 0; }))
                out.push_back(c.name);
        }
        return out;
    }
    engine::KeyTable table_;
};

TEST_F(GameKeyTableTest, TheTablePassesTheCheckAtStart) {
    ASSERT_FALSE(table_.empty());
    EXPECT_NO_THROW(table_.checkAgainst(engine::buttonActionsOf(eng(), eng().buildList())));
}

TEST_F(GameKeyTableTest, EveryControlOfADrivingSceneHasItsKey) {
    // The route scene's cabin has a button for every control of the table; the second scene's has all but
    // the seat belt (its bus has none, as the README says).
    EXPECT_EQ(unreachedIn("gameplay"), std::vector<std::string>{});
    EXPECT_EQ(unreachedIn("gameplay 8"), std::vector<std::string>{"seat belt"});
    for (const char* name : {"engine", "door", "camera", "pause", "map", "seat belt"})
        EXPECT_NE(table_.control(name), nullptr) << name;
}

}  // namespace
}  // namespace game
