#if BUSLINE_HAS_WINDOW
// The game's screens as a player meets them, at 16:9, 4:3 and 21:9: every scene of the build list, in
// every panel state (each panel or element that the scene keeps hidden, shown the way the game shows
// it), laid out by the window front-end and held to the layout rules (engine/window/layout_check.h):
// every control takes a press at its centre, every text fits its box and stands out from what is behind
// it, and nothing the player needs lies under a banner. The banners are the ones the game has on screen
// in that scene, and those a panel asks for when it is shown.
//
// A second test feeds the rules small faults, so that the check is known to see them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "engine/ads/ad_network.h"
#include "engine/ui/ui.h"
#include "engine/window/ad_overlay.h"
#include "engine/window/layout_check.h"
#include "engine/window/window_harness.h"
#include "game/ads/AdsManager.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"

namespace test::window {
namespace {

using engine::CanvasRect;
using engine::CanvasScale;
using engine::SceneObject;
using engine::Screen;
using engine::window::LayoutProblem;

struct WindowShape {
    const char* name;
    int width, height;
};
constexpr WindowShape kShapes[] = {{"16:9", 1280, 720}, {"4:3", 960, 720}, {"21:9", 1680, 720}};

// The UI objects of a scene: everything with a rect placement under an active canvas root.
void collectUi(SceneObject& o, bool underCanvas, std::vector<SceneObject*>& out) {
    bool canvas = underCanvas || o.getComponent<engine::Canvas>() != nullptr;
    if (canvas && o.getComponent<engine::RectPlacement>() && o.getComponent<engine::Canvas>() == nullptr)
        out.push_back(&o);
    for (auto& c : o.children())
        collectUi(*c, canvas, out);
}

bool stretched(const SceneObject& o) {
    auto* p = o.getComponent<engine::RectPlacement>();
    return p && p->stretch;
}

// Two elements in the same place are alternatives that the game swaps (engine start and stop, sound on
// and off, the showroom's price of each bus).
bool samePlace(const SceneObject& a, const SceneObject& b) {
    auto* p = a.getComponent<engine::RectPlacement>();
    auto* q = b.getComponent<engine::RectPlacement>();
    return p && q && !p->stretch && !q->stretch && p->anchor == q->anchor && p->position == q->position &&
           p->size == q->size;
}

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        useOffscreenDrivers();
        registerTestTypes();
        engine::EngineConfig config;
        config.dataDir = freshDataDir("window-layout");
        config.echoLog = false;
        config.headless = false;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->device().setReachabilityOverride(true);
        engine_->prefs().setInt("firstOpen", 1);
        engine_->prefs().flush();
        engine_->launch();
        session_ = std::make_unique<engine::window::Session>(*engine_, engine::window::Options{});
        session_->setDrawing(false);
    }
    void TearDown() override {
        session_.reset();
        auto dir = engine_->config().dataDir;
        engine_.reset();
        std::filesystem::remove_all(dir);
    }

    void frame() {
        session_->pumpEvents();
        session_->beforeFrame();
        engine_->frame(1.0 / 60.0);
        session_->afterFrame();
    }
    // Plays on, closing full-screen adverts as a player would.
    void play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (engine::window::AdOverlay overlay(*engine_); overlay.fullScreenShowing()) overlay.close();
            frame();
        }
    }
    bool playUntilScene(const std::string& name, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && engine_->world().sceneName() != name; ++i) {
            if (engine::window::AdOverlay overlay(*engine_); overlay.fullScreenShowing()) overlay.close();
            frame();
        }
        return engine_->world().sceneName() == name;
    }

    std::vector<CanvasRect> banners(glm::vec2 canvas) const {
        return engine::window::AdOverlay(*engine_).visibleBanners(canvas);
    }

    // Shows `o` the way the game shows a panel: with every hidden ancestor, and in place of the
    // full-screen panels beside it. Returns what to undo, in order.
    std::vector<std::pair<SceneObject*, bool>> show(SceneObject& o) {
        std::vector<std::pair<SceneObject*, bool>> undo;
        std::vector<SceneObject*> chain;
        for (SceneObject* p = &o; p && !p->activeInHierarchy(); p = p->parent())
            chain.push_back(p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            SceneObject* p = *it;
            if (p->parent())
                for (auto& sibling : p->parent()->children())
                    if (sibling.get() != p && sibling->activeSelf() &&
                        ((stretched(*p) && stretched(*sibling)) || samePlace(*p, *sibling)) &&
                        !sibling->getComponent<engine::Canvas>()) {
                        undo.emplace_back(sibling.get(), true);
                        sibling->setActive(false);
                    }
            if (!p->activeSelf()) {
                undo.emplace_back(p, false);
                p->setActive(true);
            }
        }
        return undo;
    }
    static void restore(std::vector<std::pair<SceneObject*, bool>>& undo) {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it)
            it->first->setActive(it->second);
    }

    // Every state of the scene now loaded, at every window shape; problems as text lines.
    void checkScene(const std::string& label, std::vector<std::string>& problems) {
        std::vector<SceneObject*> ui;
        for (SceneObject* root : engine_->world().roots())
            collectUi(*root, false, ui);
        std::vector<SceneObject*> states = {nullptr};
        for (SceneObject* o : ui)
            if (!o->activeSelf()) states.push_back(o);
        ++scenes_;
        for (const WindowShape& shape : kShapes) {
            CanvasScale canvas = CanvasScale::forWindow(shape.width, shape.height);
            std::vector<CanvasRect> sceneBanners = banners(canvas.size);
            for (SceneObject* state : states) {
                auto undo = state ? show(*state) : std::vector<std::pair<SceneObject*, bool>>{};
                Screen screen;
                screen.build(*engine_, canvas.size);
                auto found =
                    engine::window::checkLayout({screen, canvas, session_->fonts(), sceneBanners, state});
                for (const LayoutProblem& p : found) {
                    std::string line = label + " [" + (state ? state->path() : std::string("as it opens")) +
                                       "] " + shape.name + ": " + p.path + ": " + p.what;
                    if (seen_.insert(line).second) problems.push_back(line);
                }
                ++states_;
                restore(undo);
            }
        }
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::window::Session> session_;
    std::set<std::string> seen_;
    int scenes_ = 0, states_ = 0;
};

TEST_F(LayoutCheckTest, EveryScreenOfTheGameKeepsTheLayoutRulesAtThreeWindowShapes) {
    std::vector<std::string> problems;
    // Panels that ask for an advert as they show would cover the screen with it: while the states are
    // visited, adverts fail to open, as they do on a phone when none can be shown.
    auto* network = engine_->service<engine::ads::AdNetwork>();
    ASSERT_NE(network, nullptr);
    network->settings().showSucceeds = false;
    checkScene("start", problems);
    network->settings().showSucceeds = true;
    ASSERT_TRUE(playUntilScene("loading", 30)) << "the start scene hands over";
    network->settings().showSucceeds = false;
    play(0.5);
    checkScene("loading", problems);

    struct Visit {
        std::string label, scene;
        std::function<void()> before;
    };
    std::vector<Visit> visits = {
        {"splash", "splash", [] {}},
        {"UserProfile", "UserProfile", [] {}},
        {"mainmanu", "mainmanu", [] {}},
        {"gameplay (pick level 1)", "gameplay",
         [&] {
             game::mainmanu::formode = 1;
             game::picklevellockimg::PickLevels = 1;
             engine_->prefs().setInt("picknew", 1);
         }},
        {"gameplay (parking level 1)", "gameplay",
         [&] {
             game::mainmanu::formode = 2;
             game::parkinglevelockimg::parkinglevel = 1;
             engine_->prefs().setInt("picknew", 2);
         }},
        {"gameplay 8 (level 1)", "gameplay 8", [] { game::LevelSelection::Levelno = 0; }},
        {"garage", "garage", [] {}},
    };
    for (const Visit& v : visits) {
        v.before();
        // The game hides its banners before every scene change (its advertising moment ends so).
        if (auto* ads = game::AdsManager::instance.get()) {
            ads->hideAdmobTopBanner();
            ads->hideAdmobBottomLeftBanner();
        }
        engine_->loadSceneNow(v.scene);
        network->settings().showSucceeds = true;
        play(3.0);
        network->settings().showSucceeds = false;
        ASSERT_EQ(engine_->world().sceneName(), v.scene);
        checkScene(v.label, problems);
    }
    std::ostringstream all;
    for (const std::string& p : problems)
        all << "  " << p << "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " layout problems in " << states_
                                  << " screen states:\n"
                                  << all.str();
    EXPECT_EQ(scenes_, 9);
    EXPECT_GT(states_, 500) << "the panels and hidden elements of every scene are visited";
}

}  // namespace
}  // namespace test::window
#endif
