#if BUSLINE_HAS_WINDOW
// The game's screens as a player meets them, at 16:9, 4:3 and 21:9: every scene of the build list, in
// every panel state (each panel or element that the scene keeps hidden, shown the way the game shows
// it), laid out by the window front-end and held to the layout rules (engine/window/layout_check.h):
// every control takes a press at its centre, every text fits its box and stands out from what is behind
// it, and nothing the player needs lies under a banner. The banners are the ones the game has on screen
// in that scene, and those a panel asks for when it is shown. A panel that takes the screen over (a
// full-screen cover or a dialog of choices) is held to the rules on its own; anything smaller that shows
// (a badge, a message, a button) is checked with the whole screen, so that it covers no control.
//
// A second test feeds the rules small faults (a covered button, a text too wide for its box or running
// over its card, dark ink on a dark field, a counter under a banner, a button off the screen, a badge
// over a caption or a corner of a button), each on a
// tiny screen that keeps the rules without it, so that the check is known to see them and to name the
// object at fault.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "engine/ads/ad_network.h"
#include "engine/ui/ui.h"
#include "engine/window/ad_overlay.h"
#include "engine/window/game_window.h"
#include "engine/window/layout_check.h"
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

class LayoutCheckTest : public GameWindowTest {
protected:
    LayoutCheckTest() : GameWindowTest("window-layout") {}

    // Plays on, closing full-screen adverts at once (the screens under them are what is checked).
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

    // A panel of choices: not itself a button, with buttons in it.
    static bool isDialog(const SceneObject& o) {
        if (o.getComponent<engine::Button>()) return false;
        std::function<bool(const SceneObject&)> holdsButton = [&](const SceneObject& p) {
            for (auto& c : p.children())
                if (auto* b = c->getComponent<engine::Button>();
                    (b && !b->onClick.empty()) || holdsButton(*c))
                    return true;
            return false;
        };
        return holdsButton(o);
    }
    static bool coversTheScreen(const Screen& screen, const SceneObject& o, glm::vec2 canvas) {
        int i = screen.layout().find(o);
        if (i < 0) return false;
        glm::vec2 size = screen.layout().elements()[static_cast<std::size_t>(i)].canvasSize();
        return size.x >= canvas.x - 1 && size.y >= canvas.y - 1;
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
                // A panel that takes the screen over (a full-screen cover, a dialog) is held to the rules
                // on its own; anything else that shows, a badge, a message or a button, must leave the
                // rest of the screen as it was.
                bool takesOver = std::any_of(undo.begin(), undo.end(), [&](const auto& change) {
                    return !change.second &&
                           (coversTheScreen(screen, *change.first, canvas.size) || isDialog(*change.first));
                });
                const SceneObject* within = state && takesOver ? state : nullptr;
                auto found =
                    engine::window::checkLayout({screen, canvas, session_->fonts(), sceneBanners, within});
                for (const LayoutProblem& p : found) {
                    // A fault of the screen under many states is reported once, with the first of them.
                    std::string key = label + " " + shape.name + ": " + p.path + ": " + p.what;
                    std::string line = label + " [" + (state ? state->path() : std::string("as it opens")) +
                                       "] " + shape.name + ": " + p.path + ": " + p.what;
                    if (seen_.insert(key).second) problems.push_back(line);
                }
                ++states_;
                restore(undo);
            }
        }
    }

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

// The rules fed small faults: each fixture is a tiny screen that keeps the rules, and the same screen
// with one fault of the kind the player met, which the check must report on the object at fault.
class LayoutFaultsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        frame();
        for (SceneObject* root : engine().world().roots())
            engine().world().destroy(*root);
        frame();
        canvas_ = &engine().world().createObject("Ui");
        canvas_->addComponent<engine::Canvas>();
    }

    SceneObject& box(const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                     glm::vec4 colour, SceneObject* parent = nullptr) {
        auto& o = engine().world().createObject(name, parent ? parent : canvas_);
        auto& rect = o.addComponent<engine::RectPlacement>();
        rect.anchor = anchor;
        rect.position = position;
        rect.size = size;
        o.addComponent<engine::Image>().color = colour;
        return o;
    }
    SceneObject& text(const std::string& name, SceneObject& on, const std::string& words, glm::vec2 size,
                      glm::vec4 colour = glm::vec4(1.0f)) {
        auto& o = engine().world().createObject(name, &on);
        auto& rect = o.addComponent<engine::RectPlacement>();
        rect.size = size;
        auto& t = o.addComponent<engine::Text>();
        t.text = words;
        t.fontSize = 30;
        t.color = colour;
        return o;
    }
    SceneObject& button(const std::string& name, glm::vec2 position) {
        SceneObject& b = box(name, {0.5f, 0.5f}, position, {240, 80}, kDark);
        engine::Binding go;
        go.action = "go";
        b.addComponent<engine::Button>().onClick.push_back(go);
        text("Label", b, "GO", {240, 80});
        return b;
    }

    std::vector<LayoutProblem> check(std::vector<CanvasRect> banners = {}) {
        CanvasScale canvas = CanvasScale::forWindow(1280, 720);
        engine::Screen screen;
        screen.build(engine(), canvas.size);
        return engine::window::checkLayout({screen, canvas, session().fonts(), std::move(banners)});
    }

    static constexpr glm::vec4 kDark{0.1f, 0.12f, 0.2f, 1.0f};
    SceneObject* canvas_ = nullptr;
};

TEST_F(LayoutFaultsTest, EachFaultIsReportedOnTheObjectAtFault) {
    struct Fault {
        const char* what;
        const char* path;                                           // the object the report must name
        const char* message;                                        // a piece of the report
        std::function<std::vector<CanvasRect>(bool faulty)> build;  // the banners
    };
    const CanvasRect topBanner{{0, 630}, {1280, 720}};  // a 1280x90 banner along the top
    const Fault faults[] = {
        {"a panel drawn over a button", "Ui/Go", "reaches Ui/Cover",
         [this](bool faulty) {
             button("Go", {0, 0});
             if (faulty) box("Cover", {0.5f, 0.5f}, {-60, 0}, {200, 200}, kDark);
             return std::vector<CanvasRect>{};
         }},
        // Texts wrap (a word too long for its line is broken), so only a field's one line can be too wide.
        {"a typed name wider than its field", "Ui/Field", "wide in a box of",
         [this](bool faulty) {
             SceneObject& field = box("Field", {0.5f, 0.5f}, {0, 0}, {300, 60}, glm::vec4(1.0f));
             field.addComponent<engine::InputField>().text = faulty ? "Alexandra Montgomery-Smith" : "Sam";
             return std::vector<CanvasRect>{};
         }},
        {"words that wrap to more lines than their box holds", "Ui/Sign/Words", "of height in a box of",
         [this](bool faulty) {
             SceneObject& sign = box("Sign", {0.5f, 0.5f}, {0, 0}, {300, 60}, kDark);
             text("Words", sign, faulty ? "SOUND OFF" : "OFF", {120, 50});
             return std::vector<CanvasRect>{};
         }},
        {"a text that runs over the edge of its card", "Ui/Card/Claimed", "runs over the edge of Ui/Card",
         [this](bool faulty) {
             SceneObject& card = box("Card", {0.5f, 0.5f}, {0, 0}, {faulty ? 100.0f : 200.0f, 160}, kDark);
             text("Claimed", card, "CLAIMED", {200, 50});
             return std::vector<CanvasRect>{};
         }},
        {"dark ink on a dark field", "Ui/Field/Name", "has a contrast of",
         [this](bool faulty) {
             SceneObject& field = box("Field", {0.5f, 0.5f}, {0, 0}, {300, 60}, {0.16f, 0.22f, 0.35f, 1});
             text("Name", field, "PLAYER", {300, 60},
                  faulty ? glm::vec4(0.08f, 0.08f, 0.08f, 1) : glm::vec4(1.0f));
             return std::vector<CanvasRect>{};
         }},
        {"a coin counter under the top banner", "Ui/Coins/Count", "lies under a banner",
         [this, topBanner](bool faulty) {
             SceneObject& coins = box("Coins", {1, 1}, {-120, faulty ? -45.0f : -130.0f}, {200, 60}, kDark);
             text("Count", coins, "400", {200, 60});
             return std::vector<CanvasRect>{topBanner};
         }},
        {"a badge drawn over a caption", "Ui/Sign/Words", "is covered by Ui/Badge",
         [this](bool faulty) {
             SceneObject& sign = box("Sign", {0.5f, 0.5f}, {0, 0}, {300, 60}, kDark);
             text("Words", sign, "LEVEL 1", {300, 60});
             box("Badge", {0.5f, 0.5f}, {faulty ? 40.0f : 220.0f, 0}, {60, 60}, kDark);
             return std::vector<CanvasRect>{};
         }},
        {"a badge over a corner of a button", "Ui/Go", "is partly covered by Ui/Badge",
         [this](bool faulty) {
             button("Go", {0, 0});
             box("Badge", {0.5f, 0.5f}, {faulty ? 100.0f : 180.0f, 30}, {40, 40}, kDark);
             return std::vector<CanvasRect>{};
         }},
        {"a button partly off the screen", "Ui/Go", "lies partly outside the screen",
         [this](bool faulty) {
             button("Go", {faulty ? 600.0f : 400.0f, 0});
             return std::vector<CanvasRect>{};
         }},
    };
    for (const Fault& f : faults) {
        for (bool faulty : {false, true}) {
            SCOPED_TRACE(std::string(f.what) + (faulty ? "" : ", without the fault"));
            for (auto& child : canvas_->children())
                engine().world().destroy(*child);
            frame();
            std::vector<LayoutProblem> found = check(f.build(faulty));
            std::string all;
            for (const LayoutProblem& p : found)
                all += "\n  " + p.path + ": " + p.what;
            if (!faulty) {
                EXPECT_TRUE(found.empty()) << all;
                continue;
            }
            bool named = std::any_of(found.begin(), found.end(), [&](const LayoutProblem& p) {
                return p.path == f.path && p.what.find(f.message) != std::string::npos;
            });
            EXPECT_TRUE(named) << "expected " << f.path << ": ..." << f.message << "...; found:" << all;
        }
    }
}

}  // namespace
}  // namespace test::window
#endif
