#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// Expand keeps the whole reference rect on the screen, whatever the screen's shape; on the
// reference shape it scales exactly as the blend does.
TEST_F(UiLayoutTest, ExpandFitsTheWholeReferenceRectOnAnyShape) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    const struct {
        int w, h;
        float scale;
    } cases[] = {{540, 1200, 0.5f}, {1080, 2400, 1.0f}, {900, 900, 900.0f / 1920}, {1600, 900, 900.0f / 1920},
                 {540, 960, 0.5f},  {720, 1280, 720.0f / 1080}};
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
        const float blend = canvas->scaleFactor();
        scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
        const float s = canvas->scaleFactor();
        EXPECT_NEAR(s, c.scale, 1e-5f) << c.w << "x" << c.h;
        EXPECT_LE(1080 * s, c.w + 1e-3f) << c.w << "x" << c.h;
        EXPECT_LE(1920 * s, c.h + 1e-3f) << c.w << "x" << c.h;
        if (c.w * 16 == c.h * 9) {
            EXPECT_EQ(s, blend) << c.w << "x" << c.h;
        }
    }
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


// ---- The layout kept between frames follows whatever it rests on ----

namespace invalidation {

// A canvas (1080 x 1920 units at scale 1) with a panel over its top half and one over its bottom
// half; in the top panel a button at its bottom-left corner (pivot at the button's bottom-left)
// and a fill stretched over the panel with a 20-unit margin.
struct Board {
    Canvas* canvas;
    RectTransform *top, *bottom, *button, *fill;
};

struct Case {
    const char* name;
    std::function<void(Board&)> change;
    Rect button, fill;      // world rects after the change
    Vector2 buttonPivot;    // where the button's pivot is in the world after the change
};

const Case kCases[] = {
    {"untouched", [](Board&) {}, {20, 980, 100, 100}, {20, 980, 1040, 920}, {20, 980}},
    {"parent_size", [](Board& b) { b.top->setSizeDelta({0, -200}); },
     {20, 1080, 100, 100}, {20, 1080, 1040, 720}, {20, 1080}},
    {"parent_anchor", [](Board& b) { b.top->setAnchorMax({0.5f, 1}); },
     {20, 980, 100, 100}, {20, 980, 500, 920}, {20, 980}},
    // The panel stays where it is; its children's local positions all change.
    {"parent_pivot", [](Board& b) { b.top->setPivot({0, 0}); },
     {20, 980, 100, 100}, {20, 980, 1040, 920}, {20, 980}},
    {"own_pivot", [](Board& b) { b.button->setPivot({1, 1}); },
     {-80, 880, 100, 100}, {20, 980, 1040, 920}, {20, 980}},
    {"own_size", [](Board& b) { b.button->setSizeDelta({60, 30}); },
     {20, 980, 60, 30}, {20, 980, 1040, 920}, {20, 980}},
    {"own_anchors", [](Board& b) { b.button->setAnchorMin({1, 1}); b.button->setAnchorMax({1, 1}); },
     {1100, 1940, 100, 100}, {20, 980, 1040, 920}, {1100, 1940}},
    {"own_position", [](Board& b) { b.button->setAnchoredPosition({50, 10}); },
     {50, 970, 100, 100}, {20, 980, 1040, 920}, {50, 970}},
    // Scaled about the panel's centre (540, 1440).
    {"parent_scale", [](Board& b) { b.top->setLocalScale({0.5f, 0.5f, 1}); },
     {280, 1210, 50, 50}, {280, 1210, 520, 460}, {280, 1210}},
    // A quarter turn counter-clockwise about the panel's centre: (x, y) -> (-y, x).
    {"parent_rotation", [](Board& b) { b.top->setLocalEulerAngles({0, 0, 90}); },
     {900, 920, 100, 100}, {80, 920, 920, 1040}, {1000, 920}},
    {"screen_smaller", [](Board&) { Screen::SetSize(540, 960); },
     {10, 490, 50, 50}, {10, 490, 520, 460}, {10, 490}},
    // Matched on width the scale stays 1 and the canvas grows to 1080 x 2400 units.
    {"screen_taller", [](Board&) { Screen::SetSize(1080, 2400); },
     {20, 1220, 100, 100}, {20, 1220, 1040, 1160}, {20, 1220}},
    // Two pixels per unit: the canvas is 540 x 960 units.
    {"scaler_reference", [](Board& b) { b.canvas->GetComponent<CanvasScaler>()->referenceResolution = {540, 960}; },
     {40, 1000, 200, 200}, {40, 1000, 1000, 880}, {40, 1000}},
    {"scaler_disabled",
     [](Board& b) {
         Screen::SetSize(540, 960);
         b.canvas->GetComponent<CanvasScaler>()->setEnabled(false);
     },
     {20, 500, 100, 100}, {20, 500, 500, 440}, {20, 500}},
    {"reparented", [](Board& b) { b.button->SetParent(b.bottom, false); b.fill->SetParent(b.bottom, false); },
     {20, 20, 100, 100}, {20, 20, 1040, 920}, {20, 20}},
};

class UiLayoutInvalidationTest : public UiTest, public ::testing::WithParamInterface<Case> {
protected:
    static Board Build() {
        Board b;
        b.canvas = MakeCanvas();
        b.top = MakeRect(b.canvas->transform(), "Top", {0, 0}, {0, 0}, {0, 0.5f}, {1, 1});
        b.bottom = MakeRect(b.canvas->transform(), "Bottom", {0, 0}, {0, 0}, {0, 0}, {1, 0.5f});
        b.button = MakeRect(b.top, "Button", {20, 20}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
        b.fill = MakeRect(b.top, "Fill", {0, 0}, {-40, -40}, {0, 0}, {1, 1});
        // Everything laid out once, as after a frame, so what follows meets a kept layout.
        Canvas::SyncAll();
        for (RectTransform* rt : {b.top, b.bottom, b.button, b.fill}) rt->WorldRect();
        return b;
    }
    static void ExpectRect(const Rect& got, const Rect& want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(got.width, want.width, 1e-3f);
        EXPECT_NEAR(got.height, want.height, 1e-3f);
    }
};

// Asked for straight after the change, with no frame in between.
TEST_P(UiLayoutInvalidationTest, RectsAskedForAtOnceFollowTheChange) {
    Board b = Build();
    GetParam().change(b);
    ExpectRect(b.button->WorldRect(), GetParam().button);
    ExpectRect(b.fill->WorldRect(), GetParam().fill);
}

// Read as plain transforms after the frame's layout pass, as code that only asks for a position does.
TEST_P(UiLayoutInvalidationTest, PositionsAfterTheFramesPassFollowTheChange) {
    Board b = Build();
    GetParam().change(b);
    Step();
    const Vector3 pivot = b.button->position();
    EXPECT_NEAR(pivot.x, GetParam().buttonPivot.x, 1e-3f);
    EXPECT_NEAR(pivot.y, GetParam().buttonPivot.y, 1e-3f);
    const Vector3 centre = b.fill->position();
    EXPECT_NEAR(centre.x, GetParam().fill.center().x, 1e-3f);
    EXPECT_NEAR(centre.y, GetParam().fill.center().y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Changes, UiLayoutInvalidationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class UiHiddenLayoutTest : public UiTest {};

// Hidden parts are passed over by the frame's layout while nothing changed, so what changed while
// they were hidden must reach them.
TEST_F(UiHiddenLayoutTest, HiddenPartsAreInStepWhileHiddenAndWhenShownAgain) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas->transform(), "Panel", {0, 0}, {0, 0}, {0, 0.5f}, {1, 1});
    RectTransform* button = MakeRect(panel, "Button", {20, 20}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    Step();
    panel->gameObject()->SetActive(false);
    Step(3);

    Screen::SetSize(540, 960);
    Step();
    EXPECT_EQ(button->position(), Vector3(10, 490, 0));

    panel->setSizeDelta({0, -480});  // half as tall, about its centre: the bottom edge rises 240 units
    Step();
    EXPECT_EQ(button->position(), Vector3(10, 610, 0));

    panel->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(button->position(), Vector3(10, 610, 0));
    EXPECT_EQ(button->WorldRect(), Rect(10, 610, 50, 50));
}

// A copy of a laid-out element under another parent lays itself out there, shown or not.
TEST_F(UiHiddenLayoutTest, ACopyUnderAnotherParentTakesThatParentsLayout) {
    Canvas* canvas = MakeCanvas();
    RectTransform* top = MakeRect(canvas->transform(), "Top", {0, 0}, {0, 0}, {0, 0.5f}, {1, 1});
    RectTransform* low = MakeRect(canvas->transform(), "Low", {0, 0}, {0, 0}, {0, 0}, {1, 0.25f});
    RectTransform* button = MakeRect(top, "Button", {20, 20}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    low->gameObject()->SetActive(false);
    Step();
    GameObject* copy = Instantiate(button->gameObject(), low, false);
    Step();
    EXPECT_EQ(copy->transform()->position(), Vector3(20, 20, 0));
    low->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(copy->transform()->position(), Vector3(20, 20, 0));
    EXPECT_EQ(RectTransform::Of(copy->transform())->WorldRect(), Rect(20, 20, 100, 100));
}

// A shown panel moved into a parent of another size takes its hidden parts along.
TEST_F(UiHiddenLayoutTest, AMovedPanelCarriesItsHiddenPartsAlong) {
    Canvas* canvas = MakeCanvas();
    RectTransform* top = MakeRect(canvas->transform(), "Top", {0, 0}, {0, 0}, {0, 0.5f}, {1, 1});
    RectTransform* low = MakeRect(canvas->transform(), "Low", {0, 0}, {0, 0}, {0, 0}, {1, 0.25f});
    RectTransform* panel = MakeRect(top, "Panel", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform* hidden = MakeRect(panel, "Hidden", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform* button = MakeRect(hidden, "Button", {20, 20}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    hidden->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(button->position(), Vector3(20, 980, 0));
    panel->SetParent(low, false);
    Step();
    EXPECT_EQ(button->position(), Vector3(20, 20, 0));
    // And a hidden panel moved back.
    panel->gameObject()->SetActive(false);
    Step();
    panel->SetParent(top, false);
    Step();
    EXPECT_EQ(button->position(), Vector3(20, 980, 0));
}

// A rect moved into a part hidden one or more levels down follows its new parent there at once (the
// frame's pass goes through hidden parts after a move), and is in step in the frame it is shown.
struct HiddenMoveCase {
    const char* name;
    bool hideBox;     // the box itself hidden, else the panel above it
    bool stretched;   // the item takes its size from its parent
    Vector3 item;     // the item's pivot after the move, screen pixels
    Vector3 corner;   // a child pinned to the item's top-right corner
};
const HiddenMoveCase kHiddenMoves[] = {
    {"panel_hidden", false, false, {460, 880, 0}, {560, 980, 0}},
    {"box_hidden", true, false, {460, 880, 0}, {560, 980, 0}},
    {"panel_hidden_stretched", false, true, {460, 880, 0}, {620, 1040, 0}},
};

TEST_F(UiHiddenLayoutTest, ARectMovedIntoAHiddenPartFollowsItsNewParent) {
    for (const auto& c : kHiddenMoves) {
        SCOPED_TRACE(c.name);
        World::Reset();
        RegisterEngineTypes();
        Canvas* canvas = MakeCanvas();
        RectTransform* low = MakeRect(canvas->transform(), "Low", {0, 0}, {400, 300}, {0, 0}, {0, 0}, {0, 0});
        RectTransform* item = c.stretched ? MakeRect(low, "Item", {20, 20}, {-40, -40}, {0, 0}, {1, 1}, {0, 0})
                                          : MakeRect(low, "Item", {20, 20}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
        RectTransform* corner = MakeRect(item, "Corner", {0, 0}, {10, 10}, {1, 1}, {1, 1}, {1, 1});
        RectTransform* panel = MakeRect(canvas->transform(), "Panel", {0, 0}, {0, 0}, {0, 0}, {1, 1});
        RectTransform* box = MakeRect(panel, "Box", {0, 0}, {200, 200});
        GameObject* hidden = c.hideBox ? box->gameObject() : panel->gameObject();
        Step();
        hidden->SetActive(false);
        Step();
        ASSERT_EQ(item->position(), Vector3(20, 20, 0));

        item->SetParent(box, false);
        Step(2);
        EXPECT_EQ(item->position(), c.item);
        EXPECT_EQ(corner->position(), c.corner);
        hidden->SetActive(true);
        EXPECT_EQ(item->position(), c.item);
        EXPECT_EQ(corner->position(), c.corner);
        Step();
        EXPECT_EQ(corner->position(), c.corner);
    }
}

// SetParent keeping the world position keeps where the rect is shown now: also when the new parent
// sits where the old one did (so localPosition comes out unchanged), and when the layout changed
// earlier in the same frame.
struct KeptWorldCase {
    const char* name;
    void (*before)(RectTransform* oldParent);  // straight before the move
    Vector3 position;
    Vector2 anchored;  // in the new parent
};
const KeptWorldCase kKeptWorld[] = {
    {"parents_at_one_place", [](RectTransform*) {}, {500, 920, 0}, {60, 60}},
    {"screen_resized_in_the_frame", [](RectTransform*) { Screen::SetSize(540, 960); }, {250, 460, 0}, {60, 60}},
    {"old_parent_resized_in_the_frame", [](RectTransform* old) { old->setSizeDelta({300, 300}); }, {400, 820, 0},
     {-40, -40}},
};

TEST_F(UiHiddenLayoutTest, AMoveKeepingTheWorldPositionKeepsWhereTheRectIsShown) {
    for (const auto& c : kKeptWorld) {
        SCOPED_TRACE(c.name);
        World::Reset();
        RegisterEngineTypes();
        Screen::SetSize(1080, 1920);
        Canvas* canvas = MakeCanvas();
        RectTransform* small = MakeRect(canvas->transform(), "Small", {0, 0}, {100, 100});
        RectTransform* large = MakeRect(canvas->transform(), "Large", {0, 0}, {200, 200});
        RectTransform* item = MakeRect(small, "Item", {10, 10}, {20, 20}, {0, 0}, {0, 0}, {0, 0});
        Step();
        ASSERT_EQ(item->position(), Vector3(500, 920, 0));
        c.before(small);
        item->SetParent(large, true);
        Step();
        EXPECT_EQ(item->position(), c.position);
        EXPECT_EQ(item->anchoredPosition(), c.anchored);
    }
}

// Under an object without a rect, anchors refer to that object's origin.
TEST_F(UiHiddenLayoutTest, ARectMovedUnderAPlainTransformIsPlacedFromItsOrigin) {
    Canvas* canvas = MakeCanvas();
    RectTransform* top = MakeRect(canvas->transform(), "Top", {0, 0}, {0, 0}, {0, 0.5f}, {1, 1});
    RectTransform* button = MakeRect(top, "Button", {20, 20}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetParent(canvas->transform(), false);
    Step();
    button->SetParent(holder->transform(), false);
    EXPECT_EQ(button->WorldRect(), Rect(560, 980, 100, 100));
    button->SetParent(top, false);
    Step();
    EXPECT_EQ(button->position(), Vector3(20, 980, 0));
}

// A canvas under another canvas is laid out as a part of it; once the outer one loses its Canvas
// the inner one is a root, as large as the screen.
TEST_F(UiHiddenLayoutTest, ACanvasBecomesARootWhenTheCanvasAboveGoesAway) {
    Canvas* outer = MakeCanvas();
    RectTransform* corner = MakeRect(outer->transform(), "Corner", {0, 0}, {200, 100}, {0, 0}, {0, 0}, {0, 0});
    auto* inner = corner->gameObject()->AddComponent<Canvas>();
    RectTransform* child = MakeRect(corner, "Child", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    EXPECT_EQ(child->WorldRect(), Rect(0, 0, 200, 100));
    Destroy(outer);
    Destroy(outer->GetComponent<CanvasScaler>());
    Step();
    ASSERT_TRUE(inner->isRootCanvas());
    EXPECT_EQ(child->WorldRect().size(), Vector2(1080, 1920));
}

}  // namespace invalidation

}  // namespace
}  // namespace ui_test
