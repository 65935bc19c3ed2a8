// The content files' JSON document reads every text as the JSON library's own parse does: the same values
// of the same kinds, object members in the library's order (a repeated key keeping its last value), the
// same error at the same byte for text that is not JSON, and the same compact text when a value is
// quoted in a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/json_document.h"

namespace {

using engine::JsonDocument;
using engine::JsonValue;
using nlohmann::json;

// Walks both trees side by side; a difference names the path where it is.
void expectSame(const JsonValue& ours, const json& theirs, const std::string& path) {
    // Traces nest with the recursion, so a failure deep in a tree lists the path of each level
    // above it.
    SCOPED_TRACE(path.empty() ? "/" : path);
    // The library's kind picks the branch and ours must match it. A failed ASSERT leaves just this
    // call; the caller goes on with the next element or member, so one run can report several
    // differences.
    switch (theirs.type()) {
        case json::value_t::null:
            EXPECT_TRUE(ours.isNull());
            return;
        case json::value_t::boolean:
            ASSERT_TRUE(ours.isBoolean());
            EXPECT_EQ(ours.boolean(), theirs.get<bool>());
            return;
        case json::value_t::number_integer:
            ASSERT_EQ(ours.type(), JsonValue::Type::Integer);
            EXPECT_EQ(ours.integer(), theirs.get<long long>());
            return;
        case json::value_t::number_unsigned:
            ASSERT_EQ(ours.type(), JsonValue::Type::Unsigned);
            // 18446744073709551615 does not fit a long long, and the library's conversion wraps it
            // to -1; integer() must wrap in the same way. The check of number() below covers the
            // real magnitude.
            EXPECT_EQ(ours.integer(), theirs.get<long long>());
            EXPECT_EQ(ours.number(), theirs.get<double>());
            return;
        case json::value_t::number_float:
            ASSERT_EQ(ours.type(), JsonValue::Type::Float);
            // Compared exactly, not within a tolerance: both parsers must arrive at the same
            // double.
            EXPECT_EQ(ours.number(), theirs.get<double>());
            return;
        case json::value_t::string:
            ASSERT_TRUE(ours.isString());
            EXPECT_EQ(std::string(ours.text()), theirs.get<std::string>());
            return;
        case json::value_t::array:
            ASSERT_TRUE(ours.isArray());
            // Has to be an ASSERT, because the loop indexes our array by the library's size.
            ASSERT_EQ(ours.size(), theirs.size());
            for (std::size_t i = 0; i < theirs.size(); ++i)
                expectSame(ours[i], theirs[i], path + "/" + std::to_string(i));
            return;
        case json::value_t::object: {
            ASSERT_TRUE(ours.isObject());
            ASSERT_EQ(ours.size(), theirs.size());
            std::size_t i = 0;
            // The library keeps object members sorted by key, not in file order, so this walk also
            // proves the order of members().
            for (auto it = theirs.begin(); it != theirs.end(); ++it, ++i) {
                EXPECT_EQ(std::string(ours.members()[i].key), it.key()) << "member " << i;
                ASSERT_NE(ours.find(it.key()), nullptr) << it.key();
                // Compares addresses: find() must return the stored member itself, not a copy or
                // an earlier duplicate.
                EXPECT_EQ(ours.find(it.key()), &ours.members()[i].value);
                expectSame(ours.members()[i].value, *it, path + "/" + it.key());
            }
            return;
        }
        // The library's other kinds, binary and discarded, do not come out of a successful parse
        // of text.
        default:
            FAIL() << "unexpected kind";
    }
}

TEST(JsonDocument, readsEveryTextAsTheLibraryDoes) {
    std::string manyKeys = "{";
    // Writes k40 down to k1, with a comma before all but the first. Sorted as text they run k1,
    // k10, k11 and so on, so neither file order nor numeric order would pass.
    for (int i = 40; i > 0; --i)
        manyKeys += (i < 40 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    // Repeats a key in a large object: 41 members are written, 40 remain, and k7 holds "again"
    // instead of 7.
    manyKeys += ",\"k7\":\"again\"}";
    // The number list sits on the edges of the kinds: the largest unsigned and smallest signed
    // 64-bit values, and a 30-digit integer that fits neither and becomes a float. Keys include an
    // empty one and one outside ASCII, which sorts after the letters.
    const std::vector<std::string> texts = {
        R"({"name": "Bus", "active": false, "tag": null, "position": [1, -2.5, 3e2]})",
        R"({"b": 1, "a": 2, "c": {"z": [], "y": {}, "x": ""}})",
        R"({"key": 1, "other": 2, "key": "last wins", "key": [3]})",
        R"([0, -1, 18446744073709551615, -9223372036854775808, 1.0, 0.1, 1e-300, 123456789012345678901234567890])",
        R"(["tab\tquote\"slash\\", "\u00e9\u20ac\ud83d\ude8c", "Gra\u00dfe Stra\u00dfe", ""])",
        R"({"": "empty key", "\u00e9": 1, "Z": 2, "a": 3})",
        R"([[[[[["deep"]]]]], {"a": {"b": {"c": {}}}}])",
        "  \n\t 42 \n",
        manyKeys,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        JsonDocument doc = JsonDocument::parse(text);
        expectSame(doc.root(), json::parse(text), "");
        EXPECT_EQ(doc.root().dump(), json::parse(text).dump());
    }
}

TEST(JsonDocument, textThatIsNotJsonFailsAtTheSameByteWithTheSameMessage) {
    const std::vector<std::string> texts = {"",        "{",       "[1, 2,]",         R"({"a" 1})",
                                            "[1] [2]", R"("\x")", R"({"a": tru})",   "[1e999]",
                                            "[01]",    "\"open",  "{\"a\": [1, {]}", "nul"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string expected, actual;
        // Stay zero for errors that carry no byte. "[1e999]" is such a case: it is well formed,
        // but the number overflows, and the library raises an out-of-range error instead of a
        // parse error.
        std::size_t expectedByte = 0, actualByte = 0;
        try {
            [[maybe_unused]] json parsed = json::parse(text);
            ADD_FAILURE() << "the library took it";
        } catch (const json::parse_error& e) {
            // This handler has to stand before the one for json::exception, its base class, which
            // would otherwise catch parse errors and lose the byte.
            expected = e.what();
            expectedByte = e.byte;
        } catch (const json::exception& e) {
            expected = e.what();
        }
        try {
            [[maybe_unused]] JsonDocument parsed = JsonDocument::parse(text);
            // Recorded without stopping, so the remaining texts are still tried; actual stays
            // empty and the comparison below fails as well.
            ADD_FAILURE() << "the document took it";
        } catch (const json::parse_error& e) {
            actual = e.what();
            actualByte = e.byte;
        } catch (const json::exception& e) {
            actual = e.what();
        }
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(actualByte, expectedByte);
    }
}

TEST(JsonDocument, valuesKeepTheirPlaceWhenTheDocumentMoves) {
    JsonDocument doc = JsonDocument::parse(R"({"objects": [{"name": "Stop"}]})");
    // Raw pointers into the tree are taken before the move and compared after it. The move must
    // hand over the storage whole, since copying or rebuilding the values would leave such
    // pointers dangling.
    const JsonValue* root = &doc.root();
    const JsonValue* name = doc.root().find("objects")->elements()[0].find("name");
    std::vector<JsonDocument> kept;
    kept.push_back(std::move(doc));
    EXPECT_EQ(&kept.back().root(), root);
    EXPECT_EQ(kept.back().root().find("objects")->elements()[0].find("name"), name);
    EXPECT_EQ(name->text(), "Stop");
}

TEST(JsonDocument, askingTheWrongKindGivesNothing) {
    JsonDocument doc = JsonDocument::parse(R"({"list": [1, 2], "text": "7", "number": 2.9})");
    const JsonValue& root = doc.root();
    EXPECT_EQ(root.find("missing"), nullptr);
    // Asking the wrong kind yields null, zero, false or an empty range instead of throwing, so a
    // reader that needs to tell "missing" from "zero" has to check the kind first.
    EXPECT_EQ(root.find("list")->find("list"), nullptr) << "a list has no members";
    EXPECT_TRUE(root.find("text")->elements().empty());
    EXPECT_EQ(root.find("text")->size(), 0u) << "a text has no elements";
    // The text "7" is not converted, although it looks like a number.
    EXPECT_EQ(root.find("text")->number(), 0.0);
    EXPECT_TRUE(root.find("number")->text().empty());
    EXPECT_EQ(root.find("number")->integer(), 2) << "cut towards zero, as the library converts";
    EXPECT_FALSE(root.find("list")->boolean());
}

}  // namespace
