#if BUSLINE_HAS_WINDOW
#include <gtest/gtest.h>

#include "engine/ads/ad_network.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "engine/window/models.h"
#include "engine/window/occlusion.h"
#include "engine/window/picture_checks.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

using engine::window::Pixels;

bool isSky(glm::vec4 c) {
    return c.b > c.r + 0.15f && c.b > 0.6f;
}
bool isAsphalt(glm::vec4 c) {
    return std::abs(c.r - c.g) < 0.04f && std::abs(c.b - c.g) < 0.06f && luminance(c) > 0.08f &&
           luminance(c) < 0.5f;
}
bool isGreen(glm::vec4 c) {
    return c.g > c.r + 0.1f && c.g > c.b + 0.1f;
}

class RenderTest : public WindowTest {
protected:
    View view() {
        auto v = mainView(engine().world(), glm::vec2(session().drawableSize()));
        if (!v) throw std::runtime_error("no camera");
        return *v;
    }
    glm::vec2 at(glm::vec3 world) {
        auto p = project(view(), world);
        if (!p) throw std::runtime_error("off screen");
        return *p;
    }
    glm::vec4 pixel(const Pixels& p, glm::vec3 world) { return colourAt(p, at(world)); }
    engine::SceneObject& object(const std::string& path) { return *engine().world().find(path); }
    engine::Camera& mainCamera() { return *object("MainCamera").getComponent<engine::Camera>(); }
    // `n` frames whose pictures are finished: a busy machine's rasteriser may still be drawing the last
    // picture when the next one starts, and then what it hid is drawn (it is not waited for).
    void pictures(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            session().finishDrawing();
        }
    }
    // The average colour of a window rect.
    glm::vec4 average(const Pixels& p, glm::vec2 a, glm::vec2 b) {
        glm::vec4 sum(0);
        int n = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x, ++n)
                sum += colourAt(p, x, y);
        return n ? sum / static_cast<float>(n) : sum;
    }
};

TEST_F(RenderTest, TheStartSceneShowsSkyRoadGrassAndItsUiWhereTheLayoutPutsThem) {
    frame();
    Pixels p = shot("fixture_start");
    EXPECT_TRUE(isSky(colourAt(p, 640, 150))) << describe(colourAt(p, 640, 150));
    glm::vec4 road = pixel(p, {2.5f, 0, 2});
    EXPECT_TRUE(isAsphalt(road)) << describe(road);
    glm::vec4 grass = pixel(p, {-8, 0, -2});
    EXPECT_TRUE(isGreen(grass)) << describe(grass);

    auto samples = visibleUiColours(engine(), session().layout(), session().canvas());
    EXPECT_GE(samples.size(), 3u);
    for (const auto& s : samples)
        EXPECT_TRUE(sameColour(colourAt(p, s.pixel), s.expected)) << s.path;
    // The button that is not interactable is dimmed: its blue is half mixed with what lies behind it.
    glm::vec4 locked = colourAt(p, pixelOf("Canvas/Locked", {0.15f, 0.15f}));
    EXPECT_LT(locked.b, 0.85f * 0.78f - 0.05f) << describe(locked);
    // Texts are drawn: the white title on the red panel.
    int white = 0;
    glm::vec2 a = pixelOf("Canvas/TopLeftPanel", {0, 1}), b = pixelOf("Canvas/TopLeftPanel", {1, 0});
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
            white += luminance(colourAt(p, x, y)) > 0.9f;
    EXPECT_GT(white, 300);
}

TEST_F(RenderTest, ACameraSwitchShowsInTheVeryNextFrame) {
    frame();
    EXPECT_TRUE(isAsphalt(colourAt(shot("switch_before"), 640, 700)));
    // A higher camera looking at the sky takes over the screen.
    engine::SceneObject& up = engine().world().createObject("SkyCamera");
    up.transform().setPosition({0, 3, 10});
    up.transform().setEulerAngles({60, 0, 0});
    up.addComponent<engine::Camera>().depth = 5;
    frame();
    EXPECT_TRUE(isSky(colourAt(shot("switch_after"), 640, 700)));
    up.setActive(false);
    frame();
    EXPECT_TRUE(isAsphalt(colourAt(shot("switch_back"), 640, 700)));
}

TEST_F(RenderTest, FarClipAndFieldOfViewAreTheCamerasOwn) {
    frame();
    glm::vec3 marker = object("FarMarker").transform().position();
    glm::vec4 near = colourAt(shot("far_300"), at(marker));
    EXPECT_GT(near.r, near.g + 0.15f) << "the magenta marker at 260 m: " << describe(near);
    mainCamera().farClip = 100;
    frame();
    glm::vec4 clipped = colourAt(shot("far_100"), at(marker));
    EXPECT_TRUE(isSky(clipped)) << "beyond the far clip there is only sky: " << describe(clipped);

    // A narrower view makes the ball bigger: a point just outside it at 60 degrees lies inside at 30.
    mainCamera().farClip = 300;
    object("MirrorCamera").setActive(false);
    glm::vec3 ball = object("Buildings/Ball").transform().position();
    glm::vec2 centre = at(ball), edge = at(ball + glm::vec3(2.2f, 0, 0));
    glm::vec2 probe60 = centre + (edge - centre);
    frame();
    EXPECT_FALSE(colourAt(shot("fov_60"), probe60).b > 0.45f && colourAt(shot("fov_60"), probe60).g < 0.2f);
    mainCamera().fov = 30;
    frame();
    glm::vec2 probe30 = at(ball) + (edge - centre);
    glm::vec4 zoomed = colourAt(shot("fov_30"), probe30);
    EXPECT_TRUE(zoomed.r > zoomed.g + 0.2f && zoomed.b > zoomed.g + 0.2f) << describe(zoomed);
}

TEST_F(RenderTest, BusSkinsLookDifferentAndASharedMaterialChangesEverywhere) {
    frame();
    glm::vec3 bus = object("Bus").transform().position();
    glm::vec2 a = at(bus + glm::vec3(-1.0f, -1.2f, 5.6f)), b = at(bus + glm::vec3(1.0f, 1.2f, 5.6f));
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    glm::vec4 yellow = average(shot("skin_yellow"), lo, hi);
    auto* material = engine().assets().find<engine::Material>("bus_body");
    material->texture = engine::Ref<engine::Texture>(engine().assets().find<engine::Texture>("skin_red"));
    frame();
    glm::vec4 red = average(shot("skin_red"), lo, hi);
    // Yellow with black stripes, then red with white ones.
    EXPECT_GT(yellow.g - yellow.b, 0.15f) << describe(yellow);
    EXPECT_GT(red.r - red.g, 0.15f) << describe(red);
    EXPECT_LT(std::abs(red.g - red.b), 0.06f) << describe(red);
}

TEST_F(RenderTest, ANightSkyWithTheSunOffLeavesTheHeadlightsLightingTheRoad) {
    auto& render = engine().world().render();
    render.sky = engine::Ref<engine::Material>(engine().assets().find<engine::Material>("sky_night"));
    render.ambient = 0.25f;
    object("Sun").setActive(false);
    frame();
    Pixels p = shot("night");
    EXPECT_LT(luminance(colourAt(p, 640, 300)), 0.12f) << "a dark sky";
    glm::vec3 bus = object("Bus").transform().position();
    glm::vec4 lit = pixel(p, bus + glm::vec3(2.5f, -1.9f, -12));
    glm::vec4 dark = pixel(p, {2.5f, 0, 2});
    EXPECT_GT(luminance(lit), luminance(dark) + 0.08f) << describe(lit) << " / " << describe(dark);
    object("Bus/Headlights").setActive(false);
    frame();
    EXPECT_LT(luminance(pixel(shot("night_no_lights"), bus + glm::vec3(2.5f, -1.9f, -12))),
              luminance(lit) - 0.05f);
}

TEST_F(RenderTest, AMirrorCameraDrawsInItsOwnRectOnTop) {
    frame();
    // The mirror's viewport is x 0.7..0.97, y 0.7..0.96 of the screen from the bottom.
    glm::vec2 inside(1280 * 0.835f, 720 * (1 - 0.83f));
    glm::vec4 mirror = colourAt(shot("mirror_on"), inside);
    object("MirrorCamera").setActive(false);
    frame();
    glm::vec4 plain = colourAt(shot("mirror_off"), inside);
    EXPECT_TRUE(isSky(plain)) << describe(plain);
    EXPECT_FALSE(isSky(mirror)) << "the mirror shows the bus coming: " << describe(mirror);
}

TEST_F(RenderTest, AMeshHiddenBehindAnotherIsLeftOutUntilItIsUncoveredOrTheViewCuts) {
    object("Bus").setActive(false);  // its wheels and lamps hide in and peek out of its body
    pictures(2);
    ASSERT_EQ(session().renderStats().occluded, 0);
    glm::vec3 ball = object("Buildings/Ball").transform().position();
    glm::vec4 seen = pixel(shot("ball_seen"), ball);
    // A wall between the camera and the ball.
    engine::SceneObject& wall = engine().world().createObject("Wall");
    wall.transform().setPosition(ball + glm::vec3(0, 0, 4));
    auto& mesh = wall.addComponent<engine::MeshRenderer>();
    mesh.size = {8, 8, 1};
    mesh.material = engine::Ref<engine::Material>(engine().assets().find<engine::Material>("bricks"));
    pictures(2);
    EXPECT_EQ(session().renderStats().occluded, 1) << "the ball behind the wall is left out";
    EXPECT_FALSE(sameColour(pixel(shot("ball_covered"), ball), seen));

    // Uncovered, it is back by the second picture (its box is tested in the first).
    wall.setActive(false);
    pictures(2);
    EXPECT_TRUE(sameColour(pixel(shot("ball_uncovered"), ball), seen)) << describe(seen);
    EXPECT_EQ(session().renderStats().occluded, 0);

    // A jump of the camera draws everything in its first picture: what hid what no longer holds.
    wall.setActive(true);
    pictures(2);
    EXPECT_EQ(session().renderStats().occluded, 1);
    mainCamera().object().transform().setPosition({1, 3, 4});
    pictures(1);
    EXPECT_EQ(session().renderStats().occluded, 0);
}

// A model spread over a wide area (the route's street network, a part for each stretch between two
// junctions) is drawn part by part: the stretch ahead of the camera is drawn, those out of view are left
// out, and so are their triangles.
TEST_F(RenderTest, AModelOfManyPartsDrawsOnlyThePartsInView) {
    object("Bus").setActive(false);
    pictures(2);
    engine::window::RenderStats before = session().renderStats();
    auto asset = std::make_unique<engine::Model>();
    asset->setName("streets");
    asset->file = std::string(BUSLINE_CONTENT_DIR) + "/models/route_streets.gltf";
    auto& streets = static_cast<engine::Model&>(engine().assets().add(std::move(asset)));
    std::string error;
    auto data = engine::window::loadModel(streets.file, error);
    ASSERT_TRUE(data.has_value()) << error;
    ASSERT_GT(data->parts.size(), 10u);
    // Laid so that the middle of its first stretch lies on the ground 30 m ahead of the camera.
    const engine::Transform& eye = mainCamera().object().transform();
    glm::vec3 ahead = eye.forward();
    glm::vec3 spot = eye.position() + glm::normalize(glm::vec3(ahead.x, 0, ahead.z)) * 30.0f;
    glm::vec3 middle = (data->parts.front().min + data->parts.front().max) * 0.5f;
    engine::SceneObject& o = engine().world().createObject("Streets");
    o.transform().setPosition({spot.x - middle.x, 0.01f, spot.z - middle.z});
    o.addComponent<engine::MeshRenderer>().model = engine::Ref<engine::Model>(&streets);
    pictures(2);
    const engine::window::RenderStats& after = session().renderStats();
    EXPECT_GE(after.drawn - before.drawn, 1) << "the stretch ahead";
    EXPECT_GE(after.culled - before.culled, static_cast<int>(data->parts.size()) / 2)
        << "stretches out of view";
    EXPECT_LT(after.triangles - before.triangles, static_cast<int>(data->indices.size() / 3) / 2);
    EXPECT_GT(after.triangles - before.triangles, 0);
}

TEST_F(RenderTest, AMeshWhollyUnderABannerIsLeftOutAndShowsInTheFirstPictureAfterTheBannerGoes) {
    object("Bus").setActive(false);
    // A box high up ahead, in the rows a banner across the top covers.
    glm::vec3 high(0, 9, -10);
    engine::SceneObject& box = engine().world().createObject("HighBox");
    box.transform().setPosition(high);
    auto& mesh = box.addComponent<engine::MeshRenderer>();
    mesh.size = {1, 0.5f, 1};
    mesh.material = engine::Ref<engine::Material>(engine().assets().find<engine::Material>("bricks"));
    pictures(2);
    ASSERT_LT(at(high).y, 70.0f);
    // The scene alone: the UI lies over parts of the top rows.
    session().drawScene();
    glm::vec4 seen = pixel(session().capture(), high);
    int occluded = session().renderStats().occluded;

    auto banner = showTopBanner();
    ASSERT_TRUE(banner->visible());
    pictures(static_cast<int>(engine::window::Occlusion::kAskEvery) + 2);  // asked about by then
    EXPECT_GT(session().renderStats().occluded, occluded) << "the box under the banner is left out";
    banner->hide();
    session().drawScene();
    EXPECT_TRUE(sameColour(pixel(session().capture(), high), seen)) << describe(seen);
}

// Where a wall hides all of the sky, the sky is drawn behind the meshes (cheaper there) and the picture
// is the same to the pixel; as soon as the sky shows again it is back in the very first picture, and
// drawn first again a few pictures later.
TEST_F(RenderTest, TheSkyHiddenBehindAWallIsDrawnBehindWithTheSamePicture) {
    constexpr int kLook = 20;  // pictures in which the sky is looked at
    glm::vec2 skyPixel(640, 150);
    pictures(kLook);
    glm::vec4 sky = colourAt(shot("sky_first"), skyPixel);
    ASSERT_TRUE(isSky(sky));
    EXPECT_FALSE(session().renderStats().skyBehind);

    // A wall just ahead of the camera, filling the view.
    glm::vec3 eye = mainCamera().object().transform().position();
    engine::SceneObject& wall = engine().world().createObject("Wall");
    wall.transform().setPosition(eye + mainCamera().object().transform().forward() * 2.0f);
    wall.transform().setRotation(mainCamera().object().transform().rotation());
    auto& mesh = wall.addComponent<engine::MeshRenderer>();
    mesh.size = {60, 60, 0.5f};
    mesh.material = engine::Ref<engine::Material>(engine().assets().find<engine::Material>("bricks"));
    pictures(1);
    ASSERT_FALSE(session().renderStats().skyBehind);
    Pixels skyFirst = shot("wall_sky_first");
    ASSERT_FALSE(isSky(colourAt(skyFirst, skyPixel)));
    pictures(kLook);
    EXPECT_TRUE(session().renderStats().skyBehind);
    Pixels skyBehind = shot("wall_sky_behind");
    EXPECT_TRUE(skyFirst.rgba == skyBehind.rgba);

    wall.setActive(false);
    pictures(1);
    EXPECT_TRUE(sameColour(colourAt(shot("wall_gone"), skyPixel), sky, 1.0f / 255.0f))
        << "the sky shows in the first picture";
    pictures(kLook);
    EXPECT_FALSE(session().renderStats().skyBehind);
}

TEST_F(RenderTest, AmongManyMeshesOneThatGoesBehindAnotherIsLeftOutAFewPicturesLater) {
    // Above a number of meshes drawn, each is asked about every few pictures only (the queries cost the
    // software rasteriser in every tile): a mesh that goes behind another is still left out soon after.
    object("Bus").setActive(false);
    glm::vec3 ball = object("Buildings/Ball").transform().position();
    for (int i = 0; i < 24; ++i) {
        engine::SceneObject& post = engine().world().createObject("Post" + std::to_string(i));
        post.transform().setPosition(ball + glm::vec3(-12.0f + i, 6.0f, -2.0f));
        post.addComponent<engine::MeshRenderer>().size = {0.4f, 0.4f, 0.4f};
    }
    pictures(2);
    ASSERT_GT(session().renderStats().drawn, engine::window::Occlusion::kAskAllUpTo);
    ASSERT_EQ(session().renderStats().occluded, 0);
    glm::vec4 seen = pixel(shot("many_ball_seen"), ball);
    engine::SceneObject& wall = engine().world().createObject("Wall");
    wall.transform().setPosition(ball + glm::vec3(0, 0, 4));
    wall.addComponent<engine::MeshRenderer>().size = {8, 8, 1};
    pictures(static_cast<int>(engine::window::Occlusion::kAskEvery) + 1);
    EXPECT_GE(session().renderStats().occluded, 1) << "the ball behind the wall is left out";
    wall.setActive(false);
    pictures(2);
    EXPECT_TRUE(sameColour(pixel(shot("many_ball_uncovered"), ball), seen)) << describe(seen);
}

class LargeWindowTest : public RenderTest {
protected:
    engine::window::Options options() const override {
        engine::window::Options o;
        o.width = 1920;
        o.height = 1080;
        return o;
    }
};

TEST_F(LargeWindowTest, ABiggerWindowScalesTheReferenceLayout) {
    frame();
    ASSERT_EQ(session().drawableSize(), glm::ivec2(1920, 1080));
    EXPECT_EQ(pixelOf("Canvas/TopLeftPanel", {0, 1}), glm::vec2(30, 30));
    EXPECT_EQ(pixelOf("Canvas/TopLeftPanel", {1, 0}), glm::vec2(480, 210));
    EXPECT_EQ(pixelOf("Canvas/Go", {1, 0}), glm::vec2(1890, 1050)) << "anchored to the bottom-right corner";
    Pixels p = shot("large");
    EXPECT_TRUE(sameColour(colourAt(p, 40, 200), {0.9f, 0.2f, 0.2f, 1}));
    EXPECT_TRUE(isAsphalt(colourAt(p, at({2.5f, 0, 2}))));
}

}  // namespace
}  // namespace test::window
#endif
