// The build list is content: a content folder's build.json names its scenes in build order, and the
// engine checks it when it starts, so a list naming a scene without a file is a content error that names
// the file and the entry, not a failure at the first load of that scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class BuildListTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_ / "content" / "scenes");
        fs::create_directories(folder_ / "content" / "assets");
        std::ofstream(folder_ / "content" / "assets" / "none.json") << R"({ "assets": [] })";
    }
    void scene(const std::string& file) {
        std::ofstream(folder_ / "content" / "scenes" / file) << R"({ "objects": [ { "name": "Here" } ] })";
    }
    void buildList(const std::string& json) { std::ofstream(folder_ / "content" / "build.json") << json; }
    engine::EngineConfig config() {
        engine::EngineConfig c;
        c.contentDir = folder_ / "content";
        c.dataDir = folder_ / "data";
        c.echoLog = false;
        return c;
    }
    // The message of the content error that starting (and launching) an engine on the folder raises.
    std::string problem() {
        try {
            engine::Engine e(config());
            e.launch();
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        return "";
    }
    test::TempDir folder_{"build-list"};
};

TEST_F(BuildListTest, TheListNamesTheScenesInBuildOrderAndASpaceStandsForAnUnderscoreInTheFileName) {
    scene("first.json");
    scene("second_scene.json");
    buildList(R"(["first", "second scene"])");
    engine::Engine e(config());
    ASSERT_EQ(e.buildList().size(), 2u);
    EXPECT_EQ(e.buildIndexOf("second scene"), 1);
    e.launch();
    EXPECT_EQ(e.world().sceneName(), "first");
}

TEST_F(BuildListTest, BadListsAreContentErrorsNamingTheFileAndTheEntry) {
    scene("first.json");
    struct Case {
        const char* list;  // the build.json text, or null for none
        const char* says;
    };
    const Case cases[] = {
        {R"(["first", "nowhere"])", "build.json: entry 1 \"nowhere\" names no scene"},
        {R"(["first", "Nowhere"])", "build.json: entry 1 \"Nowhere\" names no scene"},
        {R"([])", "build.json: the build list is a list of scene names"},
        {R"(["first", 3])", "build.json: the build list is a list of scene names"},
        {R"({"first": 0})", "build.json: the build list is a list of scene names"},
        {nullptr, "build.json: no build list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "no build.json");
        fs::remove(folder_ / "content" / "build.json");
        if (c.list) buildList(c.list);
        std::string said = problem();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find((folder_ / "content").string()), std::string::npos) << said;
    }
}

}  // namespace
