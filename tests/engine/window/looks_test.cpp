#if BUSLINE_HAS_WINDOW
// The game's own looks, checked from the pictures it draws in an offscreen window with the real content:
// the bus driven wears the skin it wore in the showroom, the lane markings show on the road ahead of the
// bus, and the sky is a gradient from the horizon up. Each place is reached with the runner's commands,
// as a player would reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "app/runner/runner.h"
#include "engine/core/reflection.h"
#include "engine/window/gl.h"
#include "engine/window/picture_checks.h"
#include "engine/window/window_harness.h"
#include "tests/support/temp_dir.h"

namespace test::window {
namespace {

using engine::window::Pixels;

class LooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        useOffscreenDrivers();
        runner::Runner::Options options;
        options.engine.contentDir = BUSLINE_CONTENT_DIR;
        options.engine.dataDir = folder_.path();
        options.engine.headless = false;
        options.echoLog = false;
        runner_ = std::make_unique<runner::Runner>(options);
        run("remote set wantToShowLoadingAdsPanel false\nremote set wantToShowTimerIntersitialAd false\n"
            "device memory 4096\nlaunch fresh\npref set firstOpen int 1\nwaitfor scene loading within 30\n");
        session_ = std::make_unique<engine::window::Session>(runner_->engine(), engine::window::Options{});
        session_->setDrawing(false);
    }
    void TearDown() override {
        session_.reset();
        runner_.reset();
        engine::types().resetStatics();
    }
    void run(const std::string& text) { ASSERT_EQ(runner_->runText(text, "looks_test"), 0) << text; }
    Pixels picture(const std::string& name) {
        session_->setDrawing(true);
        runner_->advanceFrame();
        session_->setDrawing(false);
        Pixels p = session_->capture();
        std::string error;
        engine::window::writePng(p, shotsDir() / (name + ".png"), error);
        return p;
    }
    engine::World& world() { return runner_->engine().world(); }
    View view() {
        auto v = mainView(world(), glm::vec2(session_->drawableSize()));
        if (!v) throw std::runtime_error("no camera");
        return *v;
    }
    // Whether a banner covers a window pixel.
    bool underBanner(glm::vec2 px) {
        glm::vec2 c = session_->canvas().toCanvas(px);
        if (auto* net = runner_->engine().service<engine::ads::AdNetwork>())
            for (auto& b : net->banners())
                if (b->visible()) {
                    auto r = engine::window::bannerRect(*b, session_->canvas().size);
                    if (c.x >= r.min.x && c.x <= r.max.x && c.y >= r.min.y && c.y <= r.max.y) return true;
                }
        return false;
    }
    // Whether the UI or a banner covers a window pixel.
    bool covered(glm::vec2 px) {
        return session_->layout().hit(session_->canvas().toCanvas(px)) >= 0 || underBanner(px);
    }
    // Window pixels on a grid that nothing drawn over the scene covers.
    template <class F>
    void forOpenPixels(const Pixels& p, int step, F f) {
        for (int y = step / 2; y < p.height; y += step)
            for (int x = step / 2; x < p.width; x += step) {
                glm::vec2 px(static_cast<float>(x), static_cast<float>(y));
                if (!covered(px)) f(px);
            }
    }
    // The mean chromaticity of the pixels where rays meet the painted body of the bus model `model`,
    // and how many there were. Only the pixels around the bus are cast (rays against every model of a
    // city are dear under the sanitizers).
    std::pair<glm::vec3, int> paintSeen(const Pixels& p, const std::string& model) {
        View v = view();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (auto* r : world().findComponents<engine::MeshRenderer>()) {
            if (!r->model.get() || r->model->name() != model || !r->object().activeInHierarchy()) continue;
            const auto& data = modelData(*r->model.get());
            for (int k = 0; k < 8; ++k) {
                glm::vec3 corner((k & 1) ? data.max.x : data.min.x, (k & 2) ? data.max.y : data.min.y,
                                 (k & 4) ? data.max.z : data.min.z);
                glm::vec4 clip =
                    v.viewProjection * r->object().transform().worldMatrix() * glm::vec4(corner, 1);
                if (clip.w <= 0) continue;
                glm::vec2 ndc = glm::vec2(clip) / clip.w;
                glm::vec2 px((ndc.x + 1) * 0.5f * v.size.x, (1 - ndc.y) * 0.5f * v.size.y);
                lo = glm::min(lo, px);
                hi = glm::max(hi, px);
            }
        }
        lo = glm::max(lo, glm::vec2(0.0f));
        hi = glm::min(hi, v.size - 1.0f);
        glm::vec3 sum(0.0f);
        int n = 0;
        for (float y = lo.y; y <= hi.y; y += 10)
            for (float x = lo.x; x <= hi.x; x += 10) {
                glm::vec2 px(x, y);
                if (covered(px)) continue;
                auto hit = castRay(world(), v, px);
                if (!hit || !hit->mesh->model.get() || hit->mesh->model->name() != model) continue;
                if (!hit->vertexColour || hit->vertexColour->a != engine::window::kPaint) continue;
                sum += chroma(colourAt(p, px));
                ++n;
            }
        return {n ? sum / static_cast<float>(n) : sum, n};
    }

    test::TempDir folder_{"window-looks"};
    std::unique_ptr<runner::Runner> runner_;
    std::unique_ptr<engine::window::Session> session_;
};

// The gold bus (5) and the coach (3), whose route and second-scene looks once differed from the
// showroom's: each shows its showroom colour in the showroom and in both driving scenes.
TEST_F(LooksTest, TheDrivenBusWearsItsShowroomSkin) {
    struct Row {
        int bus;
        const char* moves;  // showroom moves from bus 1
        const char* model;
    };
    for (const Row& row :
         {Row{3, "rght1 rght2", "model_bus_coach"}, Row{5, "rght1 rght2 rght3 rght4", "model_bus_city"}}) {
        SCOPED_TRACE("bus " + std::to_string(row.bus));
        run("load mainmanu\nframes 2\ncall mainmanu.maintocar\n");
        std::string moves = row.moves;
        for (std::size_t at = 0; at < moves.size();) {
            std::size_t end = moves.find(' ', at);
            if (end == std::string::npos) end = moves.size();
            run("call mainmanu." + moves.substr(at, end - at) + "\n");
            at = end + 1;
        }
        run("frames 2\nexpect static mainmanu.forbus " + std::to_string(row.bus) + "\n");
        Pixels showroom = picture("looks_showroom_bus" + std::to_string(row.bus));
        auto [shown, shownCount] = paintSeen(showroom, row.model);
        ASSERT_GT(shownCount, 40) << "the showroom shows the bus";

        run("route pick 1 bus " + std::to_string(row.bus) + "\nframes 3\n");
        Pixels route = picture("looks_route_bus" + std::to_string(row.bus));
        auto [driven, drivenCount] = paintSeen(route, row.model);
        ASSERT_GT(drivenCount, 40) << "the route camera sees the bus";
        EXPECT_LT(glm::distance(driven, shown), 0.05f)
            << "route " << describe(glm::vec4(driven, 1)) << " showroom " << describe(glm::vec4(shown, 1));

        run("second 1 bus " + std::to_string(row.bus) + "\nframes 3\n");
        Pixels second = picture("looks_second_bus" + std::to_string(row.bus));
        auto [secondSeen, secondCount] = paintSeen(second, row.model);
        ASSERT_GT(secondCount, 40) << "the second scene's camera sees the bus";
        EXPECT_LT(glm::distance(secondSeen, shown), 0.05f) << "second " << describe(glm::vec4(secondSeen, 1))
                                                           << " showroom " << describe(glm::vec4(shown, 1));
    }
}

// At the start of pick level 1 and of the second scene's level 1: the road ahead shows its painted lines
// where the rays meet them, light against the dark asphalt; the office blocks along it show their windows
// (drawn per pixel over one quad per facade: where rays meet a facade, part of the pixels are the wall's
// colour and part the glass's); and where no ray meets anything, the sky grows from a pale horizon to a
// deeper blue overhead.
TEST_F(LooksTest, LaneMarkingsAndWindowsShowAheadOfTheBusUnderASkyGradient) {
    struct Place {
        const char* scenario;
        const char* streets;  // the model of the lane markings
        const char* offices;  // the office blocks' models begin so
        const char* road;     // the asphalt's material
    };
    for (const Place& place :
         {Place{"route pick 1 bus 1\nframes 3\n", "model_route_streets", "model_office_", "route_road"},
          Place{"second 1 bus 1\nframes 3\n", "model_second_streets", "model_second_office_",
                "second_avenue"}}) {
        SCOPED_TRACE(place.scenario);
        run(place.scenario);
        Pixels p = picture(std::string("looks_ahead_") + place.streets);
        View v = view();
        int lines = 0;
        float lineLight = 0, asphaltLight = 0;
        int asphalt = 0, walls = 0, panes = 0;
        std::map<int, std::pair<glm::vec3, int>> skyRows;  // by bands of 60 pixel rows
        forOpenPixels(p, 16, [&](glm::vec2 px) {
            auto hit = castRay(world(), v, px);
            if (!hit) {
                auto& row = skyRows[static_cast<int>(px.y) / 60];
                row.first += glm::vec3(colourAt(p, px));
                ++row.second;
                return;
            }
            if (hit->mesh->model.get() && hit->mesh->model->name().rfind(place.offices, 0) == 0 &&
                hit->vertexColour && hit->distance < 120) {
                // The wall's colour, lit, keeps its hue; the blue-grey glass does not.
                bool wall = glm::distance(chroma(colourAt(p, px)), chroma(*hit->vertexColour)) < 0.06f;
                ++(wall ? walls : panes);
            }
            if (hit->distance > 60) return;
            const engine::Material* m = hit->mesh->material.get();
            bool marking = hit->mesh->model.get() && hit->mesh->model->name() == place.streets &&
                           hit->vertexColour && luminance(*hit->vertexColour) > 0.8f && hit->world.y < 0.1f;
            if (marking) {
                ++lines;
                lineLight += luminance(colourAt(p, px));
            } else if (m && m->name() == place.road) {
                ++asphalt;
                asphaltLight += luminance(colourAt(p, px));
            }
        });
        ASSERT_GE(lines, 4) << "the camera sees lane markings ahead";
        ASSERT_GE(asphalt, 50);
        EXPECT_GT(lineLight / lines, asphaltLight / asphalt + 0.25f)
            << "the markings show light on the asphalt";
        ASSERT_GE(walls + panes, 100) << "the camera sees office blocks";
        EXPECT_GT(panes, (walls + panes) / 6) << walls << " wall pixels, " << panes << " glass";
        EXPECT_GT(walls, (walls + panes) / 6) << walls << " wall pixels, " << panes << " glass";

        ASSERT_GE(skyRows.size(), 2u) << "the sky shows over at least two bands of rows";
        glm::vec3 top = skyRows.begin()->second.first / float(skyRows.begin()->second.second);
        glm::vec3 low = skyRows.rbegin()->second.first / float(skyRows.rbegin()->second.second);
        EXPECT_GT(glm::distance(top, low), 0.06f)
            << "top " << describe(glm::vec4(top, 1)) << " horizon " << describe(glm::vec4(low, 1));
        EXPECT_GT(top.b - top.r, low.b - low.r) << "a deeper blue overhead than at the horizon";
    }
}

// The second scene by night (level index 0): the bus's headlights light the asphalt ahead, beyond the
// glow patch drawn on the road in front of the bus, brighter than the asphalt further on, which only the
// night's ambient light reaches; and the street lamps' heads glow over the dark road. Rays are cast over
// the middle of the picture, where the road ahead and the lamps over it are.
TEST_F(LooksTest, AtNightTheHeadlightsLightTheRoadAheadAndTheLampsGlow) {
    run("second 0 bus 1\nframes 3\n");
    Pixels p = picture("looks_second_night");
    View v = view();
    engine::SceneObject* bus = world().find("Bus");
    ASSERT_NE(bus, nullptr);
    glm::vec3 centre = bus->transform().position(), ahead = bus->transform().forward();
    float lit = 0, dark = 0, glow = 0;
    int litCount = 0, darkCount = 0, glowCount = 0;
    for (float y = p.height * 0.25f; y < p.height * 0.55f; y += 3)
        for (float x = p.width * 0.3f; x < p.width * 0.7f; x += 3) {
            glm::vec2 px(x, y);
            if (covered(px)) continue;
            auto hit = castRay(world(), v, px);
            const engine::Material* m = hit ? hit->mesh->material.get() : nullptr;
            if (!m) continue;
            float light = luminance(colourAt(p, px));
            if (m->name() == "second_lamp") {
                glow += light;
                ++glowCount;
            }
            if (m->name() != "second_avenue") continue;
            float along = glm::dot(hit->world - centre, ahead);
            if (along > 22.0f && along < 40.0f) {
                lit += light;
                ++litCount;
            } else if (along > 70.0f && along < 200.0f) {
                dark += light;
                ++darkCount;
            }
        }
    ASSERT_GE(litCount, 20) << "the camera sees the road ahead in the headlights";
    ASSERT_GE(darkCount, 20) << "and further on";
    EXPECT_GT(lit / litCount, dark / darkCount + 0.03f)
        << "the headlights light the asphalt: " << lit / litCount << " against " << dark / darkCount;
    ASSERT_GE(glowCount, 3) << "the camera sees a street lamp's head";
    EXPECT_GT(glow / glowCount, 0.7f) << "the lamps' heads glow";
}

// The menu's camera turns round the bus in the showroom: in every picture of a whole turn the room fills
// the view (no ray from the camera leaves it for the sky), and where a ray meets a wall the picture shows
// the wall's dark panels, not the pale sky; also when the menu comes back after a level and the advert
// shown on leaving it, with every frame drawn as in the game (the renderer keeps what it learnt about
// each mesh from one picture to the next).
TEST_F(LooksTest, TheShowroomWallsShowThroughATurnAfterALevelAndItsAdvert) {
    session_->setDrawing(true);
    auto shoot = [&](const std::string& name) {
        runner_->advanceFrame();
        Pixels p = session_->capture();
        std::string error;
        engine::window::writePng(p, shotsDir() / (name + ".png"), error);
        return p;
    };
    auto turn = [&](const std::string& label) {
        // A whole turn takes 30 s: a picture every half second.
        for (int i = 0; i < 60; ++i) {
            std::string name = label + std::to_string(i);
            Pixels p = shoot(name);
            View v = view();
            int walls = 0, skyShown = 0, outside = 0;
            forOpenPixels(p, 24, [&](glm::vec2 px) {
                auto hit = castRay(world(), v, px);
                if (!hit) {
                    ++outside;
                    return;
                }
                if (!hit->mesh->model.get() || hit->mesh->model->name() != "model_menu_showroom") return;
                // A wall's panel: not its lamps, not the floor.
                if (hit->world.y < 1.0f || !hit->vertexColour || luminance(*hit->vertexColour) > 0.6f) return;
                ++walls;
                if (luminance(colourAt(p, px)) > 0.6f) ++skyShown;
            });
            EXPECT_EQ(outside, 0) << name << ": rays that leave the room";
            EXPECT_GT(walls, 50) << name;
            EXPECT_LE(skyShown, walls / 20)
                << name << ": " << skyShown << " of " << walls << " wall pixels show the sky";
            run("frames 29\n");
        }
    };
    run("load mainmanu\nframes 2\n");
    turn("showroom_turn_");
    // Pick level 7, left from the pause panel: the loading cover, the advert, the menu again.
    run("static set mainmanu.forbus 1\nstatic set mainmanu.formode 1\nstatic set picklevellockimg.PickLevels "
        "7\n"
        "pref set picknew int 1\nload gameplay\nframes 2\ncall gameplay.pause\nwait 2.1\n"
        "call gameplay.gametomain\nwaitfor ad interstitial showing within 5\n");
    shoot("showroom_advert");
    run("ads close\nwaitfor scene mainmanu within 5\n");
    turn("showroom_turn_again_");
    session_->setDrawing(false);
}

// The showroom is a closed room: from anywhere in it, whichever way the eye looks, every pixel of the 3D
// picture is the room's or of what stands in it, so neither the sky nor a cleared colour is drawn behind
// it. Before each picture the window is filled with a colour the showroom has nowhere: none of it may be
// left (a seam between the room's faces, a face missing, a view through the near plane). Seen from
// outside, the sky and the clear are back.
TEST_F(LooksTest, InTheClosedShowroomEveryPixelIsTheRoomsWhereverTheEyeLooks) {
    run("load mainmanu\nframes 2\n");
    engine::SceneObject* camera = world().find("ShowroomCamera");
    ASSERT_NE(camera, nullptr);
    struct Look {
        const char* what;
        glm::vec3 eye, target;
        bool inside;
    };
    for (const Look& look : {
             Look{"the menu's view", {11, 4.5f, 12}, {0, 1, 0}, true},
             Look{"up at the ceiling", {0, 7, 0}, {0.5f, 14, 0.2f}, true},
             Look{"down at the floor", {6, 3, 6}, {6.2f, 0, 6.5f}, true},
             Look{"into a low corner", {-19, 1, -15}, {-22, 0, -18}, true},
             Look{"into a high corner", {20, 13, 16}, {22, 14, 18}, true},
             Look{"along the back wall", {-20, 6, -16.5f}, {20, 5, -17.5f}, true},
             Look{"from a wall across the room", {0, 2, 17.3f}, {0, 3, -18}, true},
             Look{"from above the roof", {0, 40, 60}, {0, 0, 0}, false},
         }) {
        camera->transform().setPosition(look.eye);
        camera->transform().lookAt(look.target);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        session_->drawScene();
        Pixels p = session_->capture();
        std::string error;
        std::string name = std::string("closed_showroom_") + look.what;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        engine::window::writePng(p, shotsDir() / (name + ".png"), error);
        EXPECT_EQ(session_->renderStats().enclosed, look.inside) << look.what;
        int left = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                glm::vec4 c = colourAt(p, x, y);
                if (c.r > 0.9f && c.g < 0.1f && c.b > 0.9f && !underBanner(glm::vec2(x, y))) ++left;
            }
        EXPECT_EQ(left, 0) << look.what << ": pixels that kept the colour before the picture";
    }
}

// The showroom's floor and the rest of its room are two parts of one model, each drawn with the patterns
// it has: only the floor's pixels pay for its tiles, the walls and the ceiling are plain.
TEST_F(LooksTest, OnlyTheShowroomsFloorIsDrawnWithItsTilesPattern) {
    run("load mainmanu\nframes 2\n");
    session_->setProfiling(true);
    picture("showroom_parts");
    session_->setProfiling(false);
    std::map<std::string, std::string> variants;
    for (const auto& cost : session_->renderProfile())
        variants[cost.what] = cost.variant;
    ASSERT_EQ(variants.count("Showroom/Floor#floor"), 1u);
    ASSERT_EQ(variants.count("Showroom/Floor#room"), 1u);
    EXPECT_NE(variants["Showroom/Floor#floor"].find("pattern"), std::string::npos);
    EXPECT_EQ(variants["Showroom/Floor#room"].find("pattern"), std::string::npos)
        << variants["Showroom/Floor#room"];
}

// The cabin view's mirror (the MIRROR button): the picture in its rect at the top of the screen is what
// the mirror camera at the back of the bus sees, the road behind under the sky. Its rays are cast from that
// camera: where they meet the ground the picture is darker than where they leave for the sky, and the sky
// there is blue. (With the mirror view off, the cabin's mirror glass is a plain pale box: no picture.)
TEST_F(LooksTest, TheCabinMirrorShowsTheRoadBehindTheBus) {
    run("route pick 1 bus 1\nframes 3\ncall gameplay.switchcamera\ncall gameplay.mirror\nframes 2\n");
    Pixels p = picture("looks_cabin_mirror");
    engine::Camera* mirror = nullptr;
    for (engine::Camera* c : engine::window::planCameras(world()).overlays)
        if (c->object().name() == "MirrorCamera") mirror = c;
    ASSERT_NE(mirror, nullptr) << "the mirror camera draws";
    glm::vec2 window(session_->drawableSize());
    glm::vec4 rect = mirror->viewport * glm::vec4(window, window);
    glm::vec2 corner(rect.x, window.y - rect.y - rect.w);  // its top left, from the window's top
    View v;
    v.viewProjection =
        engine::window::projectionMatrix(*mirror, rect.z / rect.w) * engine::window::viewMatrix(*mirror);
    v.inverse = glm::inverse(v.viewProjection);
    v.eye = mirror->object().transform().position();
    v.size = glm::vec2(rect.z, rect.w);
    v.farClip = mirror->farClip;
    float groundLight = 0, skyLight = 0;
    glm::vec3 sky(0.0f);
    int ground = 0, skies = 0;
    for (float y = 3; y < v.size.y - 3; y += 6)
        for (float x = 3; x < v.size.x - 3; x += 6) {
            glm::vec2 px(x, y);
            glm::vec4 c = colourAt(p, corner + px);
            auto hit = castRay(world(), v, px);
            if (!hit) {
                ++skies;
                skyLight += luminance(c);
                sky += glm::vec3(c);
            } else if (hit->world.y < 0.3f && hit->distance < 60) {
                ++ground;
                groundLight += luminance(c);
            }
        }
    ASSERT_GE(ground, 20) << "the mirror camera looks down the road behind";
    ASSERT_GE(skies, 10) << "and sees the sky over it";
    sky /= float(skies);
    EXPECT_LT(groundLight / ground + 0.15f, skyLight / skies) << "the ground shows darker than the sky";
    EXPECT_GT(sky.b, sky.r + 0.1f) << "the sky is blue: " << describe(glm::vec4(sky, 1));
}

}  // namespace
}  // namespace test::window
#endif
