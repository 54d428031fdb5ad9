// Screen states on the state machine (fade timing in game time, hiding after the fade-out,
// fades that overlap), the policy loader, the alert panel and the game configuration asset.
#include "framework/ui_state.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/ui/event_system.h"
#include "framework/register.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Builds a state machine with two screens, Title and Shop, whose next buttons lead to each other.
// The vectors run in parallel: index 0 is Title and index 1 is Shop in each of them.
class UIStateTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Tavo::RegisterFrameworkTypes();
        // Both buttons are called Next, so the references to them use a path through their root.
        // The roots start inactive, which lets the tests see a screen being shown when its state
        // is entered.
        Json node = Json::parse(R"({"name": "Flow",
            "components": [{"type": "StateMachine", "startState": {"ref": "Title", "component": "State"},
                            "states": [{"ref": "Title", "component": "State"}, {"ref": "Shop", "component": "State"}]}],
            "children": [
              {"name": "Title", "components": [{"type": "State"}, {"type": "UIState", "m_uiRoot": {"ref": "TitleRoot"},
                  "m_nextStateBtn": {"ref": "TitleRoot/Next", "component": "Button"},
                  "m_nextState": {"ref": "Shop", "component": "State"}}]},
              {"name": "Shop", "components": [{"type": "State"}, {"type": "UIState", "m_uiRoot": {"ref": "ShopRoot"},
                  "m_nextStateBtn": {"ref": "ShopRoot/Next", "component": "Button"},
                  "m_nextState": {"ref": "Title", "component": "State"}}]},
              {"name": "TitleRoot", "active": false, "children": [{"name": "Next", "components": [{"type": "Button"}]}]},
              {"name": "ShopRoot", "active": false, "children": [{"name": "Next", "components": [{"type": "Button"}]}]}]})");
        GameObject* flow = World::Build(node, {});
        machine = flow->GetComponent<StateMachine>();
        // The order of these names fixes the indices that the tests use.
        for (const char* n : {"Title", "Shop"}) {
            GameObject* s = flow->transform()->Find(n)->gameObject();
            states.push_back(s->GetComponent<State>());
            screens.push_back(s->GetComponent<UIState>());
            GameObject* root = flow->transform()->Find(std::string(n) + "Root")->gameObject();
            roots.push_back(root);
            buttons.push_back(root->transform()->Find("Next")->gameObject()->GetComponent<Button>());
        }
    }
    // Calls the button's handler directly, so the tests need no pointer position or hit testing.
    static void Click(Button* b) {
        PointerEventData e;
        b->OnPointerClick(e);
    }
    StateMachine* machine = nullptr;
    std::vector<State*> states;
    std::vector<GameObject*> roots;
    std::vector<Button*> buttons;
    std::vector<UIState*> screens;
};

TEST_F(UIStateTest, TheFieldsComeFromTheTemplateForm) {
    ASSERT_EQ(screens[0]->uiRoot(), roots[0]);
    ASSERT_EQ(screens[0]->m_nextStateBtn.get(), buttons[0]);
    ASSERT_EQ(screens[0]->nextState(), states[1]);
}

TEST_F(UIStateTest, AFadeStepsOncePerFrameAndCallsBackAFrameAfterArriving) {
    Step(1, 0.25);
    Step(1, 0.25);  // the start state shows and fades in
    GameObject* extra = GameObject::Create("Extra");
    auto* group = extra->AddComponent<CanvasGroup>();
    ASSERT_NE(screens[0]->canvasGroup(), nullptr);
    int ended = 0;
    // Fade on the first screen's group: stepped with 0.25 s frames.
    Step(8, 0.25);
    std::vector<float> seen;
    // The fade takes its first step inside this call, so alpha is already 0.25 before another
    // frame has run.
    screens[0]->Fade(0, 1, 1, [&] { ++ended; }).Forget();
    seen.push_back(screens[0]->canvasGroup()->alpha);
    for (int i = 0; i < 4; ++i) {
        Step(1, 0.25);
        seen.push_back(screens[0]->canvasGroup()->alpha);
        // Alpha reaches 1 at i = 2, but the callback must still be waiting then; it comes at i =
        // 3, which is why the last value appears twice in the list.
        if (i < 3) {
            EXPECT_EQ(ended, 0) << i;
        }
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(group->alpha, 1);  // other groups are left alone
}

TEST_F(UIStateTest, EnteringShowsAndFadesInAndTheButtonMovesToTheNextScreen) {
    EXPECT_FALSE(roots[0]->activeSelf());
    Step();  // the machine enters the start state
    EXPECT_TRUE(roots[0]->activeSelf());
    ASSERT_NE(screens[0]->canvasGroup(), nullptr);
    EXPECT_EQ(screens[0]->canvasGroup()->gameObject(), roots[0]);
    EXPECT_EQ(screens[1]->canvasGroup(), nullptr);  // set up only when first entered
    Advance(0.5);
    // Half of the one-second fade gives 0.5; the tolerance leaves room for a step more or less.
    EXPECT_NEAR(screens[0]->canvasGroup()->alpha, 0.5f, 0.04f);

    Click(buttons[0]);
    // The state changes inside the click, with no frame in between, so for a short while both
    // roots are active.
    EXPECT_EQ(machine->currentState(), states[1]);
    EXPECT_TRUE(roots[1]->activeSelf());
    EXPECT_TRUE(roots[0]->activeSelf());  // still fading out
    Advance(0.05);
    EXPECT_TRUE(roots[0]->activeSelf());
    // The old root has to hide between 0.05 s and 0.15 s after the click, far sooner than a
    // fade-in takes.
    Advance(0.1);
    EXPECT_FALSE(roots[0]->activeSelf());
    // The fade-in goes on writing the hidden root's alpha until its second is over.
    const float during = screens[0]->canvasGroup()->alpha;
    EXPECT_GT(during, 0.5f);
    // Counted from entry, the fade-in stands at about 0.65 s before this line, 0.95 s after it and
    // 1.15 s after the next advance. Alpha therefore still rises here and then rests at exactly 1.
    Advance(0.3);
    EXPECT_GT(screens[0]->canvasGroup()->alpha, during);
    Advance(0.2);
    EXPECT_EQ(screens[0]->canvasGroup()->alpha, 1.0f);
    EXPECT_FALSE(roots[0]->activeSelf());

    // Shop leads back to Title, so this shows a root again that an earlier fade-out had hidden.
    Click(buttons[1]);
    EXPECT_EQ(machine->currentState(), states[0]);
    EXPECT_TRUE(roots[0]->activeSelf());
}

TEST_F(UIStateTest, FadesStandStillWhileGameTimeIsStopped) {
    Step();
    Time::setTimeScale(0);
    Advance(2);
    // Alpha may be slightly above 0, because the fade can take a step on entry before the time
    // scale is stopped.
    EXPECT_LT(screens[0]->canvasGroup()->alpha, 0.05f);
    Time::setTimeScale(1);
    Advance(1.1);
    EXPECT_EQ(screens[0]->canvasGroup()->alpha, 1.0f);
}

TEST_F(UIStateTest, AFadeBeforeSetUpFailsAtItsFirstStepAndIsLogged) {
    LogCapture log;
    int ended = 0;
    // The second screen was never entered and so has no canvas group. The failure stays in the
    // returned task and in the log instead of being thrown at the caller, and the end callback is
    // never run.
    engine::task::Task t = screens[1]->Fade(0, 1, 1, [&] { ++ended; });
    EXPECT_TRUE(t.failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no canvas group"));
    Step(5);
    EXPECT_EQ(ended, 0);
}

class MenuPiecesTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Tavo::RegisterFrameworkTypes();
        // Points persistent storage at the test's own directory before anything uses Loader::Data,
        // which is kept in a file.
        Application::SetPersistentDataPath(dir);
    }
    static void Click(Button* b) {
        PointerEventData e;
        b->OnPointerClick(e);
    }
    testing_support::TempDir dir{"cellbound_menu"};
};

TEST_F(MenuPiecesTest, TheLoaderHidesItsPopupAndTheAcceptButtonStoresTheAcceptance) {
    GameObject* popup = GameObject::Create("Policy");
    GameObject* go = GameObject::Create("Loader");
    auto* loader = go->AddComponent<Loader>();
    loader->policyPopup = popup;
    loader->policyBtn = GameObject::Create("Read")->AddComponent<Button>();
    loader->acceptPolicyBtn = GameObject::Create("Accept")->AddComponent<Button>();
    loader->policyUrl = "https://example.org/policy";
    EXPECT_TRUE(popup->activeSelf());
    // The loader hides the popup on its first frame, so the test has to show it again before
    // trying the buttons.
    Step();
    EXPECT_FALSE(popup->activeSelf());

    popup->SetActive(true);
    loader->CreateDelegates();
    // Reading the policy opens the address but leaves the popup up and the acceptance unset; only
    // the accept button changes those two.
    Click(loader->policyBtn.get());
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.org/policy");
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(Loader::Data::instance().isPolicyAccepted);
    Click(loader->acceptPolicyBtn.get());
    EXPECT_TRUE(Loader::Data::instance().isPolicyAccepted);
    EXPECT_FALSE(popup->activeSelf());
    // The click itself writes the file; no separate save is needed.
    EXPECT_TRUE(std::filesystem::exists(Tavo::Device::filePath<Loader::Data>()));
    // The file name contains the type's name, so a change to that text would leave existing saves
    // unread.
    EXPECT_NE(Tavo::Device::filePath<Loader::Data>().find("(Loader+Data)"), std::string::npos);

    // The acceptance is read back by the next run.
    World::Reset();
    // SetUp registered the types for the world that was just reset, so they are registered again
    // for the new one.
    Tavo::RegisterFrameworkTypes();
    EXPECT_TRUE(Loader::Data::instance().isPolicyAccepted);
}

TEST_F(MenuPiecesTest, TheLoaderNeitherLoadsASceneNorShowsThePopupAfterItsDelay) {
    GameObject* popup = GameObject::Create("Policy");
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    loader->policyPopup = popup;
    // No scene has this name, so an attempt to load it would leave an error naming it; the log is
    // searched for that after the delay.
    loader->sceneToLoad = "Nowhere";
    LogCapture log;
    Advance(3);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Nowhere"));
    loader->Destruct();
    // Destruct takes effect by the end of the next frame, hence the Step before the search.
    Step();
    EXPECT_EQ(FindObjectOfType<Loader>(), nullptr);
}

TEST_F(MenuPiecesTest, TheAlertStopsGameTimeAndATapOnThePanelSetsItToOne) {
    const std::filesystem::path content = std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources";
    Resources::SetRoot(content);
    GameObject* tpl = Resources::Load<GameObject>("Prefabs/Alerter");
    ASSERT_NE(tpl, nullptr);
    GameObject* go = Instantiate(tpl);
    Alerter* alerter = go->GetComponent<Alerter>();
    // The instance is set during Instantiate, before any frame has run.
    ASSERT_EQ(Alerter::instance(), alerter);
    Step();
    ASSERT_FALSE(alerter->alertPanel->activeSelf());

    // Starting from 0.5 shows that closing the alert sets the scale to 1 and does not bring back
    // the earlier value.
    Time::setTimeScale(0.5f);
    alerter->ShowAlert("No connection");
    EXPECT_EQ(alerter->alert->GetText(), "No connection");
    EXPECT_TRUE(alerter->alertPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    const float before = Time::time();
    Advance(1);
    // Exact equality is right here: at scale 0 game time gains nothing at all over the second.
    EXPECT_EQ(Time::time(), before);
    Click(alerter->alertPanel->GetComponent<Button>());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(alerter->alertPanel->activeSelf());

    // A second copy removes itself; the first persists across scene loads.
    Ref<GameObject> again(Instantiate(tpl));
    Step();
    EXPECT_EQ(Alerter::instance(), alerter);
    EXPECT_EQ(again.get(), nullptr);
}

TEST_F(MenuPiecesTest, AnAlertPanelWithoutAButtonIsReported) {
    GameObject* panel = GameObject::Create("Panel");
    auto* alerter = GameObject::Create("Alerter")->AddComponent<Alerter>();
    alerter->alertPanel = panel;
    LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no button"));
    // Neither a text nor a button is assigned in this test, and the panel still has to open and
    // close through direct calls.
    alerter->ShowAlert("x");
    alerter->CloseAlert();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MenuPiecesTest, TheShippedGameConfigLoadsItsListsAndMaximumLevel) {
    Resources::SetRoot(std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources");
    GameConfig* config = GameConfig::instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->data.maxLevel, 20);
    // The default and the shipped asset are both held to 20, so a change of the maximum level has
    // to be made in both places.
    EXPECT_EQ(GameConfig::Data{}.maxLevel, 20);
    EXPECT_FALSE(config->data.materials.empty());
    // An empty list and an entry that resolves to nothing are separate failures: the first means
    // there is nothing to choose from, the second that a listed template was not found.
    for (const auto* list : {&config->data.pops, &config->data.explosions, &config->data.fireworks}) {
        ASSERT_FALSE(list->empty());
        for (const auto& t : *list) EXPECT_NE(t.get(), nullptr);
    }
    for (const auto& m : config->data.materials) EXPECT_NE(m.get(), nullptr);
}

}  // namespace
