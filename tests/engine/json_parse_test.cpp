#include "engine/core/json_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Json;

namespace {

// `depth` containers nested in each other, innermost holding 1: [[[1]]] or {"a":{"a":1}}.
std::string Nested(std::size_t depth, bool objects) {
    std::string text;
    text.reserve(depth * 6 + 1);
    for (std::size_t i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
    return text;
}

TEST(ParseJson, RefusesNestingPastTheLimitWithAShortReason) {
    struct Case {
        std::size_t depth;
        bool objects;
        bool readable;
    } cases[] = {
        {engine::kMaxJsonDepth, false, true},  {engine::kMaxJsonDepth, true, true},   {engine::kMaxJsonDepth + 1, false, false},
        {engine::kMaxJsonDepth + 1, true, false}, {200000, false, false},              {200000, true, false},
    };
    for (const auto& c : cases) {
        const std::string text = Nested(c.depth, c.objects);
        std::string why;
        const Json j = engine::TryParseJson(text, &why);
        EXPECT_EQ(!j.is_discarded(), c.readable) << c.depth << (c.objects ? " objects" : " arrays");
        if (c.readable) {
            // Copying and writing recurse per level: both must work on anything accepted.
            const Json copy = j;
            EXPECT_EQ(copy.dump(), text);
        } else {
            EXPECT_EQ(why, "JSON nested deeper than 64 levels");
            EXPECT_THROW(engine::ParseJson(text), engine::JsonParseError);
        }
    }
    // A smaller limit for one reader.
    EXPECT_TRUE(engine::TryParseJson(Nested(3, false), nullptr, {.maxDepth = 2}).is_discarded());
    EXPECT_FALSE(engine::TryParseJson(Nested(2, false), nullptr, {.maxDepth = 2}).is_discarded());
}

// Whatever the text, the parser's own reading stays the reference: same values, same order,
// same refusals.
TEST(ParseJson, ReadsAsThePlainParserDoes) {
    const char* texts[] = {
        R"({"b":1,"a":[true,false,null],"c":{"z":"x","y":-2.5e3}})",
        R"({"k":1,"j":2,"k":3})",  // a repeated key keeps its first place and its last value
        R"([18446744073709551615,-9223372036854775808,1e308,0.1,"\u00e9\ud83d\ude00"])",
        R"("text")", "42", "null", " \n{ } ",
        "", "{", "[1,]", R"({"a" 1})", "01", "1e400", "[1] x", "\"\xff\"", "// c\n1", "{\"a\":1}{}",
    };
    for (const char* text : texts) {
        const Json reference = Json::parse(text, nullptr, false);
        std::string why;
        const Json ours = engine::TryParseJson(text, &why);
        ASSERT_EQ(ours.is_discarded(), reference.is_discarded()) << text;
        if (reference.is_discarded()) {
            EXPECT_TRUE(why.starts_with("not valid JSON: ")) << why;
            continue;
        }
        EXPECT_EQ(ours, reference) << text;
        EXPECT_EQ(ours.dump(), reference.dump()) << text;  // key order too
    }
    // Comments only where asked for.
    EXPECT_EQ(engine::ParseJson("/* a */ [1, // b\n 2]", {.allowComments = true}), Json::array({1, 2}));
    EXPECT_THROW(engine::ParseJson("/* a */ [1]"), engine::JsonParseError);
}

// The parser alone would stop at a NUL byte and drop what follows; JSON holds none anywhere.
TEST(ParseJson, ANulByteAnywhereMakesTheTextUnreadable) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::size_t offset;
    } cases[] = {
        {"{\"enableMusic\":false,\"enableSound\":true}\0{\"enableMusic\":true}"s, 40},
        {"{\"a\":1}\0"s, 7},
        {"\0{\"a\":1}"s, 0},
        {"{\"a\":\"x\0y\"}"s, 7},
        {"[1,\0 2]"s, 3},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_TRUE(engine::TryParseJson(c.text, &why).is_discarded()) << c.offset;
        EXPECT_EQ(why, "not valid JSON: a NUL byte at offset " + std::to_string(c.offset));
        EXPECT_THROW(engine::ParseJson(c.text), engine::JsonParseError);
    }
}

// Large objects take the indexed path; the order of the text and the rule for a repeated key
// must hold there just as for small ones.
TEST(ParseJson, LargeObjectsKeepTextOrderAndTheLastValueOfARepeatedKey) {
    constexpr std::size_t kKeys = 200000;
    std::vector<std::string> order;
    order.reserve(kKeys);
    std::string text = "{";
    for (std::size_t i = 0; i < kKeys; ++i) {
        order.push_back("k" + std::to_string((i * 7919) % kKeys));  // not sorted, every key once
        text += "\"" + order.back() + "\":" + std::to_string(i) + ",";
    }
    text += "\"" + order[3] + "\":\"again\",\"" + order[kKeys - 1] + "\":[1]}";
    const Json j = engine::ParseJson(text);
    ASSERT_EQ(j.size(), kKeys);
    std::size_t i = 0;
    bool inOrder = true;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) inOrder = inOrder && it.key() == order[i];
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(j.at(order[0]), 0);
    EXPECT_EQ(j.at(order[3]), "again");
    EXPECT_EQ(j.at(order[kKeys - 2]), kKeys - 2);
    EXPECT_EQ(j.at(order[kKeys - 1]), Json::array({1}));
    EXPECT_EQ(std::prev(j.end()).key(), order[kKeys - 1]);
}

TEST(ParseJson, ErrorTextsAndDescriptionsStayShortWhateverTheInput) {
    const std::string huge(900 * 1024, 'x');
    for (const std::string& text : {"\"" + huge, "[\"" + huge + "\" 1]", "{\"" + huge + "\"}", huge}) {
        std::string why;
        EXPECT_TRUE(engine::TryParseJson(text, &why).is_discarded());
        EXPECT_LE(why.size(), 200u) << why.substr(0, 300);
    }
    EXPECT_EQ(engine::DescribeJson(Json(huge)), "a text of 921600 bytes starting \"" + std::string(40, 'x') + "...\"");
    EXPECT_EQ(engine::DescribeJson(Json("ok")), "\"ok\"");
    EXPECT_EQ(engine::DescribeJson(Json::parse(R"({"a":1})")), "an object of 1 key");
    EXPECT_EQ(engine::DescribeJson(Json::array({1, 2})), "an array of 2 elements");
    EXPECT_EQ(engine::DescribeJson(Json(1e300)), "1e+300");
    EXPECT_EQ(engine::DescribeJson(Json(nullptr)), "null");
    // A cut never splits a character: "é" is two bytes.
    EXPECT_EQ(engine::ShortText("a\xC3\xA9z", 2), "a...");
    EXPECT_EQ(engine::ShortText("abc", 3), "abc");
}

TEST(PeekFirstArrayString, ReadsOnlyTheName) {
    struct Case {
        std::string text;
        const char* name;  // nullptr: none
    } cases[] = {
        {R"(["sc_x",{}])", "sc_x"},
        {"[\"sc_deep\"," + Nested(200000, false) + "]", "sc_deep"},  // the rest is the handler's to read
        {R"(["sc_cut")", "sc_cut"},
        {R"([1,"a"])", nullptr},
        {R"({"a":"b"})", nullptr},
        {R"("a")", nullptr},
        {"[", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::string name = "unchanged";
        const bool found = engine::PeekFirstArrayString(c.text, name);
        EXPECT_EQ(found, c.name != nullptr) << c.text.substr(0, 40);
        EXPECT_EQ(name, c.name ? c.name : "unchanged");
    }
}

}  // namespace
