// The route scene as shipped: it loads without a single content error and holds what its scripts and
// its players rely on.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui.h"
#include "game/route/gameplay.h"
#include "game/route/toool.h"
#include "tests/support/game_test.h"

namespace game {
namespace {

// Loads the real route scene and inspects it without running a frame, so the tests judge the data
// as saved and not what set-up makes of it. SetUp finds the bus, which carries the scripts
// gameplay and toool; their references lead to the levels, panels, start points and barriers,
// while other objects are reached by path or by walking the tree. Several tests follow those
// references without a null check, so when one of them breaks, look first at the test that names
// unassigned references.
class GameplaySceneTest : public test::GameTest {
protected:
    void SetUp() override {
        startGame("route-scene");
        engine::loadAssets(eng(), eng().config().contentDir / "assets");
        // Loaded as it stands in the file: no set-up has run yet (statics at zero, no level chosen).
        try {
            // A content error becomes a test failure with the loader's own message, and FAIL
            // leaves SetUp before the bus is looked up.
            eng().loadSceneNow("gameplay");
        } catch (const engine::ContentError& e) {
            FAIL() << e.what();
        }
        bus = eng().world().find("Bus");
        // After a fatal failure in SetUp gtest skips the test body, so the tests can use bus
        // without checking it.
        ASSERT_NE(bus, nullptr);
    }

    // Throws for an unknown path, which gtest reports as a failure of that test, so callers need
    // no null check.
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* o = eng().world().find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }

    // Visits the root first and then each subtree in depth. It does not look at the active state,
    // so the contents of hidden levels are visited too.
    void forEachBelow(engine::SceneObject& root, const std::function<void(engine::SceneObject&)>& fn) {
        fn(root);
        for (auto& c : root.children())
            forEachBelow(*c, fn);
    }

    int countTagged(engine::SceneObject& root, const std::string& tag) {
        int n = 0;
        // The comparison yields 0 or 1, so adding it counts the matches; the root itself counts if
        // it carries the tag.
        forEachBelow(root, [&](engine::SceneObject& o) { n += o.tag() == tag; });
        return n;
    }

    engine::SceneObject* bus = nullptr;
};

TEST_F(GameplaySceneTest, EveryReferenceOfTheRouteScriptsIsAssigned) {
    // `f` and `ff` are found when the scene starts; everything else is the scene's to give.
    const std::set<std::string> foundAtStart = {"f", "ff"};
    int checked = 0;
    for (auto& component : bus->components()) {
        const engine::TypeInfo* info = engine::types().typeOf(*component);
        ASSERT_NE(info, nullptr);
        // Engine components are passed over; only the scripts' own fields have to be filled.
        if (!info->isScript) continue;
        for (const auto& field : info->fields) {
            using K = engine::FieldType::Kind;
            if (foundAtStart.count(field.name)) continue;
            engine::Value v = field.get(info->instance(component.get()));
            // Only references can be left unassigned, so numbers, texts and other kinds are not
            // looked at.
            if (field.type.kind == K::ObjectRef || field.type.kind == K::ComponentRef ||
                field.type.kind == K::AssetRef) {
                EXPECT_NE(v.target(), nullptr) << info->name << "." << field.name << " is not assigned";
                ++checked;
            }
        }
    }
    // Guards against an empty pass: if the type information listed no fields, the loops above
    // would find nothing wrong.
    EXPECT_GT(checked, 150);
}

TEST_F(GameplaySceneTest, StartListsHoldAPointForEveryLevelNumber) {
    auto* g = bus->getComponent<gameplay>();
    // Lists are indexed by the level number itself, so ten levels need eleven entries and entry 0
    // is not checked. The assertion stops the test before a shorter list is read past its end.
    ASSERT_EQ(g->PickPositions.size(), 11u);
    ASSERT_EQ(g->ParkingPositions.size(), 11u);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_TRUE(g->PickPositions[n]) << "pick level " << n;
        EXPECT_TRUE(g->ParkingPositions[n]) << "parking level " << n;
    }
    // Comparing each entry with the later ones covers each pair once, 9 + 8 + ... + 1 = 45 pairs a
    // list.
    for (auto* list : {&g->PickPositions, &g->ParkingPositions})
        for (std::size_t i = 1; i < list->size(); ++i)
            for (std::size_t j = i + 1; j < list->size(); ++j)
                EXPECT_NE((*list)[i].get(), (*list)[j].get()) << "two levels share a start point";
}

TEST_F(GameplaySceneTest, LevelsHoldTheirStopsTollsCrossingsAndDestinations) {
    auto* g = bus->getComponent<gameplay>();
    const engine::Ref<engine::SceneObject>* pick[] = {
        &g->pk_level1, &g->pk_level2, &g->pk_level3, &g->pk_level4, &g->pk_level5,
        &g->pk_level6, &g->pk_level7, &g->pk_level8, &g->pk_level9, &g->pk_level10};
    // Pick levels with a train crossing. The others must have none, so adding or removing a
    // crossing in the scene means changing this set.
    const std::set<int> crossings = {1, 4, 5, 6, 7, 8};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("pick level " + std::to_string(n));
        // The array starts at 0 and levels at 1. The first star gives the reference, the second
        // the object it points to.
        engine::SceneObject& level = **pick[n - 1];
        // Levels are saved hidden because set-up shows the chosen one; one saved as shown would
        // appear beside it.
        EXPECT_FALSE(level.activeSelf());
        EXPECT_GE(countTagged(level, "start_parking"), 1);
        EXPECT_EQ(countTagged(level, "arrive"), 1);
        // Level 10 has no toll, which matches the barrier test below that ends at level 9.
        EXPECT_EQ(countTagged(level, "toolcube"), n <= 9 ? 1 : 0);
        EXPECT_EQ(countTagged(level, "traincube"), crossings.count(n) ? 1 : 0);
        EXPECT_GE(countTagged(level, "turnleft") + countTagged(level, "turnright"), 1);
        EXPECT_GE(countTagged(level, "arrow"), 1);
        // A bay starts the parking ending and so has no place in a pick level.
        EXPECT_EQ(countTagged(level, "parkingpark"), 0);
    }
    const engine::Ref<engine::SceneObject>* parking[] = {
        &g->pr_level1, &g->pr_level2, &g->pr_level3, &g->pr_level4, &g->pr_level5,
        &g->pr_level6, &g->pr_level7, &g->pr_level8, &g->pr_level9, &g->pr_level10};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("parking level " + std::to_string(n));
        engine::SceneObject& level = **parking[n - 1];
        EXPECT_FALSE(level.activeSelf());
        // Exactly one bay, since reaching it completes the level; obstacles and pleading zones
        // only have a lower limit.
        EXPECT_EQ(countTagged(level, "parkingpark"), 1);
        EXPECT_GE(countTagged(level, "parkingfail"), 10);
        EXPECT_GE(countTagged(level, "plz"), 1);
        EXPECT_EQ(countTagged(level, "start_parking"), 0);
    }
}

TEST_F(GameplaySceneTest, EachTollBarrierStandsInTheLevelThatOpensIt) {
    auto* t = bus->getComponent<toool>();
    const engine::Ref<engine::Animator>* barriers[] = {&t->tool_ani1, &t->tool_ani2, &t->tool_ani3,
                                                       &t->tool_ani4, &t->tool_ani5, &t->tool_ani6,
                                                       &t->tool_ani7, &t->tool_ani8, &t->tool_ani9};
    for (int level = 1; level <= 9; ++level) {
        // Barrier numbers need not follow level numbers, so the script's own mapping is asked, and
        // the result is checked before it serves as an index.
        int barrier = toool::barrierFor(level);
        ASSERT_GE(barrier, 1);
        engine::Animator& a = **barriers[barrier - 1];
        EXPECT_FALSE(a.isEnabled()) << "barrier " << barrier << " is open before its toll is paid";
        std::string path = a.object().path();
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix. The closing slash keeps level 1 from accepting a path under pk_level10.
        EXPECT_EQ(path.rfind("Levels/pk_level" + std::to_string(level) + "/", 0), 0u)
            << "tool_ani" << barrier << " is " << path << ", not in pick level " << level;
    }
}

TEST_F(GameplaySceneTest, PanelsAndCoversStartHiddenAndTheMarkersRideOnTheCompletionPanels) {
    auto* g = bus->getComponent<gameplay>();
    for (auto* panel : {&g->pausepanel, &g->pk_cmpltpanel, &g->pr_cmpltpanel, &g->pr_failpanel,
                        &g->AdvertisingPanel, &g->NextButtonLoading}) {
        EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->path();
    }
    EXPECT_FALSE(bus->getComponent<toool>()->tool_panel->activeSelf());
    // A marker on a shown object would unlock the next level the moment the scene loads.
    const engine::TypeInfo* pick = engine::types().find("pickcomplete");
    const engine::TypeInfo* park = engine::types().find("parkingcomplete");
    int pickMarkers = 0, parkMarkers = 0;
    // The whole world is searched and not just the panels, because a stray marker could sit on any
    // object.
    eng().world().forEachObject([&](engine::SceneObject& o) {
        for (auto& c : o.components()) {
            if (pick->isInstance(c.get())) {
                ++pickMarkers;
                EXPECT_EQ(&o, g->pk_cmpltpanel.get());
            }
            if (park->isInstance(c.get())) {
                ++parkMarkers;
                EXPECT_EQ(&o, g->pr_cmpltpanel.get());
            }
        }
    });
    // The loop only judges markers it finds, so the counts catch a scene that has none, or two on
    // the same panel.
    EXPECT_EQ(pickMarkers, 1);
    EXPECT_EQ(parkMarkers, 1);
}

TEST_F(GameplaySceneTest, EveryButtonThePlayerCanSeeDoesSomething) {
    // Held controls (pedals, steering) work through their own components; covers only swallow presses.
    int buttons = 0;
    for (const char* canvas : {"DriveCanvas", "PanelsCanvas"}) {
        forEachBelow(at(canvas), [&](engine::SceneObject& o) {
            auto* b = o.getComponent<engine::Button>();
            if (!b) return;
            // Pedals and the wheel also carry a Button, but its lists may be empty, so they are
            // neither checked nor counted.
            bool held = o.getComponent<engine::HoldButton>() || o.getComponent<engine::SteeringWheel>();
            if (held) return;
            ++buttons;
            // One binding is enough, on click or on press; only a button with both lists empty
            // fails.
            EXPECT_FALSE(b->onClick.empty() && b->onPress.empty()) << o.path() << " is bound to nothing";
        });
    }
    // Keeps the test from passing on canvases that have lost their buttons.
    EXPECT_GE(buttons, 30);
}

TEST_F(GameplaySceneTest, TheBusHasOneSolidColliderSoEachZoneReachesItsScriptsOnce) {
    int colliders = 0;
    forEachBelow(*bus, [&](engine::SceneObject& o) {
        // The cast matches colliders of any shape, on the bus itself or on any part below it. With
        // a second one, a single zone could reach the scripts twice.
        for (auto& c : o.components())
            if (dynamic_cast<engine::Collider*>(c.get())) ++colliders;
    });
    EXPECT_EQ(colliders, 1);
}

}  // namespace
}  // namespace game
