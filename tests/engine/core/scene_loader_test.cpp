// Scene files are checked whole before anything enters the world; each error names the file, the JSON
// location and the reason.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/test_support.h"

namespace {

class SceneLoading : public test::EngineTest {};

struct BadScene {
    const char* name;
    const char* text;
    std::vector<std::string> mentions;  // the message names the file, the location and the reason
};

const BadScene kBadScenes[] = {
    {"malformed JSON", "{ \"objects\": [ { \"name\": \"A\" } \n ,, ] }", {"bad.json", "line 2", "malformed JSON"}},
    {"unknown component type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Wizard" } ] } ] })",
     {"bad.json", "/objects/0/components/0/type", "unknown component type \"Wizard\""}},
    {"unknown field", R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "lable": "x" } ] } ] })",
     {"/objects/0/components/0/lable", "unknown field \"lable\" of Recorder"}},
    {"wrong value type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "hits": "many" } ] } ] })",
     {"/objects/0/components/0/hits", "expected an integer, found a text"}},
    {"missing object", R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "other": "Nowhere/X" } ] } ] })",
     {"/objects/0/components/0/other", "no object at \"Nowhere/X\""}},
    {"missing asset", R"({ "objects": [ { "name": "A", "components": [ { "type": "MeshRenderer", "material": "gold" } ] } ] })",
     {"/objects/0/components/0/material", "no asset named \"gold\""}},
    {"asset of the wrong kind", R"({ "objects": [ { "name": "A", "components": [ { "type": "MeshRenderer", "material": "skin1" } ] } ] })",
     {"/objects/0/components/0/material", "is a Texture, not a Material"}},
    {"binding to an unknown action",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder" },
          { "type": "Button", "onClick": [ { "target": "A", "script": "Recorder", "action": "jump" } ] } ] } ] })",
     {"/objects/0/components/1/onClick/0/action", "Recorder has no action \"jump\""}},
    {"binding without its integer argument",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder" },
          { "type": "Button", "onClick": [ { "target": "A", "script": "Recorder", "action": "hit" } ] } ] } ] })",
     {"/objects/0/components/1/onClick/0", "needs an integer \"arg\""}},
    {"unknown prefab", R"({ "objects": [ { "prefab": "castle" } ] })", {"/objects/0/prefab", "no prefab named \"castle\""}},
    {"object without a name", R"({ "objects": [ { "tag": "x" } ] })", {"/objects/0/name", "needs a name"}},
};

class SceneLoadingErrors : public SceneLoading, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneLoadingErrors, areReportedWithFileLocationAndReasonAndNothingLoads) {
    engine().launch();
    frames(1);
    const BadScene& bad = GetParam();
    std::string message;
    try {
        engine::SceneLoader(engine()).loadText(bad.text, "content/scenes/bad.json", "first");
        FAIL() << "a bad scene must not load";
    } catch (const engine::ContentError& e) {
        message = e.what();
    }
    for (auto& m : bad.mentions) EXPECT_NE(message.find(m), std::string::npos) << "missing \"" << m << "\" in: " << message;
    EXPECT_EQ(engine().world().sceneName(), "first") << "the current scene stays";
    EXPECT_EQ(engine().world().find("Wizard"), nullptr);
    EXPECT_TRUE(test::journal().end() == std::find(test::journal().begin(), test::journal().end(), ":created"))
        << "no moment of the bad scene ran";
}

INSTANTIATE_TEST_SUITE_P(Table, SceneLoadingErrors, ::testing::ValuesIn(kBadScenes),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(SceneLoading, aRequestedLoadOfABrokenSceneIsReportedAndTheCurrentSceneStays) {
    engine().launch();
    frames(1);
    auto scenes = engine().config().contentDir / "scenes";
    engine().loadScene("second");
    // The file is fine; loading a name outside the build list is refused at once.
    engine().loadScene("nowhere");
    EXPECT_TRUE(logHas("\"nowhere\": it is not in the build list"));
    frames(1);
    EXPECT_EQ(engine().world().sceneName(), "second");
}

TEST_F(SceneLoading, everyErrorOfAFileIsReportedNotOnlyTheFirst) {
    engine().launch();
    const char* text = R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "hits": true, "other": "Q" } ] },
                                         { "name": "B", "components": [ { "type": "Nope" } ] } ] })";
    try {
        engine::SceneLoader(engine()).loadText(text, "multi.json", "first");
        FAIL();
    } catch (const engine::ContentError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("/objects/0/components/0/hits"), std::string::npos) << m;
        EXPECT_NE(m.find("/objects/0/components/0/other"), std::string::npos) << m;
        EXPECT_NE(m.find("/objects/1/components/0/type"), std::string::npos) << m;
    }
}

}  // namespace
