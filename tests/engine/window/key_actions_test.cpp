/*
 * Presses keys and pad buttons in the fixture's "controls" scene and counts, by action name in the
 * probe's calls, which bound actions ran. Keys enter through the session's key call, while pad
 * buttons are queued as SDL events and pumped, so both ways in are covered. The plain tests below
 * need no scene of their own: they build a KeyMap straight from a key table, broken or the game's
 * own, and check the errors or the lookups. One of them starts a whole engine on a copy of the
 * content, to see the start refused.
 */
#if BUSLINE_HAS_WINDOW
// Keys and gamepad buttons work the buttons that the content's key table ties them to (the window
// fixture's keys.json): through the window's key path, as the key events bring them.
#include "engine/window/key_actions.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "engine/window/window_harness.h"
#include "tests/support/temp_dir.h"

namespace test::window {
namespace {

class KeyActionsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        load("controls");
    }
    // Press and release come with no frame between them, so the tests that check a count straight
    // afterwards also require the action to run within the key call itself.
    void tap(SDL_Keycode key) {
        session().key(key, true);
        session().key(key, false);
    }
    // The event goes through SDL's queue and is pumped at once, so its effect is in place when
    // this returns. Press and release are separate calls, which lets a test hold the button.
    void padButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        SDL_PushEvent(&e);
        session().pumpEvents();
    }
};

TEST_F(KeyActionsTest, AKeyClicksTheButtonBoundToItsAction) {
    tap(SDLK_e);
    EXPECT_EQ(probe().calls["startbus"], 1);
    // The first indicator button is not interactable: the key finds the one that is.
    tap(SDLK_q);
    EXPECT_EQ(probe().calls["leftind"], 1);
    // With this one inactive, only the indicator button that is not interactable is left, so the
    // next Q must leave the count at 1.
    engine().world().find("Canvas/Indicator")->setActive(false);
    tap(SDLK_q);
    EXPECT_EQ(probe().calls["leftind"], 1) << "no usable button, no action";
    tap(SDLK_j);
    // Reading a count with [] adds an entry for that name, so the size is 2 only because startbus
    // and leftind are the only names used so far. A check of another name above this line would
    // change it.
    EXPECT_EQ(probe().calls.size(), 2u) << "a key the table does not name does nothing";
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    padButton(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(probe().calls["startbus"], 2) << "the gamepad's button of the same control";
}

TEST_F(KeyActionsTest, TheHornKeysHoldTheirButton) {
    for (SDL_Keycode key : {SDLK_h, SDLK_SPACE}) {
        // Each key starts from zero, so the second round cannot pass on the counts of the first.
        probe().calls.clear();
        session().key(key, true);
        // The repeat must not press the button again: horndown stays at 1 until the key is
        // released.
        session().key(key, true, true);  // the keyboard's repeat while held
        EXPECT_EQ(probe().calls["horndown"], 1);
        EXPECT_EQ(probe().calls["hornup"], 0);
        session().key(key, false);
        EXPECT_EQ(probe().calls["hornup"], 1);
    }
    padButton(SDL_CONTROLLER_BUTTON_X, true);
    // The counts are not cleared after the loop: one press from the Space round and one from the
    // pad make 2.
    EXPECT_EQ(probe().calls["horndown"], 2);
    padButton(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_EQ(probe().calls["hornup"], 2);
}

TEST_F(KeyActionsTest, EscapePausesAndResumesWhenAResumeButtonIsShown) {
    tap(SDLK_ESCAPE);
    EXPECT_EQ(probe().calls["pause"], 1);
    frame();
    tap(SDLK_p);
    EXPECT_EQ(probe().calls["resume"], 1);
    // P pressed while paused must resume only; a count of 2 here would mean that it had paused
    // again as well.
    EXPECT_EQ(probe().calls["pause"], 1);
}

TEST_F(KeyActionsTest, TheDrivingKeysGiveTheirDriveInput) {
    session().key(SDLK_UP, true);
    frame();
    EXPECT_EQ(engine().input().drive().throttle, 1.0f);
    session().key(SDLK_UP, false);
    session().key(SDLK_s, true);
    frame();
    // Throttle must fall back to 0 once Up is released, so the brake is seen alone and not on top
    // of leftover gas.
    EXPECT_EQ(engine().input().drive().throttle, 0.0f);
    EXPECT_EQ(engine().input().drive().brake, 1.0f);
}

TEST_F(KeyActionsTest, ButtonsAreFoundByTheirBindingsInClickOrPressLists) {
    const engine::World& world = engine().world();
    // The last argument picks the list that is searched: false for click bindings, true for press
    // bindings.
    EXPECT_EQ(engine::window::findButtonFor(world, {"horndown"}, false), nullptr)
        << "horndown is a press binding";
    engine::Button* horn = engine::window::findButtonFor(world, {"horndown"}, true);
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->object().name(), "Horn");
    // The earlier action in the list wins even when a later one's button comes first in the scene.
    EXPECT_EQ(engine::window::findButtonFor(world, {"pause", "startbus"}, false)->object().name(), "Pause");
}

// The names of a key table meet the keyboard and the gamepad: each fault is a content error naming the
// file and the entry.
TEST(KeyMapTest, NamesThatAreNoKeysAndKeysGivenTwiceAreContentErrors) {
    struct Case {
        const char* table;
        const char* error;
    };
    // Each table holds one fault, and the error points at the later of two clashing entries. Key
    // names match whatever their case: "F" for the door and "f" for the horn are one key, so the
    // horn's entry is reported, spelled as it was written there.
    const Case cases[] = {
        {R"({"controls": {"door": {"keys": ["Ff"], "click": ["door"]}}})",
         R"(keys.json: controls.door.keys[0]: "Ff" is not the name of a key)"},
        {R"({"controls": {"door": {"keys": ["F"], "gamepad": ["z"], "click": ["door"]}}})",
         R"(keys.json: controls.door.gamepad[0]: "z" is not a gamepad button)"},
        {R"({"controls": {"door": {"keys": ["F12"], "click": ["door"]}}})",
         "keys.json: controls.door.keys[0]: the window keeps F12 for itself"},
        {R"({"controls": {"door": {"keys": ["F"], "click": ["door"]}, "horn": {"keys": ["f"], "hold": ["h"]}}})",
         R"(keys.json: controls.horn.keys[0]: the key f already works the control "door")"},
        {R"({"controls": {"door": {"keys": ["W"], "click": ["door"]}}, "drive": {"gas": ["Up", "w"]}})",
         R"(keys.json: drive.gas[1]: the key w already works the control "door")"},
        {R"({"controls": {"a": {"gamepad": ["b"], "click": ["x"]}, "b": {"gamepad": ["B"], "click": ["y"]}}})",
         R"(keys.json: controls.b.gamepad[0]: the gamepad button "B" already works the control "a")"},
    };
    test::TempDir dir("key-map");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The stream is a temporary that closes at the end of this statement, so the table is
        // fully on disk before it is read, and it replaces the one from the previous case.
        std::ofstream(dir.path() / "keys.json") << c.table;
        try {
            // Reading the table and building the map share the try block, so a fault may be
            // reported by either step.
            engine::window::KeyMap map(engine::KeyTable::read(dir.path() / "keys.json"));
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// A key table whose action no button of the build list's scenes is bound to stops the game before its
// window opens, naming the file and the entry.
TEST(KeyMapTest, ARenamedActionStopsTheWindowsStart) {
    useOffscreenDrivers();
    registerTestTypes();
    engine::types().add<WindowProbe>("WindowProbe");
    test::TempDir dir("key-map-start");
    // The content is copied because keys.json is overwritten next; the shared fixture stays as it
    // is for the other tests.
    std::filesystem::copy(fixtures() / "window_content", dir.path() / "content",
                          std::filesystem::copy_options::recursive);
    // The bad action stands second, after one that has a button, so the error has to name click[1]
    // and not merely the control.
    std::ofstream(dir.path() / "content" / "keys.json")
        << R"({"controls": {"engine": {"keys": ["E"], "click": ["startbus", "startengine"]}}})";
    engine::EngineConfig config;
    config.contentDir = dir.path() / "content";
    config.dataDir = dir.path() / "data";
    config.echoLog = false;
    config.headless = false;
    engine::Engine engine(config);
    engine.launch();
    EXPECT_EQ(engine::window::run(engine, {}), 2);
    bool named = false;
    // One and the same line must be an error, name the entry and quote the action; named stays
    // true once such a line is found.
    for (const auto& line : engine.log().lines())
        named =
            named || (line.level == engine::Log::Level::Error &&
                      line.text.find("keys.json: controls.engine.click[1]: no button") != std::string::npos &&
                      line.text.find("\"startengine\"") != std::string::npos);
    EXPECT_TRUE(named);
}

// The README's keyboard table, as the game's key table gives it to the window.
TEST(KeyMapTest, TheGameKeysAreTheOnesOfTheReadme) {
    engine::window::KeyMap map(
        engine::KeyTable::read(std::filesystem::path(BUSLINE_CONTENT_DIR) / "keys.json"));
    const std::pair<SDL_Keycode, const char*> controls[] = {
        {SDLK_e, "engine"},       {SDLK_f, "door"},           {SDLK_h, "horn"},
        {SDLK_SPACE, "horn"},     {SDLK_q, "left indicator"}, {SDLK_r, "right indicator"},
        {SDLK_l, "headlights"},   {SDLK_c, "camera"},         {SDLK_b, "seat belt"},
        {SDLK_g, "drive gear"},   {SDLK_v, "reverse gear"},   {SDLK_m, "mirror"},
        {SDLK_n, "announcement"}, {SDLK_t, "respawn"},        {SDLK_TAB, "map"},
        {SDLK_ESCAPE, "pause"},   {SDLK_p, "pause"},
    };
    for (auto [key, name] : controls) {
        const engine::KeyControl* c = map.controlForKey(key);
        // The null check lets a key without a control fail with "works nothing" in the message
        // instead of crashing the test.
        EXPECT_TRUE(c && c->name == name) << SDL_GetKeyName(key) << " works " << (c ? c->name : "nothing");
    }
    using engine::window::DriveKey;
    const std::pair<SDL_Keycode, DriveKey> drive[] = {
        {SDLK_w, DriveKey::Gas},      {SDLK_UP, DriveKey::Gas},      {SDLK_s, DriveKey::Brake},
        {SDLK_DOWN, DriveKey::Brake}, {SDLK_a, DriveKey::Left},      {SDLK_LEFT, DriveKey::Left},
        {SDLK_d, DriveKey::Right},    {SDLK_RIGHT, DriveKey::Right},
    };
    for (auto [key, input] : drive)
        EXPECT_EQ(map.driveKeyFor(key), input) << SDL_GetKeyName(key);
    EXPECT_TRUE(map.controlForKey(SDLK_F12) == nullptr && !map.driveKeyFor(SDLK_F11));
}

}  // namespace
}  // namespace test::window
#endif
