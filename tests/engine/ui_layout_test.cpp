#include <gtest/gtest.h>

#include "engine/core/types.h"
#include "engine/core/world.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

class UiLayoutTest : public UiTest {};

struct LayoutCase {
    const char* name;
    int screenW, screenH;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expectedWorld;  // screen pixels, y up
};

// 1080 x 1920 is the reference (scale 1); 540 x 960 halves everything; a taller 1080 x 2400 screen
// matched on width keeps scale 1 and grows the canvas to 1080 x 2400 units.
const LayoutCase kLayout[] = {
    {"centred", 1080, 1920, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {450, 930, 200, 100}},
    {"centred_half", 540, 960, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {225, 465, 100, 50}},
    {"stretched", 1080, 1920, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 1040, 1860}},
    {"stretched_half", 540, 960, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {10, 15, 520, 930}},
    {"top_right", 1080, 1920, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 1860, 100, 50}},
    {"top_right_half", 540, 960, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {485, 930, 50, 25}},
    {"top_right_tall", 1080, 2400, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 2340, 100, 50}},
    {"bottom_strip_pivot_low", 1080, 1920, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {0, 30, 1080, 120}},
    {"bottom_strip_pivot_low_half", 540, 960, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {0, 15, 540, 60}},
};

TEST_F(UiLayoutTest, AnchorsPivotAndSizeDeltaPlaceTheRectOnScreen) {
    for (const auto& c : kLayout) {
        SCOPED_TRACE(c.name);
        World::Reset();
        RegisterEngineTypes();
        Screen::SetSize(c.screenW, c.screenH);
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = MakeRect(canvas->transform(), "E", c.anchored, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
        const Rect w = rt->WorldRect();
        EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3f);
        EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3f);
        EXPECT_NEAR(w.width, c.expectedWorld.width, 1e-3f);
        EXPECT_NEAR(w.height, c.expectedWorld.height, 1e-3f);
        // rect is in canvas units, around the pivot.
        EXPECT_NEAR(rt->rect().width * canvas->scaleFactor(), c.expectedWorld.width, 1e-3f);
        EXPECT_NEAR(rt->rect().x, -c.pivot.x * rt->rect().width, 1e-3f);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
    }
}

TEST_F(UiLayoutTest, ScaleFactorMatchesWidthHeightOrABlend) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    Screen::SetSize(540, 1920);  // width half the reference, height equal
    scaler->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    scaler->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    scaler->matchWidthOrHeight = 0.5f;  // log-space: the geometric mean
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(0.5f), 1e-5f);
}

TEST_F(UiLayoutTest, NestedRectsFollowTheirParentAndAResizedScreen) {
    Canvas* canvas = MakeCanvas();
    // A panel filling the top half, a button at its bottom-left corner.
    RectTransform* panel = MakeRect(canvas->transform(), "Panel", {0, 0}, {0, 0}, {0, 0.5f}, {1, 1});
    RectTransform* button = MakeRect(panel, "Button", {20, 20}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    EXPECT_EQ(button->WorldRect(), Rect(20, 980, 100, 100));
    Screen::SetSize(540, 960);
    Canvas::SyncAll();
    // anchoredPosition is kept; positions in pixels halve.
    EXPECT_EQ(button->anchoredPosition(), Vector2(20, 20));
    EXPECT_EQ(button->WorldRect(), Rect(10, 490, 50, 50));
    EXPECT_EQ(button->position(), Vector3(10, 490, 0));  // world space is screen pixels
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* marker = MakeRect(canvas->transform(), "Marker", {100, 0}, {40, 40});
    RectTransform* label = MakeRect(canvas->transform(), "Label", {0, 0}, {80, 40});
    // Put the label under the marker, 50 units above its pivot, the way screens do it.
    label->SetParent(marker, true);
    label->setLocalPosition({0, 50, 0});
    EXPECT_EQ(label->anchoredPosition(), Vector2(0, 50));
    EXPECT_EQ(label->position(), Vector3(540 + 100, 960 + 50, 0));
    // A world move (a tween flying it somewhere) is kept too.
    label->setPosition({300, 400, 0});
    EXPECT_EQ(label->WorldRect().center(), Vector2(300, 400));
    // And then the screen changes: the label keeps its place relative to the marker.
    const Vector2 anchored = label->anchoredPosition();
    Screen::SetSize(540, 960);
    Canvas::SyncAll();
    EXPECT_EQ(label->anchoredPosition(), anchored);
}

TEST_F(UiLayoutTest, RectTransformFromJsonReplacesThePlainTransformAndCopiesKeepIt) {
    GameObject* root = World::Build(Json::parse(R"({"name":"UI","transform":{"type":"RectTransform"},
        "components":[{"type":"Canvas","sortingOrder":3},{"type":"CanvasScaler"}],
        "children":[{"name":"Bar","transform":{"type":"RectTransform","anchorMin":[0,1],"anchorMax":[1,1],
            "pivot":[0.5,1],"anchoredPosition":[0,-10],"sizeDelta":[-20,40]},
            "components":[{"type":"Image","color":[1,0,0,1],"imageType":3,"fillMethod":0,"fillAmount":0.25}]}]})"),
                                    {World::ActiveScene(), nullptr, true});
    auto* bar = dynamic_cast<RectTransform*>(root->transform()->Find("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->WorldRect(), Rect(10, 1870, 1060, 40));
    GameObject* copy = Instantiate(root);
    auto* copied = dynamic_cast<RectTransform*>(copy->transform()->Find("Bar"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->WorldRect(), Rect(10, 1870, 1060, 40));
    EXPECT_EQ(copy->GetComponent<Canvas>()->sortingOrder, 3);
    EXPECT_FLOAT_EQ(copied->GetComponent<Image>()->fillAmount(), 0.25f);
}

}  // namespace
}  // namespace ui_test
