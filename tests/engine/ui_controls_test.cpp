/*
 * Drives sliders, filled images, fades, canvas drawing and sprites in a small test scene and
 * checks the values, hits and draw commands that come out. Elements are built under a canvas,
 * changed through setters, JSON, tweens or simulated pointer input, and then read back directly or
 * through the commands kept by a RecordingRenderer. Sizes are canvas units against a 1080 x 1920
 * reference, so expected pixels depend on the Screen size in force. Pointer positions count y up
 * from the bottom of the screen, while recorded commands count y down from the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/resources.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/canvas.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_drawer.h"
#include "support/temp_dir.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

class UiControlsTest : public UiTest {};

// One slider setup and its outcome: the range and the whole-number flag are applied first, then
// set is assigned and the value read back must equal expected.
struct SliderCase {
    float min, max;
    bool whole;
    float set, expected;
};

TEST_F(UiControlsTest, SliderValueIsClampedAndRoundedWithWholeNumbers) {
    const SliderCase cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},   {0, 1, false, 7, 1},
        {0, 100, true, 66.6f, 67},   {0, 100, true, 2.5f, 2}, {0, 100, true, 3.5f, 4},  // halves to even
        {0, 100, true, 140, 100},    {10, 20, false, std::numeric_limits<float>::quiet_NaN(), 10},
    };
    Canvas* canvas = MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // A new slider per row, so no range or value carries over from the row before.
        auto* slider = MakeRect(canvas->transform(), "S", {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
        // Max goes in before min, which keeps the range ordered at each step: the 10..20 row
        // passes through 0..20 on its way, never through a min above its max.
        slider->setMaxValue(c.max);
        slider->setMinValue(c.min);
        slider->setWholeNumbers(c.whole);
        slider->setValue(c.set);
        // Exact comparison works because the results are range ends, whole numbers or 0.25, which
        // float holds exactly. A NaN that got through would fail here, since NaN equals nothing;
        // that row must fall back to its minimum, 10.
        EXPECT_EQ(slider->value(), c.expected);
    }
}

TEST_F(UiControlsTest, SliderNotifiesOnChangesMovesItsFillAndFollowsTheDrag) {
    Canvas* canvas = MakeCanvas();
    RectTransform* sliderRt = MakeRect(canvas->transform(), "Slider", {0, 0}, {400, 40});
    // Area and fill both stretch over their parent without a margin, so the fill's width is the
    // slider's 400 units times the share written to its anchorMax.x.
    RectTransform* area = MakeRect(sliderRt, "FillArea", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform* fill = MakeRect(area, "Fill", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    fill->gameObject()->AddComponent<Image>();
    sliderRt->gameObject()->AddComponent<Image>()->color = Color::gray();
    auto* slider = sliderRt->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->setMaxValue(100);
    slider->setWholeNumbers(true);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    slider->setValue(25);
    slider->setValue(25);  // no change, no call
    slider->SetValueWithoutNotify(30);
    // The silent 30 leaves no entry here, yet it still moves the fill: on a 0..100 range it gives
    // an anchor of 0.3, and 0.3 * 400 = 120 units of width.
    EXPECT_EQ(changes, (std::vector<float>{25}));
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    EXPECT_NEAR(fill->WorldRect().width, 120, 1e-3f);

    // The track spans x 340..740 on screen: a press at 440 is 25 %, dragging to 640 is 75 %.
    Press({440, 960});
    // (440 - 340) / 400 = 0.25 of the range. The value stood at 30, so this press is a real change
    // and accounts for the second 25 in the final list.
    EXPECT_EQ(slider->value(), 25);
    PointerTo({640, 960});
    EXPECT_EQ(slider->value(), 75);
    PointerTo({2000, 960});  // beyond the end clamps
    EXPECT_EQ(slider->value(), 100);
    Release({2000, 960});
    // The release adds no entry, because the drag had already brought the value to 100.
    EXPECT_EQ(changes, (std::vector<float>{25, 25, 75, 100}));
}

TEST_F(UiControlsTest, FillAmountIsClampedInCodeAndInContent) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->transform(), "Bar", {0, 0}, {100, 10});
    // NaN needs care of its own in the setter: every ordered comparison with it is false, so a
    // plain min/max clamp can hand it back unchanged. It has to come out as 0.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-1, 0}, {2, 1}, {std::nanf(""), 0}};
    for (auto [in, out] : cases) {
        img->setFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out) << in;
    }
    Image fromJson;
    JsonReader r{Json::parse(R"({"fillAmount":1.5})"), nullptr};
    // Content is read through Reflect, not by a call to setFillAmount in this test, so the clamp
    // has to hold on this path too: 1.5 becomes 1.
    fromJson.Reflect(r);
    EXPECT_EQ(fromJson.fillAmount(), 1);
}

TEST_F(UiControlsTest, FadesReachGroupsImagesAndLabelsAndNestedGroupsMultiply) {
    Canvas* canvas = MakeCanvas();
    auto* outer = canvas->gameObject()->AddComponent<CanvasGroup>();
    Image* img = MakeImage(canvas->transform(), "Panel", {0, 0}, {100, 100});
    auto* inner = img->gameObject()->AddComponent<CanvasGroup>();
    auto* label = MakeRect(img->transform(), "Label", {0, 0}, {100, 40})->gameObject()->AddComponent<TextLabel>();
    label->text = "Hi";

    DOFade(outer, 0.5f, 1);
    DOFade(img, 0, 0.5f);
    label->color.a = 0;
    DOFade(label, 1, 1);
    inner->alpha = 0.5f;
    // Runs past the longest fade, 1 second, so the three tweens are at their end values however
    // the time is split into frames.
    Advance(1.1);
    EXPECT_FLOAT_EQ(outer->alpha, 0.5f);
    EXPECT_FLOAT_EQ(img->color.a, 0);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    // Group alphas multiply on the way up: inner 0.5 * outer 0.5 = 0.25. The label's own colour
    // alpha, now 1, is checked separately above.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(label->gameObject()).alpha, 0.25f);
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(label->gameObject()).alpha, 0.5f);
    // Disabling inner also takes its ignoreParentGroups out of play, so outer counts again and its
    // 0.5 is the result.
    inner->setEnabled(false);  // a disabled group has no say
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(label->gameObject()).alpha, 0.5f);
}

// Corners as the recording renderer keeps a rect: min corner first and max corner third.
Rect RectOf(const RecordingRenderer::Command& c) {
    // Starts from the first point, so the command must hold at least one. The result is the
    // bounding box of the points whatever their order, which lets the same helper measure polygon
    // wedges.
    float x0 = c.points[0].x, y0 = c.points[0].y, x1 = x0, y1 = y0;
    for (auto p : c.points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

TEST_F(UiControlsTest, DrawsCanvasesInOrderWithFillTintAndGroupAlpha) {
    Screen::SetSize(540, 960);  // half the reference: everything at half size
    // Top is created first but has the higher sorting order, so finding Bottom's image at index 0
    // shows that creation order does not decide.
    Canvas* top = MakeCanvas(1, "Top");
    Canvas* bottom = MakeCanvas(0, "Bottom");
    MakeImage(bottom->transform(), "Back", {0, 0}, {200, 100}, Color::red());
    Image* bar = MakeImage(top->transform(), "Bar", {0, 400}, {400, 40}, Color::green());
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->setFillAmount(0.5f);
    Button* button = MakeButton(top->transform(), "Button", {0, -400}, {200, 200});
    button->GetComponent<Image>()->color = Color::blue();
    auto* label = MakeRect(button->transform(), "Label", {0, 0}, {200, 80})->gameObject()->AddComponent<TextLabel>();
    label->text = "<color=#ffff00>GO</color>!";
    label->fontSize = 40;
    auto* group = top->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;

    // The button sits 400 units below the centre, 200 pixels at this scale, so it is pressed at y
    // 280 from the bottom. The recorder sees the same centre at 960 - 280 = 680 from the top,
    // hence the rect starting at 630.
    Press({270, 480 - 200});  // hold the button down: pressed tint
    RecordingRenderer r(540, 960);
    DrawCanvases(r);
    const auto& cmds = r.commands();
    ASSERT_GE(cmds.size(), 5u);
    // Bottom canvas first: the red rect centred, 100 x 50 pixels.
    EXPECT_EQ(cmds[0].kind, RecordingRenderer::Kind::Rect);
    // Centre (270, 480) minus half of 100 x 50 gives the corner (220, 455).
    EXPECT_EQ(RectOf(cmds[0]), Rect(220, 455, 100, 50));
    EXPECT_EQ(cmds[0].color, Color::red());
    // The bar: its whole rect drawn under a clip of the left half, at half alpha.
    EXPECT_EQ(RectOf(cmds[1]), Rect(170, 270, 200, 20));
    // The fill is cut by the clip, not by a smaller rect: half of the 200 pixel width leaves a
    // clip 100 wide from the same left edge.
    ASSERT_TRUE(cmds[1].clip.has_value());
    EXPECT_EQ(*cmds[1].clip, Rect(170, 270, 100, 20));
    EXPECT_FLOAT_EQ(cmds[1].color.a, 0.5f);
    // The button in its pressed colour, below the bar on screen.
    EXPECT_EQ(RectOf(cmds[2]), Rect(220, 630, 100, 100));
    const Color pressed = Color::blue() * button->colors.pressedColor;
    EXPECT_FLOAT_EQ(cmds[2].color.b, pressed.b);
    EXPECT_FLOAT_EQ(cmds[2].color.a, 0.5f);
    // Then the label's runs, in their tag colours, at half size.
    std::string text;
    // How the label is split into runs is left open; only the joined text, without its tags, is
    // compared. Font size 40 at scale 0.5 gives 20 pixels.
    for (std::size_t i = 3; i < cmds.size(); ++i) {
        ASSERT_EQ(cmds[i].kind, RecordingRenderer::Kind::Run);
        EXPECT_FLOAT_EQ(cmds[i].font.sizePx, 20);
        text += cmds[i].text;
    }
    EXPECT_EQ(text, "GO!");
    EXPECT_EQ(cmds[3].color.r, 1);
    EXPECT_EQ(cmds[3].color.b, 0);
    EXPECT_FLOAT_EQ(cmds[3].color.a, 0.5f);

    // At zero alpha nothing of the canvas is drawn.
    Release({270, 480 - 200});
    group->alpha = 0;
    // Without clearing, the commands of the first draw would still be counted below.
    r.ClearCommands();
    DrawCanvases(r);
    ASSERT_EQ(r.commands().size(), 1u);
    EXPECT_EQ(r.commands()[0].color, Color::red());
    // Still under the pointer: highlighted; once it leaves, the normal colour.
    EXPECT_EQ(button->GetComponent<Image>()->tint, button->colors.highlightedColor);
    PointerTo({5, 5});
    EXPECT_EQ(button->GetComponent<Image>()->tint, button->colors.normalColor);
}

TEST_F(UiControlsTest, RotatedElementsHitAndDrawTurnedAndRadialFillsDrawTheirWedge) {
    Canvas* canvas = MakeCanvas();
    Image* tall = MakeImage(canvas->transform(), "Tall", {0, 0}, {40, 400}, Color::white());
    tall->transform()->setLocalEulerAngles({0, 0, 90});  // now lies flat
    // After the quarter turn the 40 x 400 image covers 200 units to each side but only 20 up and
    // down, so 150 to the right hits and 150 up misses.
    EXPECT_TRUE(tall->Raycast({540 + 150, 960}));
    EXPECT_FALSE(tall->Raycast({540, 960 + 150}));

    tall->type = Image::Type::Filled;
    tall->fillMethod = Image::FillMethod::Radial360;
    tall->setFillAmount(0.25f);
    tall->transform()->setLocalEulerAngles({0, 0, 0});
    RecordingRenderer r(1080, 1920);
    DrawCanvases(r);
    ASSERT_FALSE(r.commands().empty());
    // A quarter from the bottom, clockwise: the wedge between the centre, the bottom and the left edge.
    RecordingRenderer::Command all = r.commands()[0];
    for (const auto& c : r.commands()) {
        EXPECT_EQ(c.kind, RecordingRenderer::Kind::Polygon);
        // Gathers the points of all polygons, as the wedge may arrive in several pieces. The first
        // command's points go in twice, which does not change a bounding box.
        all.points.insert(all.points.end(), c.points.begin(), c.points.end());
    }
    const Rect box = RectOf(all);
    // The unrotated image spans x 520..560 and y 760..1160 from the top, so its bottom-left
    // quarter is x 520..540, y 960..1160.
    EXPECT_NEAR(box.x, 520, 1e-2f);
    EXPECT_NEAR(box.xMax(), 540, 1e-2f);
    EXPECT_NEAR(box.y, 960, 1e-2f);
    EXPECT_NEAR(box.yMax(), 1160, 1e-2f);
}

class UiSpriteTest : public UiTest {
protected:
    testing_support::TempDir root{"cellbound_ui_sprite"};
    void SetUp() override {
        UiTest::SetUp();
        std::filesystem::create_directories(root / "HeroAvatar");
        // Each stream is a temporary, so its file is written and closed at the end of the
        // statement, before a test loads it.
        std::ofstream(root / "HeroAvatar/3.json") << R"({"shape":"circle","fill":"#ff0000"})";
        std::ofstream(root / "HeroAvatar/4.json") << R"({"shape":"circle","fil":"#ff0000"})";
        Resources::SetRoot(root);
    }
};

TEST_F(UiSpriteTest, ImagesNameSpritesByPathAndMissingOnesReadAsNone) {
    Sprite* s = Sprite::Load("HeroAvatar/3");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, Sprite::Load("HeroAvatar/3"));  // loaded once
    EXPECT_EQ(s->recipe().shape, SpriteShape::Circle);
    EXPECT_EQ(s->name(), "3");

    // Capturing starts before the build because the warnings checked below are raised while the
    // content is read.
    LogCapture capture;
    GameObject* go = World::Build(Json::parse(R"({"name":"UI","transform":{"type":"RectTransform"},
        "components":[{"type":"Canvas"}],"children":[
          {"name":"Avatar","transform":{"type":"RectTransform"},"components":[{"type":"Image","sprite":"HeroAvatar/3"}]},
          {"name":"Gone","transform":{"type":"RectTransform"},"components":[{"type":"Image","sprite":"HeroAvatar/99"}]},
          {"name":"Bad","transform":{"type":"RectTransform"},"components":[{"type":"Image","sprite":"HeroAvatar/4"}]}]})"),
                                  {World::ActiveScene(), nullptr, true});
    EXPECT_EQ(go->transform()->Find("Avatar")->GetComponent<Image>()->sprite.get(), s);
    EXPECT_EQ(go->transform()->Find("Gone")->GetComponent<Image>()->sprite.get(), nullptr);
    // One unknown key, "fil", makes the whole sprite read as none; it is not loaded with a default
    // fill.
    EXPECT_EQ(go->transform()->Find("Bad")->GetComponent<Image>()->sprite.get(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "HeroAvatar/99"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "fil"));

    // Copies name the sprite by its path.
    GameObject* copy = Instantiate(go);
    // The same pointer as the original's: the copy shares the loaded sprite and does not create a
    // second one.
    EXPECT_EQ(copy->transform()->Find("Avatar")->GetComponent<Image>()->sprite.get(), s);
}

}  // namespace
}  // namespace ui_test
