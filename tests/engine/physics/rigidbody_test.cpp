// Rigid bodies and the world they live in: gravity, fixed steps, moving bodies from scripts, the
// kinematic switch, colliders changed after they were added, and runs that repeat exactly.
#include "engine/physics/physics_test_support.h"
#include "tests/support/temp_dir.h"

namespace physics_test {
namespace {

class BodyTest : public PhysicsTest {
protected:
    // The base must run first because it creates the engine that ground() puts the road into. The
    // road's top is at y = 0, so a ball of radius 0.5 rests with its centre at y = 0.5.
    void SetUp() override {
        PhysicsTest::SetUp();
        ground();
    }
    engine::SceneObject& ball(glm::vec3 at) {
        auto& o = object("Ball", at);
        o.addComponent<engine::Rigidbody>().mass = 10;
        o.addComponent<engine::SphereCollider>().radius = 0.5f;
        return o;
    }
};

// Under normal gravity half a second of free fall is about 1.2 m, which takes the ball from 5 to
// roughly 3.8, below the first limit.
TEST_F(BodyTest, aDynamicBodyFallsAndComesToRestOnTheGround) {
    auto& b = ball({0, 5, 0});
    seconds(0.5);
    EXPECT_LT(b.transform().position().y, 4.0f);
    seconds(3);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, physicsStepsAtAFixedRateWhateverTheFrameLength) {
    std::uint64_t steps = physics().stepCount();
    for (int i = 0; i < 30; ++i)
        engine().frame(1.0 / 30.0);  // one second in long frames
    // Sixty steps in one second of 1/30 s frames means two steps of 1/60 s per frame.
    EXPECT_EQ(physics().stepCount() - steps, 60u);
    steps = physics().stepCount();
    engine().frame(2.0);  // a long hitch is capped, not caught up in a burst
    EXPECT_EQ(physics().stepCount() - steps, std::uint64_t(engine::PhysicsWorld::kMaxStepsPerFrame));
}

// The second check, a second later, catches the body's old position being written back over the
// one the script set.
TEST_F(BodyTest, settingTheTransformOfADynamicBodyMovesIt) {
    auto& b = ball({0, 0.5f, 0});
    seconds(1);
    b.transform().setPosition({10, 0.5f, -10});  // a script relocating it
    frames(1);
    EXPECT_NEAR(glm::length(b.transform().position() - glm::vec3(10, 0.5f, -10)), 0.0f, 0.05f);
    seconds(1);
    EXPECT_NEAR(glm::length(b.transform().position() - glm::vec3(10, 0.5f, -10)), 0.0f, 0.05f)
        << "stays there";
}

TEST_F(BodyTest, teleportingCanStopTheBody) {
    auto& b = ball({0, 0.5f, 0});
    auto& rb = body(b);
    frames(1);
    rb.setVelocity({0, 0, -10});
    frames(2);
    // The last argument asks for the body to be stopped. The velocity is read before another frame
    // runs, so it must be cleared within the call; otherwise the ball would roll on from z = 20.
    rb.teleport({0, 0.5f, 20}, glm::quat(1, 0, 0, 0), true);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    seconds(1);
    EXPECT_NEAR(b.transform().position().z, 20.0f, 0.05f);
}

TEST_F(BodyTest, aKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    auto& pusher = box("Pusher", {0, 1, 2}, {4, 2, 1}, false);
    pusher.addComponent<engine::Rigidbody>().setKinematic(true);
    auto& b = ball({0, 0.5f, 0});
    seconds(1);
    // 120 moves of 0.05 m carry the pusher from z = 2 to -4 at 3 m/s. Small moves, one per frame,
    // let the contact push the ball along, where a single jump would only relocate the pusher.
    for (int i = 0; i < 120; ++i) {
        pusher.transform().setPosition(pusher.transform().position() + glm::vec3(0, 0, -0.05f));
        frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().z, -4.0f, 1e-4f);
    EXPECT_LT(b.transform().position().z, -4.0f) << "shoved ahead of the pusher";
}

TEST_F(BodyTest, aColliderResizedAfterItWasAddedTakesItsNewSize) {
    auto& platform = object("Platform", {0, 1, -20});
    auto& c = platform.addComponent<engine::BoxCollider>();
    // A frame runs with the default size first, so that the new size has to reach a collider
    // already in the world.
    frames(1);
    c.size = {4, 2, 4};  // top now at y = 2
    auto& b = ball({0, 4, -20});
    seconds(3);
    EXPECT_NEAR(b.transform().position().y, 2.5f, 0.05f);
}

// The child's box is 1 m high and centred on the cart, so the cart rests at y = 0.5 and the box
// top at y = 1. The ball dropped on it later therefore stops at 1.5.
TEST_F(BodyTest, aBodyAddedUnderExistingCollidersTakesThemAlong) {
    auto& cart = object("Cart", {0, 3, 0});
    auto& part = object("Part", {0, 0, 0}, &cart);
    part.addComponent<engine::BoxCollider>().size = {1, 1, 1};
    frames(2);
    EXPECT_NEAR(cart.transform().position().y, 3.0f, 1e-4f) << "scenery until it has a body";
    cart.addComponent<engine::Rigidbody>().mass = 50;
    seconds(3);
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f) << "now falls with its child's box under it";
    // Taking the body away leaves the box as scenery where it lies.
    cart.getComponent<engine::Rigidbody>()->setEnabled(false);
    auto& b = ball({0, 5, 0});
    seconds(3);
    EXPECT_NEAR(b.transform().position().y, 1.5f, 0.05f);
}

// Both runs share one engine, so each must leave the world as it found it: the bus is destroyed,
// the input cleared and a frame run before the next starts. Positions are compared exactly, so the
// slightest drift in the simulation fails.
TEST_F(BodyTest, theSameDriveGivesTheSameResultEveryRun) {
    auto run = [this] {
        auto& b = bus({0, 0, -50});
        auto& vc = controller(b);
        vc.engineRunning = true;
        drive() = {1, 0, 0.3f};
        seconds(6);
        drive() = {0, 1, -0.2f};
        seconds(3);
        glm::vec3 p = b.transform().position();
        world().destroy(b);
        drive() = {};
        frames(1);
        return p;
    };
    glm::vec3 first = run();
    glm::vec3 second = run();
    EXPECT_EQ(first, second);
    // Two runs that never moved would also be equal, so this makes sure the bus left its start at
    // z = -50.
    EXPECT_LT(first.z, -60.0f);
}

TEST(PhysicsScene, theTestSceneLoadsAndRunsTheSameTwice) {
    // There is no fixture here to register the script type, so the test does it before any scene
    // is loaded.
    registerTypes();
    auto drive = [] {
        // Declared before the engine, so it is destroyed after it and the folder outlives its
        // user. Each run gets a new engine and folder, so nothing carries over.
        test::TempDir data("physics-scene");
        engine::EngineConfig config;
        config.contentDir = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "physics_content";
        config.dataDir = data.path();
        config.buildList = {"drive_test"};
        config.echoLog = false;
        auto e = std::make_unique<engine::Engine>(config);
        e->launch();
        e->input().drive().throttle = 1;
        for (int i = 0; i < 60 * 14; ++i)
            e->frame(1.0 / 60.0);
        return e->world().find("Bus")->transform().position();
    };
    glm::vec3 a = drive(), b = drive();
    EXPECT_EQ(a, b);
    EXPECT_LT(a.z, -80.0f);
}

}  // namespace
}  // namespace physics_test
