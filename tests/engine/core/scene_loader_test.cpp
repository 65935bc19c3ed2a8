// Scene files are checked whole before anything enters the world; each error names the file, the JSON
// location and the reason.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/test_support.h"

namespace {

class SceneLoading : public test::EngineTest {};

// One row of the table below. `name` also becomes the suffix of the generated test's name, `text`
// goes to the loader as it stands, and each entry of `mentions` is looked for as a plain
// substring, so the wording around it is free to change.
struct BadScene {
    const char* name;
    std::string text;
    std::vector<std::string> mentions;  // the message names the file, the location and the reason
};

// Objects each the only child of the one before, `depth` deep.
std::string nestedChildren(int depth) {
    // Each object opens two JSON levels, itself and its `children` list, inside the two of the
    // outer object and the `objects` list. Depth 50 therefore gives 2 + 2 * 50 = 102 levels, which
    // stays under the limit of 128 and reaches the separate limit of 48 objects, while depth 20000
    // is stopped by the JSON limit.
    std::string text = R"({ "objects": [ )";
    for (int i = 0; i < depth; ++i)
        text += R"({ "name": "N", "children": [ )";
    // Closes as many lists and objects as were opened, so the text is well formed and depth is the
    // only thing wrong with it.
    for (int i = 0; i < depth; ++i)
        text += "] } ";
    return text + "] }";
}

// A field value of lists in lists, `depth` deep.
std::string nestedLists(int depth) {
    // The text before the first bracket is 77 characters long and leaves 5 levels open. Bracket k
    // stands at column 77 + k and opens level 5 + k, so level 129, the first beyond 128, opens at
    // bracket 124 in column 201. The table expects exactly that column, so changing this prefix
    // means changing the number there.
    return R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "label": )" +
           std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']') + " } ] } ] }";
}

// `field` is pasted in as raw JSON and must be a whole `"key": value` pair. The text before it is
// 68 characters long, so the value in `"hits": 1e999` begins at column 68 + 8 + 1 = 77, the column
// the table expects.
std::string recorderField(const std::string& field) {
    return R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", )" + field + " } ] } ] }";
}

// `size` is raw JSON too, a list of three numbers, so a row can put one bad value at a chosen
// index and expect that index at the end of the location.
std::string box(const std::string& size) {
    return R"({ "objects": [ { "name": "A", "components": [ { "type": "BoxCollider", "size": )" + size +
           " } ] } ] }";
}

// Names must stay distinct after the name generator below has turned spaces and punctuation into
// underscores, since GoogleTest does not accept two parameters of one name.
const BadScene kBadScenes[] = {
    {"malformed JSON",
     "{ \"objects\": [ { \"name\": \"A\" } \n ,, ] }",
     {"bad.json", "line 2", "malformed JSON"}},
    {"unknown component type",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Wizard" } ] } ] })",
     {"bad.json", "/objects/0/components/0/type", "unknown component type \"Wizard\""}},
    {"unknown field",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "lable": "x" } ] } ] })",
     {"/objects/0/components/0/lable", "unknown field \"lable\" of Recorder"}},
    {"wrong value type",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "hits": "many" } ] } ] })",
     {"/objects/0/components/0/hits", "expected an integer, found a text"}},
    {"missing object",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "other": "Nowhere/X" } ] } ] })",
     {"/objects/0/components/0/other", "no object at \"Nowhere/X\""}},
    {"missing asset",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "MeshRenderer", "material": "gold" } ] } ] })",
     {"/objects/0/components/0/material", "no asset named \"gold\""}},
    {"asset of the wrong kind",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "MeshRenderer", "material": "skin1" } ] } ] })",
     {"/objects/0/components/0/material", "is a Texture, not a Material"}},
    {"binding to an unknown action",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder" },
          { "type": "Button", "onClick": [ { "target": "A", "script": "Recorder", "action": "jump" } ] } ] } ] })",
     {"/objects/0/components/1/onClick/0/action", "Recorder has no action \"jump\""}},
    {"binding without its integer argument",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder" },
          { "type": "Button", "onClick": [ { "target": "A", "script": "Recorder", "action": "hit" } ] } ] } ] })",
     {"/objects/0/components/1/onClick/0", "needs an integer \"arg\""}},
    {"unknown prefab",
     R"({ "objects": [ { "prefab": "castle" } ] })",
     {"/objects/0/prefab", "no prefab named \"castle\""}},
    {"object without a name", R"({ "objects": [ { "tag": "x" } ] })", {"/objects/0/name", "needs a name"}},
    // Content deep enough to exhaust the stack of a recursive reader is refused before it is read.
    {"20000 nested children",
     nestedChildren(20000),
     {"bad.json", "line 1, column", "nest more than 128 levels deep"}},
    {"300000 nested lists in a field",
     nestedLists(300000),
     {"bad.json", "line 1, column 201:", "nest more than 128 levels deep"}},
    {"objects nested beyond the object limit",
     nestedChildren(50),
     {"bad.json", "/objects/0/children/0/children/0/children/0", "objects nest more than 48 levels deep"}},
    {"a number too large for any field",
     recorderField(R"("hits": 1e999)"),
     {"bad.json", "line 1, column 77:", "the number 1e999 is too large"}},
    {"an integer beyond the field's range",
     recorderField(R"("hits": 1e18)"),
     {"/objects/0/components/0/hits", "expected an integer from -2147483648 to 2147483647, found 1e+18"}},
    {"a child index too large to be any child's",
     recorderField(R"("other": "A/#99999999999999999999")"),
     {"bad.json", "/objects/0/components/0/other", "no object at \"A/#99999999999999999999\""}},
    {"a negative size",
     box("[1, -2, 1]"),
     {"/objects/0/components/0/size/1", "expected a number from 0 to 100000, found -2"}},
    {"a size no float can hold", box("[1e308, 1, 1]"), {"/objects/0/components/0/size/0", "found 1e+308"}},
    {"a binding argument beyond an integer",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder" },
          { "type": "Button", "onClick": [ { "target": "A", "script": "Recorder", "action": "hit", "arg": 5000000000 } ] } ] } ] })",
     {"/objects/0/components/1/onClick/0/arg", "expected an integer from"}},
};

// `WithParamInterface` only adds `GetParam()`. `TestWithParam` would bring in a second
// `testing::Test` base beside the one that comes through `EngineTest`.
class SceneLoadingErrors : public SceneLoading, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneLoadingErrors, areReportedWithFileLocationAndReasonAndNothingLoads) {
    // A good scene has to be running first, otherwise there would be nothing to show that a failed
    // load leaves the world alone.
    engine().launch();
    frames(1);
    const BadScene& bad = GetParam();
    std::string message;
    try {
        engine::SceneLoader(engine()).loadText(bad.text, "content/scenes/bad.json", "first");
        FAIL() << "a bad scene must not load";
    } catch (const engine::ContentError& e) {
        // The text is copied because the exception ends with this block and the checks come after
        // it. An exception of another type is not caught here and fails the test by itself.
        message = e.what();
    }
    for (auto& m : bad.mentions)
        EXPECT_NE(message.find(m), std::string::npos) << "missing \"" << m << "\" in: " << message;
    EXPECT_EQ(engine().world().sceneName(), "first") << "the current scene stays";
    EXPECT_EQ(engine().world().find("Wizard"), nullptr);
    // `Recorder::note` writes label, colon and moment, so a Recorder without a label writes
    // exactly ":created". The Recorders in the table carry no valid label, which makes this the
    // line one of them would leave.
    EXPECT_TRUE(test::journal().end() ==
                std::find(test::journal().begin(), test::journal().end(), ":created"))
        << "no moment of the bad scene ran";
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so "unknown field"
// becomes "unknown_field".
INSTANTIATE_TEST_SUITE_P(Table, SceneLoadingErrors, ::testing::ValuesIn(kBadScenes), [](const auto& info) {
    std::string n = info.param.name;
    // The cast to `unsigned char` matters because `isalnum` is undefined for negative values,
    // which a plain `char` may hold.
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
    // Checked before another frame runs, so the refusal has to be logged by the call itself.
    EXPECT_TRUE(logHas("\"nowhere\": it is not in the build list"));
    frames(1);
    // The frame in between lets the request for "second" take effect. The refused name must not
    // have replaced or cancelled it.
    EXPECT_EQ(engine().world().sceneName(), "second");
}

// The three mistakes are of different kinds and spread over two objects: a boolean where an
// integer belongs, a path that leads nowhere and an unregistered type. The loader has to carry on
// after a bad field and after a bad object, and put all of it in a single `ContentError`.
TEST_F(SceneLoading, everyErrorOfAFileIsReportedNotOnlyTheFirst) {
    engine().launch();
    const char* text =
        R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "hits": true, "other": "Q" } ] },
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

TEST_F(SceneLoading, referencesFindTheFirstObjectOfTheirNameAmongManyObjects) {
    engine().launch();
    // Forty roots (one name twice) and a parent with forty children: the loader indexes names of objects
    // with many children, and must find what a walk by name finds.
    std::string text = R"({ "objects": [ { "name": "Rack", "children": [ )";
    // `i % 39` gives the names Slot0 to Slot38 and then Slot0 again for the last child, so indices
    // 0 and 39 share a name.
    for (int i = 0; i < 40; ++i)
        text += std::string(i ? "," : "") + R"({ "name": "Slot)" + std::to_string(i % 39) + "\" }";
    text += "] }";
    // The same numbering for the roots. Rack is root 0, so the two called R0 are `roots[1]` and
    // `roots[40]`, and their labels "0" and "39" tell them apart.
    for (int i = 0; i < 40; ++i)
        text += R"(, { "name": "R)" + std::to_string(i % 39) +
                R"(", "components": [ { "type": "Recorder", "label": ")" + std::to_string(i) + "\" } ] }";
    text += R"(, { "name": "Pointers", "children": [
        { "name": "toRoot", "components": [ { "type": "Recorder", "other": "R0" } ] },
        { "name": "toChild", "components": [ { "type": "Recorder", "other": "Rack/Slot0" } ] },
        { "name": "byIndex", "components": [ { "type": "Recorder", "other": "Rack/#39" } ] },
        { "name": "missing", "components": [ { "type": "Recorder" } ] } ] } ] })";
    // The built scene is kept in this variable and its roots are compared directly, so the
    // references are checked within the scene itself.
    engine::BuiltScene scene = engine::SceneLoader(engine()).loadText(text, "many.json", "many");
    engine::SceneObject& pointers = *scene.roots.back();
    // `name` must be a direct child of Pointers that carries a Recorder.
    auto target = [&](const char* name) {
        return pointers.findChild(name)->getComponent<test::Recorder>()->other.get();
    };
    EXPECT_EQ(target("toRoot"), scene.roots[1].get()) << "the first root named R0, not the second";
    EXPECT_EQ(target("toChild"), scene.roots[0]->children()[0].get()) << "the first child named Slot0";
    // Child 39 is also called Slot0, so only the index form reaches it; the path by name stops at
    // child 0.
    EXPECT_EQ(target("byIndex"), scene.roots[0]->children()[39].get());
    // A reference field left out of the scene stays empty and is no error.
    EXPECT_EQ(target("missing"), nullptr);

    // A name none of the indexed objects has is reported, not taken for another of them.
    for (const char* absent : {"Rack/Slot39", "R39"}) {
        // Each round starts from the correct text, so exactly one reference is wrong at a time.
        // Both absent names are one past the end of the numbering, which stops at 38.
        std::string wrong = text;
        // 12 is the length of `"Rack/Slot0"` with its two quotes, so the whole JSON string is
        // swapped.
        wrong.replace(wrong.find("\"Rack/Slot0\""), 12, std::string("\"") + absent + "\"");
        std::string message;
        try {
            engine::SceneLoader(engine()).loadText(wrong, "many.json", "many");
        } catch (const engine::ContentError& e) {
            message = e.what();
        }
        // If the load succeeded, `message` would still be empty and this check would fail, so no
        // separate check for a missing exception is needed.
        EXPECT_NE(message.find(std::string("no object at \"") + absent + "\""), std::string::npos) << message;
    }
}

}  // namespace
