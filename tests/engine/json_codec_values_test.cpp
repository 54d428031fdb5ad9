#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/json_codec.h"

using namespace engine;

namespace {

struct Mixed {
    std::vector<bool> flags;
    Color32 tint;
    std::vector<Color32> palette;
    ENGINE_FIELDS(flags, tint, palette)
};

TEST(JsonCodecValuesTest, BoolListsAndByteColoursRoundTrip) {
    Mixed m;
    m.flags = {true, false, true};
    m.tint = Color32(1, 2, 3, 4);
    m.palette = {Color32(255, 0, 0), Color32(0, 0, 0, 0)};
    const std::string text = JsonUtility::ToJson(m);
    EXPECT_EQ(text, R"({"flags":[true,false,true],"tint":{"r":1,"g":2,"b":3,"a":4},)"
                    R"("palette":[{"r":255,"g":0,"b":0,"a":255},{"r":0,"g":0,"b":0,"a":0}]})");
    Mixed back = JsonUtility::FromJson<Mixed>(text);
    EXPECT_EQ(back.flags, m.flags);
    EXPECT_EQ(back.tint, m.tint);
    EXPECT_EQ(back.palette, m.palette);
}

TEST(JsonCodecValuesTest, ByteColourChannelsAreClampedAndMissingOnesKept) {
    Mixed m;
    m.tint = Color32(9, 9, 9, 9);
    JsonUtility::FromJsonOverwrite(R"({"tint":{"r":300,"g":-5,"b":7.9},"flags":[1,0,"x"]})", m);
    EXPECT_EQ(m.tint, Color32(255, 0, 7, 9));
    EXPECT_EQ(m.flags, (std::vector<bool>{true, false, false}));
    JsonUtility::FromJsonOverwrite(R"({"tint":[10,20,30]})", m);
    EXPECT_EQ(m.tint, Color32(10, 20, 30, 255));
}

}  // namespace
