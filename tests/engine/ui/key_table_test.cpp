// The key table is content: read from keys.json, every fault a content error naming the file and the
// entry, and every action it names checked against the buttons of the scenes of the build list.
#include "engine/ui/key_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/test_support.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class KeyTableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes();
        fs::create_directories(content() / "scenes");
        write("build.json", R"(["one", "two"])");
        // One: a click binding, also on a hidden button (a scene's binding wherever it is shown).
        write("scenes/one.json", R"({"objects": [
            {"name": "R", "components": [{"type": "Recorder"}]},
            {"name": "Go", "components": [{"type": "Button",
                "onClick": [{"target": "R", "script": "Recorder", "action": "hit", "arg": 1}]}]},
            {"name": "Panel", "active": false, "children": [{"name": "Again", "components": [{"type": "Button",
                "onClick": [{"target": "R", "script": "Recorder", "action": "hit", "arg": 2}]}]}]}]})");
        // Two: a press binding, deep in the tree.
        write("scenes/two.json", R"({"objects": [
            {"name": "R", "components": [{"type": "Recorder"}]},
            {"name": "Canvas", "children": [{"name": "Horn", "components": [{"type": "Button",
                "onPress": [{"target": "R", "script": "Recorder", "action": "bump"}]}]}]}]})");
        // Not in the build list: what it binds counts for nothing.
        write("scenes/extra.json", R"({"objects": [
            {"name": "R", "components": [{"type": "Recorder"}]},
            {"name": "Go", "components": [{"type": "Button",
                "onClick": [{"target": "R", "script": "Recorder", "action": "bump"}]}]}]})");
    }
    fs::path content() const { return dir_.path() / "content"; }
    void write(const std::string& file, const std::string& text) { std::ofstream(content() / file) << text; }
    // The error that reading (and checking, with an engine on the content) the table `text` gives.
    std::string errorOf(const std::string& text, bool check = false) {
        write("keys.json", text);
        try {
            engine::KeyTable table = engine::KeyTable::read(content() / "keys.json");
            if (check) table.checkAgainst(engine::buttonActionsOf(engine(), engine().buildList()));
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
    engine::Engine& engine() {
        if (!engine_) {
            engine::EngineConfig config;
            config.contentDir = content();
            config.dataDir = dir_.path() / "data";
            config.echoLog = false;
            engine_ = std::make_unique<engine::Engine>(config);
        }
        return *engine_;
    }

    test::TempDir dir_{"key-table"};
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(KeyTableFileTest, AMalformedTableNamesTheEntryThatIsWrong) {
    struct Case {
        const char* table;
        const char* error;
    };
    const Case cases[] = {
        {R"({"controls": )", "keys.json: malformed JSON"},
        {R"([])", "keys.json: the document: an object with \"controls\" and \"drive\" is expected"},
        {R"({"control": {}})", "keys.json: control: unknown entry"},
        {R"({"controls": []})", "keys.json: controls: an object of controls by name is expected"},
        {R"({"controls": {"door": {"keys": ["F"]}}})", "keys.json: controls.door: no actions"},
        {R"({"controls": {"door": {"click": ["hit"]}}})",
         "keys.json: controls.door: no keys and no gamepad buttons"},
        {R"({"controls": {"door": {"keys": "F", "click": ["hit"]}}})",
         "keys.json: controls.door.keys: a list of keys is expected"},
        {R"({"controls": {"door": {"keys": ["F", ""], "click": ["hit"]}}})",
         "keys.json: controls.door.keys[1]: the name of one of the keys is expected"},
        {R"({"controls": {"door": {"keys": ["F"], "click": []}}})",
         "keys.json: controls.door.click: a list of actions is expected"},
        {R"({"controls": {"door": {"keys": ["F"], "click": ["hit"], "hold": ["bump"]}}})",
         "keys.json: controls.door: a control either clicks or holds, not both"},
        {R"({"controls": {"door": {"keys": ["F"], "press": ["hit"]}}})",
         "keys.json: controls.door.press: unknown entry"},
        {R"({"drive": {"gas": ["W"], "reverse": ["R"]}})", "keys.json: drive.reverse: unknown drive input"},
        {R"({"drive": {"gas": [3]}})", "keys.json: drive.gas[0]: the name of one of the keys is expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::string error = errorOf(c.table);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.rfind((content() / "keys.json").string(), 0), 0u) << "names the file: " << error;
    }
}

TEST_F(KeyTableFileTest, ControlsKeepTheirKeysActionsAndOrder) {
    ASSERT_EQ(errorOf(R"({"controls": {
        "go": {"keys": ["G", "Return"], "gamepad": ["a"], "click": ["hit", "hat"]},
        "horn": {"keys": ["H"], "hold": ["bump"]}},
        "drive": {"gas": ["W", "Up"]}})"),
              "");
    engine::KeyTable t = engine::KeyTable::read(content() / "keys.json");
    ASSERT_EQ(t.controls().size(), 2u);
    const engine::KeyControl* go = t.control("go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->keys, (std::vector<std::string>{"G", "Return"}));
    EXPECT_EQ(go->buttons, std::vector<std::string>{"a"});
    EXPECT_EQ(go->actions, (std::vector<std::string>{"hit", "hat"}));
    EXPECT_FALSE(go->held);
    EXPECT_TRUE(t.control("horn")->held);
    ASSERT_EQ(t.drive().size(), 1u);
    EXPECT_EQ(t.drive()[0].input, "gas");
    EXPECT_EQ(t.drive()[0].keys, (std::vector<std::string>{"W", "Up"}));
}

TEST_F(KeyTableFileTest, EveryActionMustBeBoundByAButtonOfTheBuildList) {
    engine::BoundActions bound = engine::buttonActionsOf(engine(), engine().buildList());
    EXPECT_EQ(bound.clicked, std::set<std::string>{"hit"});
    EXPECT_EQ(bound.pressed, std::set<std::string>{"bump"});
    EXPECT_EQ(
        errorOf(
            R"({"controls": {"go": {"keys": ["G"], "click": ["hit"]}, "horn": {"keys": ["H"], "hold": ["bump"]}}})",
            true),
        "");
    struct Case {
        const char* table;
        const char* error;
    };
    const Case cases[] = {
        // A renamed action is an error, not a key that does nothing; so is each action of a list.
        {R"({"controls": {"go": {"keys": ["G"], "click": ["hit", "hti"]}}})",
         R"(keys.json: controls.go.click[1]: no button of a scene of the build list is bound to "hti" in its click bindings)"},
        // Clicked only in a scene outside the build list.
        {R"({"controls": {"go": {"keys": ["G"], "click": ["bump"]}}})",
         R"(keys.json: controls.go.click[0]: no button of a scene of the build list is bound to "bump" in its click bindings)"},
        // A held key needs a press binding: a click binding does not hold.
        {R"({"controls": {"horn": {"keys": ["H"], "hold": ["hit"]}}})",
         R"(keys.json: controls.horn.hold[0]: no button of a scene of the build list is bound to "hit" in its press bindings)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::string error = errorOf(c.table, true);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A scene of the build list that does not build cannot be checked: its error is the answer.
    write("scenes/two.json", R"({"objects": [{"name": "Horn", "components": [{"type": "Buton"}]}]})");
    std::string error = errorOf(R"({"controls": {"go": {"keys": ["G"], "click": ["hit"]}}})", true);
    EXPECT_NE(error.find("two.json: /objects/0/components/0/type: unknown component type"), std::string::npos)
        << error;
}

TEST_F(KeyTableFileTest, ContentWithoutATableHasNoKeys) {
    EXPECT_TRUE(engine::KeyTable::readFrom(content()).empty());
    write("keys.json", R"({"drive": {"gas": ["W"]}})");
    EXPECT_FALSE(engine::KeyTable::readFrom(content()).empty());
}

}  // namespace
