/*
 * Checks the JSON text that JsonUtility writes for structs listing their members in ENGINE_FIELDS,
 * and how such text is read back. Reading starts from the member defaults and replaces only what
 * the text supplies in a fitting kind.
 */
#include <gtest/gtest.h>

#include "engine/core/json_codec.h"

namespace {

struct Inner {
    int count = 3;
    std::vector<std::string> names{"a"};
    ENGINE_FIELDS(count, names)
};

// Level, title and the nested values have defaults that are not zero or empty, so a field left
// alone can be told from one that was cleared.
struct Record {
    int level = 1;
    float speed = 0;
    bool on = true;
    std::string title = "x";
    engine::Vector3 where{1, 2, 3};
    Inner inner;
    std::vector<float> weights;
    ENGINE_FIELDS(level, speed, on, title, where, inner, weights)
};

TEST(JsonUtility, WritesCompactlyInDeclarationOrderWithFloatZeroAsZeroPointZero) {
    Record r;
    r.weights = {0.1f, 2};
    EXPECT_EQ(engine::JsonUtility::ToJson(r),
              R"({"level":1,"speed":0.0,"on":true,"title":"x","where":{"x":1.0,"y":2.0,"z":3.0},)"
              R"("inner":{"count":3,"names":["a"]},"weights":[0.1,2.0]})");
}

TEST(JsonUtility, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    auto r = engine::JsonUtility::FromJson<Record>(R"({"speed":2.5,"bogus":[1,2],"inner":{"count":9},"title":7})");
    EXPECT_EQ(r.level, 1);
    EXPECT_FLOAT_EQ(r.speed, 2.5f);
    EXPECT_EQ(r.inner.count, 9);
    EXPECT_EQ(r.inner.names, std::vector<std::string>{"a"});
    EXPECT_EQ(r.title, "x");  // a value of the wrong kind leaves the field alone
}

TEST(JsonUtility, RoundTripsAndRejectsTextThatIsNotAnObject) {
    Record r;
    r.level = 42;
    r.where = {-0.5f, 1e-3f, 7};
    r.weights = {1.0f / 3};
    auto back = engine::JsonUtility::FromJson<Record>(engine::JsonUtility::ToJson(r));
    EXPECT_EQ(back.level, 42);
    EXPECT_EQ(back.where, r.where);
    EXPECT_EQ(back.weights, r.weights);
    // "[1,2]" and "42" are valid JSON; they are refused because the top level must be an object.
    for (const char* bad : {"", "not json", "[1,2]", "42", "{\"level\":"})
        EXPECT_THROW(engine::JsonUtility::FromJson<Record>(bad), std::invalid_argument) << bad;
}

}  // namespace
