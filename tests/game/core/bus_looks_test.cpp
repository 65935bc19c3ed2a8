// Buses 1 to 5 look the same in the showroom, the route scene and the second scene: the same model
// shows, and it wears the same skin (colour, pattern and pattern colour of the palette in
// content/buses.json), read from each scene as shipped after its script has dressed the bus.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/render/render.h"
#include "game/core/bus_table.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/route/gameplay.h"
#include "game/second/GamePlay2.h"
#include "tests/support/game_test.h"

namespace game {
namespace {

// What a player sees of a bus: which model, and the look of the texture on that model's body.
struct Look {
    BusModel model = BusModel::one;
    glm::vec4 color{0.0f};
    std::string pattern;
    glm::vec4 patternColor{0.0f};
};

glm::vec4 vec4(const nlohmann::json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>(), v.at(3).get<float>()};
}

Look paletteLook(const nlohmann::json& entry, BusModel model) {
    return {model, vec4(entry.at("color")), entry.at("pattern").get<std::string>(),
            vec4(entry.at("patternColor"))};
}

std::string describe(const Look& l) {
    auto v = [](const glm::vec4& c) {
        return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + "]";
    };
    return std::string("model ") + (l.model == BusModel::one ? "one" : "two") + ", " + v(l.color) + " " +
           l.pattern + " " + v(l.patternColor);
}

bool same(const Look& a, const Look& b) {
    auto near = [](const glm::vec4& x, const glm::vec4& y) {
        for (int i = 0; i < 4; ++i)
            if (std::abs(x[i] - y[i]) > 1e-5f) return false;
        return true;
    };
    return a.model == b.model && near(a.color, b.color) && a.pattern == b.pattern &&
           near(a.patternColor, b.patternColor);
}

class BusLooksTest : public test::GameTest {
protected:
    void SetUp() override {
        startGame("bus-looks");
        engine::loadAssets(eng(), eng().config().contentDir / "assets");
        std::ifstream in(eng().config().contentDir / "buses.json");
        palette_ = nlohmann::json::parse(in);
    }

    // The look the palette gives bus `number` through the bus table.
    Look expected(int number) const {
        const Bus& bus = *busNumbered(number);
        if (bus.model == BusModel::two) return paletteLook(palette_.at("modelTwoLivery"), BusModel::two);
        for (const auto& skin : palette_.at("skins"))
            if (skin.at("skin").get<int>() == bus.skin) return paletteLook(skin, BusModel::one);
        throw std::runtime_error("the palette has no skin " + std::to_string(bus.skin));
    }

    // The one model of `model1`/`model2` that shows, and the texture its body wears.
    Look seen(const engine::Ref<engine::SceneObject>& model1,
              const engine::Ref<engine::SceneObject>& model2) {
        EXPECT_NE(model1->activeSelf(), model2->activeSelf()) << "exactly one bus model shows";
        Look look;
        look.model = model1->activeSelf() ? BusModel::one : BusModel::two;
        engine::SceneObject& shown = look.model == BusModel::one ? *model1 : *model2;
        const engine::MeshRenderer* body = texturedBody(shown);
        if (!body) {
            ADD_FAILURE() << shown.path() << " has no textured body";
            return look;
        }
        const engine::Texture& skin = *body->material->texture;
        look.color = skin.color;
        look.pattern = skin.pattern;
        look.patternColor = skin.patternColor;
        return look;
    }

    // The model's body: the first part (the model's object or one below it) whose material has a texture.
    static const engine::MeshRenderer* texturedBody(const engine::SceneObject& part) {
        auto* mesh = part.getComponent<engine::MeshRenderer>();
        if (mesh && mesh->material && mesh->material->texture) return mesh;
        for (const auto& child : part.children())
            if (const engine::MeshRenderer* found = texturedBody(*child)) return found;
        return nullptr;
    }

    template <class T>
    T& script() {
        auto all = eng().world().findComponents<T>(true);
        if (all.empty()) throw std::runtime_error("the scene has no such script");
        return *all.front();
    }

    // The showroom starts on bus 1 and the right arrow moves one bus on.
    Look inShowroom(int number) {
        eng().loadSceneNow("mainmanu");
        frames(1);
        auto& menu = script<mainmanu>();
        using Move = void (mainmanu::*)();
        const std::array<Move, 4> right = {&mainmanu::rght1, &mainmanu::rght2, &mainmanu::rght3,
                                           &mainmanu::rght4};
        for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(number); ++k)
            (menu.*right[k])();
        EXPECT_EQ(mainmanu::forbus, number);
        return seen(menu.bus, menu.bus2);
    }

    Look inRouteScene(int number) {
        mainmanu::forbus = number;
        eng().loadSceneNow("gameplay");
        frames(1);
        auto& route = script<gameplay>();
        return seen(route.bus, route.bus2);
    }

    Look inSecondScene(int number) {
        mainmanu::forbus = number;
        LevelSelection::Levelno = 0;
        eng().loadSceneNow("gameplay 8");
        frames(1);
        auto& second = script<GamePlay2>();
        return seen(second.bus, second.bus2);
    }

    nlohmann::json palette_;
};

TEST_F(BusLooksTest, EachBusShowsTheSameModelAndSkinInTheShowroomAndBothDrivingScenes) {
    ASSERT_EQ(buses().size(), 5u);
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE("bus " + std::to_string(number));
        Look want = expected(number);
        Look showroom = inShowroom(number);
        Look route = inRouteScene(number);
        Look second = inSecondScene(number);
        EXPECT_TRUE(same(showroom, want))
            << "showroom: " << describe(showroom) << ", palette: " << describe(want);
        EXPECT_TRUE(same(route, want))
            << "route scene: " << describe(route) << ", palette: " << describe(want);
        EXPECT_TRUE(same(second, want))
            << "second scene: " << describe(second) << ", palette: " << describe(want);
    }
}

TEST_F(BusLooksTest, TheTableGivesModelTwoToBusThreeOnlyAndEachSkinOfModelOneOnce) {
    int skinsWorn[5] = {};
    for (const Bus& bus : buses()) {
        EXPECT_EQ(bus.model == BusModel::two, bus.number == 3) << "bus " << bus.number;
        if (bus.model == BusModel::one) ++skinsWorn[bus.skin];
    }
    for (int skin = 1; skin <= 4; ++skin)
        EXPECT_EQ(skinsWorn[skin], 1) << "skin " << skin;
    // Bus 4 wears the third skin and bus 5 the fourth: bus 3 takes none.
    EXPECT_EQ(busNumbered(4)->skin, 3);
    EXPECT_EQ(busNumbered(5)->skin, 4);
    EXPECT_EQ(busNumbered(0), nullptr);
    EXPECT_EQ(busNumbered(6), nullptr);
}

}  // namespace
}  // namespace game
