/*
 * Checks how pointer input finds its target and what that target then does: raycast order, press
 * and release pairing, clicks, event listeners and actions bound in content. Tests place elements
 * around the centre of a 1080 x 1920 screen, move and press a simulated pointer, and count the
 * calls that arrive. A press picks the topmost hit, and a click follows only when the release
 * lands on the same target. Groups can stop a subtree from being hit or merely from reacting, and
 * the tests keep those two cases apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

class UiEventsTest : public UiTest {};

// A component that answers clicks on its object without being a control.
class ClickProbe : public Behaviour, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// A button with press-and-hold notifications on top of the base handling.
class HoldButton : public Button {
public:
    bool isPointerDown = false;
    UIEvent<> onPointerDown, onPointerUp, onPointerHover;
    // Flag and own event come before the base handling and do not ask whether the button is
    // interactable, so they also fire on a disabled button, where no click follows.
    void OnPointerDown(PointerEventData& e) override {
        isPointerDown = true;
        onPointerDown.Invoke();
        Button::OnPointerDown(e);
    }
    void OnPointerUp(PointerEventData& e) override {
        isPointerDown = false;
        onPointerUp.Invoke();
        // The base release runs after onPointerUp has been raised, so listeners of that event run
        // ahead of it.
        Button::OnPointerUp(e);
    }
    // Repeats once per frame while the flag is up. It reads isPointerDown and not the base pressed
    // state, so a hold is also reported on a button that is not interactable.
    void Update() override {
        if (isPointerDown) onPointerHover.Invoke();
    }
};

// Screen centre in pixels; at scale 1 an element with centred anchors and position {0, 0} lies
// around it.
constexpr Vector2 kCentre{540, 960};

TEST_F(UiEventsTest, RaycastsListTopmostFirstAcrossCanvasesAndSiblings) {
    Canvas* low = MakeCanvas(0, "Low");
    Canvas* high = MakeCanvas(5, "High");
    Image* lowBack = MakeImage(low->transform(), "LowBack", {0, 0}, {400, 400});
    Image* highFirst = MakeImage(high->transform(), "HighFirst", {0, 0}, {400, 400});
    Image* highSecond = MakeImage(high->transform(), "HighSecond", {0, 0}, {100, 100});
    Image* child = MakeImage(highFirst->transform(), "Child", {0, 0}, {50, 50});
    Image* elsewhere = MakeImage(high->transform(), "Elsewhere", {300, 0}, {100, 100});
    Image* decor = MakeImage(high->transform(), "Decor", {0, 0}, {400, 400});
    // Decor is the last sibling and covers the centre, so it would head each list below if this
    // flag were ignored.
    decor->raycastTarget = false;

    auto names = [](const std::vector<RaycastResult>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject->name());
        return out;
    };
    // The higher sorting order comes first, and inside a canvas the reverse of hierarchy order: a
    // child lies above its parent but below the parent's later siblings. Child was created after
    // HighSecond and is still listed under it, so creation time plays no part.
    EXPECT_EQ(names(UIRaycastAll(kCentre)), (std::vector<std::string>{"HighSecond", "Child", "HighFirst", "LowBack"}));
    // Elsewhere spans x 790..890, while the 400-wide images end at 740.
    EXPECT_EQ(names(UIRaycastAll({540 + 300, 960})), (std::vector<std::string>{"Elsewhere"}));

    // A group that stops blocking hides its subtree; one that is merely not interactable does not.
    auto* group = highFirst->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(names(UIRaycastAll(kCentre)), (std::vector<std::string>{"HighSecond", "LowBack"}));
    group->blocksRaycasts = true;
    group->interactable = false;
    // All four hits are back: interactable = false affects reactions, not hit testing.
    EXPECT_EQ(names(UIRaycastAll(kCentre)).size(), 4u);

    // Inactive objects and canvases take no hits; order follows sortingOrder, not creation.
    highSecond->gameObject()->SetActive(false);
    // 10 now beats High's 5, so LowBack moves from last to first.
    low->sortingOrder = 10;
    EXPECT_EQ(names(UIRaycastAll(kCentre)), (std::vector<std::string>{"LowBack", "Child", "HighFirst"}));
    high->gameObject()->SetActive(false);
    EXPECT_EQ(names(UIRaycastAll(kCentre)), (std::vector<std::string>{"LowBack"}));
    (void)child;
    (void)lowBack;
    (void)elsewhere;
}

TEST_F(UiEventsTest, PointerOverUiFollowsTheMouseAndTheCurrentSystem) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), es);
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas->transform(), "Panel", {0, 0}, {200, 200});
    PointerTo(kCentre);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    PointerTo({10, 10});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    // The check follows a Step, so the object is gone by then; the test promises nothing about
    // current() within the same frame.
    Destroy(es->gameObject());
    Step();
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(UiEventsTest, ClickNeedsPressAndReleaseOnTheSameTarget) {
    Canvas* canvas = MakeCanvas();
    Button* a = MakeButton(canvas->transform(), "A", {-200, 0}, {200, 200});
    Button* b = MakeButton(canvas->transform(), "B", {200, 0}, {200, 200});
    int aClicks = 0, bClicks = 0;
    a->onClick.AddListener([&] { ++aClicks; });
    b->onClick.AddListener([&] { ++bClicks; });
    // The buttons span x 240..440 and 640..840, so they do not overlap and each point hits one of
    // them.
    const Vector2 onA{540 - 200, 960}, onB{540 + 200, 960};

    Press(onA);
    EXPECT_EQ(aClicks, 0);  // not on the press
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Pressed);
    Release(onA);
    EXPECT_EQ(aClicks, 1);
    EXPECT_FALSE(a->isPressed());

    Press(onA);
    PointerTo(onB);  // dragged off: no longer shown pressed
    EXPECT_FALSE(a->isPressed());
    // Pressed on A and released on B: neither gets a click, since the press and release targets
    // differ.
    Release(onB);
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(bClicks, 0);

    // Press on empty space, release on B: nothing.
    Press({10, 10});
    Release(onB);
    EXPECT_EQ(bClicks, 0);

    // Off and back on before the release still clicks.
    Press(onB);
    // Leaving the button does not cancel the press for good; what counts is where the pointer is
    // at the release.
    PointerTo({10, 10});
    Release(onB);
    EXPECT_EQ(bClicks, 1);
}

TEST_F(UiEventsTest, NonInteractableButtonsSwallowTheTapWithoutClicking) {
    Canvas* canvas = MakeCanvas();
    auto* under = MakeImage(canvas->transform(), "Under", {0, 0}, {400, 400})->gameObject()->AddComponent<ClickProbe>();
    Button* button = MakeButton(canvas->transform(), "Button", {0, 0}, {200, 200});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // A button that is not interactable remains a raycast target, so it takes the tap and the
    // probe beneath never hears of it.
    button->setInteractable(false);
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(under->clicks, 0);  // the button is still on top

    button->setInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    // The button's own flag is true here; a group further up is enough to turn the result false.
    EXPECT_FALSE(button->IsInteractable());
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 0);

    group->interactable = true;
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 1);

    // With raycasts blocked on the button, the tap reaches what lies below.
    button->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(under->clicks, 1);
}

TEST_F(UiEventsTest, ClickHandlersOnTheButtonObjectAndParentsGetTheClick) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas->transform(), "Button", {0, 0}, {200, 200});
    // A second click handler on the same object as the button: one click must reach both
    // components, not just the first found.
    auto* effect = button->gameObject()->AddComponent<ClickProbe>();
    // A label over the button (a raycast target without handlers) passes the click to its parent.
    auto* label = MakeRect(button->transform(), "Label", {0, 0}, {100, 50})->gameObject()->AddComponent<TextLabel>();
    label->text = "GO";
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The topmost hit is the label, which has no handler, so the press and click go to the button
    // above it in the hierarchy.
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(effect->clicks, 1);
}

TEST_F(UiEventsTest, DerivedButtonRaisesItsOwnEventsAroundTheBaseHandling) {
    Canvas* canvas = MakeCanvas();
    auto* button = MakeButton<HoldButton>(canvas->transform(), "Hold", {0, 0}, {200, 200});
    std::vector<std::string> log;
    button->onPointerDown.AddListener([&] {
        // Flag first, own event second, base (pressed look) last.
        log.push_back(std::string("down flag=") + (button->isPointerDown ? "1" : "0") +
                      " pressed=" + (button->isPressed() ? "1" : "0"));
    });
    button->onPointerUp.AddListener([&] { log.push_back("up"); });
    button->onPointerHover.AddListener([&] { log.push_back("hover"); });
    button->onClick.AddListener([&] { log.push_back("click"); });

    Press(kCentre);
    Step(2);
    Release(kCentre);
    // One hover belongs to the press and release pair, as the shorter run below shows, and Step(2)
    // adds two more. In the listener the flag is already 1 and the pressed look still 0, and the
    // click comes after up.
    EXPECT_EQ(log, (std::vector<std::string>{"down flag=1 pressed=0", "hover", "hover", "hover", "up", "click"}));

    log.clear();
    button->setInteractable(false);
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"down flag=1 pressed=0", "hover", "up"}));
}

TEST_F(UiEventsTest, ListenersAddedOrRemovedDuringADispatch) {
    UIEvent<int> ev;
    std::vector<int> seen;
    // Filled in only after the first listener is added, because the id is not known earlier. The
    // listener captures it by reference and so sees the final value when it runs.
    int second = 0;
    ev.AddListener([&](int v) {
        seen.push_back(v);
        ev.RemoveListener(second);
        ev.AddListener([&](int w) { seen.push_back(100 + w); });
    });
    second = ev.AddListener([&](int v) { seen.push_back(-v); });
    ev.Invoke(1);
    // The removed listener is skipped although its turn had not yet come, otherwise -1 would
    // appear. The added one waits for a later dispatch, otherwise 101 would appear.
    EXPECT_EQ(seen, (std::vector<int>{1}));
    ev.RemoveAllListeners();
    ev.Invoke(2);  // no listeners: nothing happens
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(ev.listenerCount(), 0);
}

class BoundTarget : public Behaviour {
public:
    int fights = 0;
    void OnStartFightClick() { ++fights; }
};

TEST_F(UiEventsTest, ClicksBoundInContentCallRegisteredMethodsAndSetActive) {
    // Registration comes before the build because the content below refers to the component by
    // this name.
    Types::Register<BoundTarget>("TestBoundTarget");
    UIActions::Register("OnStartFightClick", &BoundTarget::OnStartFightClick);
    GameObject* root = World::Build(Json::parse(R"({"name":"UI","transform":{"type":"RectTransform"},
        "components":[{"type":"Canvas"},{"type":"CanvasScaler"},{"type":"TestBoundTarget"}],
        "children":[{"name":"Popup"},
          {"name":"Fight","transform":{"type":"RectTransform","sizeDelta":[200,200]},
           "components":[{"type":"Image"},{"type":"Button","onClick":{"calls":[
             {"target":{"ref":"","component":"TestBoundTarget"},"method":"OnStartFightClick"},
             {"target":{"ref":"Popup"},"method":"SetActive","arg":false},
             {"target":{"ref":"Popup"},"method":"NoSuchMethod"}]}}]}]})"),
                                    {World::ActiveScene(), nullptr, true});
    // Capturing starts after the build, so the error looked for below must come from the click and
    // not from reading the content.
    LogCapture capture;
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(root->GetComponent<BoundTarget>()->fights, 1);
    EXPECT_FALSE(root->transform()->Find("Popup")->gameObject()->activeSelf());
    // The unknown method is the last of three calls; it is logged as an error, and the two before
    // it have taken effect.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "NoSuchMethod"));

    // Copies keep the bindings, pointed at the copy's own objects.
    GameObject* copy = Instantiate(root);
    // Both copies lie on the same spot, so the original is hidden to let the tap reach the copy's
    // button.
    root->SetActive(false);
    Press(kCentre);
    Release(kCentre);
    EXPECT_EQ(copy->GetComponent<BoundTarget>()->fights, 1);
    // Still 1 from the first tap: had the copy kept pointing at the original's component, this
    // would be 2 and the copy's count 0.
    EXPECT_EQ(root->GetComponent<BoundTarget>()->fights, 1);
}

// A component made before the hit tests looked at an object and attached after counts at once, as
// one made by AddComponent does: the image takes hits, the group stops them.
struct LateComponentCase {
    const char* name;
    bool withImage;  // the object already draws an image
    // Builds the component without an object. The lambdas in the table capture nothing, so they
    // convert to this plain function pointer.
    std::unique_ptr<Component> (*make)();
    // Hits expected at the centre once the component is attached.
    std::size_t hits;
};
const LateComponentCase kLateComponents[] = {
    {"image", false, [] { return std::unique_ptr<Component>(new Image()); }, 1},
    {"label", false,
     [] {
         auto label = std::make_unique<TextLabel>();
         label->text = "Go";
         return std::unique_ptr<Component>(std::move(label));
     },
     1},
    {"group_not_blocking", true,
     [] {
         auto group = std::make_unique<CanvasGroup>();
         group->blocksRaycasts = false;
         return std::unique_ptr<Component>(std::move(group));
     },
     0},
};

TEST_F(UiEventsTest, AComponentMadeEarlierAndAttachedLaterTakesPartInHits) {
    for (const auto& c : kLateComponents) {
        SCOPED_TRACE(c.name);
        // Clears the canvas of the row before, which would otherwise add its own hits at the
        // centre; the engine types are then registered again for the new world.
        World::Reset();
        RegisterEngineTypes();
        Canvas* canvas = MakeCanvas();
        GameObject* button = c.withImage ? MakeButton(canvas->transform(), "Button", {0, 0}, {200, 200})->gameObject()
                                         : MakeRect(canvas->transform(), "Button", {0, 0}, {200, 200})->gameObject();
        // A Button alone draws nothing and takes no hits, so these rows start from 0 and only the
        // late image or label can bring the count to 1.
        if (!c.withImage) button->AddComponent<Button>();
        // Made before the first hit test but attached after it; swapping these steps would leave
        // the case under test uncovered.
        std::unique_ptr<Component> late = c.make();
        Step();
        EXPECT_EQ(UIRaycastAll(kCentre).size(), c.withImage ? 1u : 0u);
        // Ownership passes to the object here, and late is empty afterwards.
        button->AddComponent(std::move(late));
        Step();
        EXPECT_EQ(UIRaycastAll(kCentre).size(), c.hits);
    }
}

}  // namespace
}  // namespace ui_test
