// Orders of public calls that today's game never makes but an engine must take: destruction,
// activation and re-parenting from inside the callbacks they cause.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;
// Log shared by all recorders, one "label.Callback" entry per call in the order they ran, so the
// order between objects can be checked too.
Calls calls;
// Read by the next Recorder while it is constructed. Setting the label on the pointer AddComponent
// returns would be too late, because on an active object Awake and OnEnable have already been
// noted by then.
std::string nextLabel;

// Notes every lifecycle callback it receives, then runs the hook, which lets a case destroy,
// activate or re-parent objects from inside that callback.
class Recorder : public Behaviour {
public:
    std::string label = nextLabel;
    std::function<void(Recorder&, const std::string&)> hook;  // after each callback is noted

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& what) {
        // Noted before the hook runs, so calls the hook causes come after the callback that caused
        // them.
        calls.push_back(label + "." + what);
        // The hook is called through a copy, so the function being run stays alive even if it
        // replaces `hook` or this recorder is destroyed meanwhile.
        if (auto h = hook) h(*this, what);
    }
};

Recorder* Add(GameObject* go, std::string label) {
    nextLabel = std::move(label);
    return go->AddComponent<Recorder>();
}
// Frames of one physics step each.
void Frame(int n = 1) {
    // A step of exactly fixedDeltaTime gives one FixedUpdate and one Update, which the expected
    // lists rely on: Frame(2) adds FixedUpdate, Update, FixedUpdate, Update.
    for (int i = 0; i < n; ++i) World::Step(Time::fixedDeltaTime());
}
// Empties the log as it returns it. A bare Take() in a case discards the calls made so far, so the
// next one holds only what came after.
Calls Take() { return std::exchange(calls, {}); }
// Picks one recorder's calls in order and strips the label: "a.Start" becomes "Start". Matching
// the dot as well keeps "a" from picking up a longer label that begins with it.
Calls Of(const std::string& label, const Calls& all) {
    Calls out;
    for (const auto& c : all)
        if (c.rfind(label + ".", 0) == 0) out.push_back(c.substr(label.size() + 1));
    return out;
}
// Runs `fn` once, the first time `label`'s callback `what` is noted.
void Once(Recorder* r, std::string what, std::function<void(Recorder&)> fn) {
    r->hook = [what = std::move(what), fn = std::move(fn), done = false](Recorder& self, const std::string& w) mutable {
        if (done || w != what) return;
        done = true;
        fn(self);
    };
}

struct OrderCase {
    // Also used as the suffix of the test's name, so it must be unique and hold only characters
    // gtest accepts there.
    const char* name;
    std::function<void()> run;  // makes its own expectations
};
// Found by gtest when it prints the parameter; without it the struct would be shown as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrdersTest : public testing_support::WorldTest, public testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Cleared after the base set-up, so neither calls left by an earlier test nor any noted
        // during that set-up count for this one.
        calls.clear();
    }
};

TEST_P(LifecycleOrdersTest, KeepsTheLifecycleRules) { GetParam().run(); }

// What is left for a behaviour that already ran and whose earlier calls were taken. Comparing with
// the whole list also proves that each call came only once.
const Calls kGone{"OnDisable", "OnDestroy"};
// The calls of a behaviour from waking to the end of its first frame.
const Calls kLived{"Awake", "OnEnable", "Start", "FixedUpdate", "Update"};

INSTANTIATE_TEST_SUITE_P(
    Orders, LifecycleOrdersTest,
    testing::Values(
        // A component added to an object whose destruction is asked for goes with it, uncalled.
        OrderCase{"AddedToAnObjectBeingDestroyed",
                  [] {
                      GameObject* go = GameObject::Create("Doomed");
                      Add(go, "a");
                      Frame();
                      Destroy(go);
                      Add(go, "b");
                      Frame(2);
                      const Calls all = Take();
                      // The second and third frames add no FixedUpdate or Update for "a": once
                      // destruction is asked for, only OnDisable and OnDestroy remain.
                      EXPECT_EQ(Of("a", all), (Calls{"Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                                     "OnDisable", "OnDestroy"}));
                      // Adding to an active object normally calls Awake at once; here not even
                      // that happens.
                      EXPECT_EQ(Of("b", all), Calls{});
                  }},
        OrderCase{"AddedInOnDestroyDuringAWorldReset",
                  [] {
                      Recorder* a = Add(GameObject::Create("Old"), "a");
                      Once(a, "OnDestroy", [](Recorder& self) { Add(self.gameObject(), "late"); });
                      Frame();
                      World::Reset();
                      RegisterEngineTypes();
                      Take();
                      Add(GameObject::Create("New"), "new");
                      Frame(2);
                      // The whole log is compared, not just the entries of "new", so any call to
                      // "late" in the new world would fail the case.
                      EXPECT_EQ(Take(), (Calls{"new.Awake", "new.OnEnable", "new.Start", "new.FixedUpdate",
                                               "new.Update", "new.FixedUpdate", "new.Update"}));
                  }},
        OrderCase{"AddedInOnDisableDuringASceneUnload",
                  [] {
                      const int scene = 41;
                      Recorder* a = Add(World::NewObject("Unloaded", scene), "a");
                      Once(a, "OnDisable", [](Recorder& self) { Add(self.gameObject(), "late"); });
                      Frame();
                      World::DestroyScene(scene);
                      Frame(2);
                      // Covers the unload and the two frames after it: "late" must not even wake.
                      EXPECT_TRUE(Of("late", Take()).empty());
                  }},
        // An object created in an OnDestroy of a world reset is of the old world too.
        OrderCase{"CreatedInOnDestroyDuringAWorldReset",
                  [] {
                      Recorder* a = Add(GameObject::Create("Old"), "a");
                      Once(a, "OnDestroy", [](Recorder&) { Add(GameObject::Create("Orphan"), "orphan"); });
                      Frame();
                      World::Reset();
                      RegisterEngineTypes();
                      // Checked before any frame runs, so the reset itself must have removed the
                      // orphan rather than leaving it to the next step.
                      EXPECT_TRUE(World::SceneObjects().empty());
                      Take();
                      Frame();
                      EXPECT_EQ(Of("orphan", Take()), Calls{});
                  }},
        OrderCase{"OnDestroyDestroysAnotherObject",
                  [] {
                      Recorder* a = Add(GameObject::Create("A"), "a");
                      GameObject* b = GameObject::Create("B");
                      Add(b, "b");
                      Once(a, "OnDestroy", [b](Recorder&) { Destroy(b); });
                      Frame();
                      Destroy(a->gameObject());
                      // The raw pointer `b` dangles after the next frame; the Ref can still be
                      // asked and reads false once the object is gone.
                      Ref<GameObject> bRef(b);
                      Frame();
                      EXPECT_FALSE(bRef);
                      // In the second frame "b" still gets FixedUpdate and Update, because its
                      // destruction is only asked for when "a" is destroyed after them. It then
                      // goes in that same step, not one frame later.
                      EXPECT_EQ(Of("b", Take()), (Calls{"Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                                        "FixedUpdate", "Update", "OnDisable", "OnDestroy"}));
                  }},
        OrderCase{"OnDestroyDestroysAComponentAddedAfterItsObjectWasDoomed",
                  [] {
                      GameObject* go = GameObject::Create("Doomed");
                      Recorder* a = Add(go, "a");
                      Frame();
                      Take();
                      Destroy(go);
                      Recorder* late = Add(go, "late");
                      // `late` is already going with its object when this asks for its destruction
                      // again, in the middle of that object's own.
                      Once(a, "OnDestroy", [late](Recorder&) { Destroy(late); });
                      Frame();
                      EXPECT_EQ(Of("a", Take()), kGone);
                  }},
        OrderCase{"ComponentAndItsObjectDestroyedInOneFrame",
                  [] {
                      GameObject* go = GameObject::Create("Both");
                      Recorder* a = Add(go, "a");
                      Frame();
                      Take();
                      Destroy(a);
                      Destroy(go);
                      Frame();
                      // Both requests cover the same component, yet OnDisable and OnDestroy come
                      // once each.
                      EXPECT_EQ(Of("a", Take()), kGone);
                  }},
        OrderCase{"StartDeactivatesItsObject",
                  [] {
                      Recorder* a = Add(GameObject::Create("Shy"), "a");
                      Once(a, "Start", [](Recorder& self) { self.gameObject()->SetActive(false); });
                      Frame(2);
                      // The FixedUpdate and Update that would follow Start in the same frame are
                      // skipped, and the second frame adds nothing.
                      EXPECT_EQ(Of("a", Take()), (Calls{"Awake", "OnEnable", "Start", "OnDisable"}));
                  }},
        OrderCase{"StartDestroysItsObject",
                  [] {
                      Recorder* a = Add(GameObject::Create("Brief"), "a");
                      Once(a, "Start", [](Recorder& self) { Destroy(self.gameObject()); });
                      Frame(2);
                      // As with deactivation, no update follows Start in that frame, but here the
                      // object also gets its OnDestroy.
                      EXPECT_EQ(Of("a", Take()), (Calls{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
                  }},
        OrderCase{"ChildMovedOutDuringItsParentsAwake",
                  [] {
                      GameObject* parent = GameObject::Create("Parent");
                      // Deactivated before the recorders are added, so neither wakes until
                      // SetActive(true) below, and the hook then runs inside that call.
                      parent->SetActive(false);
                      GameObject* child = GameObject::Create("Child");
                      child->transform()->SetParent(parent->transform());
                      Recorder* p = Add(parent, "p");
                      Add(child, "c");
                      Once(p, "Awake", [child](Recorder&) { child->transform()->SetParent(nullptr); });
                      parent->SetActive(true);
                      Frame();
                      // The child is active itself, so leaving the parent makes it active in its
                      // own right. It must wake exactly once: not be missed because it left, nor
                      // be woken a second time.
                      EXPECT_EQ(Of("c", Take()), kLived);
                  }},
        OrderCase{"GrandchildMovedOutDuringItsRootsAwake",
                  [] {
                      GameObject* root = GameObject::Create("Root");
                      root->SetActive(false);
                      GameObject* child = GameObject::Create("Child");
                      child->transform()->SetParent(root->transform());
                      GameObject* grandchild = GameObject::Create("Grandchild");
                      grandchild->transform()->SetParent(child->transform());
                      Recorder* r = Add(root, "r");
                      Add(grandchild, "g");
                      // The object leaving sits two levels down, so the move changes the children
                      // of `child`, not those of the object whose Awake is running.
                      Once(r, "Awake", [grandchild](Recorder&) { grandchild->transform()->SetParent(nullptr); });
                      root->SetActive(true);
                      Frame();
                      EXPECT_EQ(Of("g", Take()), kLived);
                  }},
        // While its object goes inactive a behaviour's OnDisable sees it inactive, so what it adds waits.
        OrderCase{"AddedInOnDisableOfADeactivation",
                  [] {
                      GameObject* go = GameObject::Create("Going");
                      Recorder* a = Add(go, "a");
                      Once(a, "OnDisable", [](Recorder& self) { Add(self.gameObject(), "late"); });
                      go->SetActive(false);
                      EXPECT_EQ(Of("late", Take()), Calls{});
                      go->SetActive(true);
                      // "late" is woken inside SetActive(true), with no frame needed; Start would
                      // have to wait for one.
                      EXPECT_EQ(Of("late", Take()), (Calls{"Awake", "OnEnable"}));
                  }},
        OrderCase{"ChildPutUnderAnInactiveParentBeingDestroyedThenShown",
                  [] {
                      GameObject* parent = GameObject::Create("Parent");
                      parent->SetActive(false);
                      GameObject* child = GameObject::Create("Child");
                      Add(child, "c");
                      Destroy(parent);
                      child->transform()->SetParent(parent->transform());
                      // Discards Awake and OnEnable from adding "c", and the OnDisable caused by
                      // moving it under an inactive parent.
                      Take();
                      parent->SetActive(true);
                      // The pending destruction of the parent does not stop it from being shown.
                      // Awake is not repeated, since "c" already woke before the move.
                      EXPECT_EQ(Of("c", Take()), Calls{"OnEnable"});
                      Frame();
                      // No frame had run before, so Start is still due. "c" lives through this one
                      // frame and then goes with its parent.
                      EXPECT_EQ(Of("c", Take()), (Calls{"Start", "FixedUpdate", "Update", "OnDisable", "OnDestroy"}));
                  }},
        OrderCase{"ChildPutUnderAParentBeingDestroyed",
                  [] {
                      GameObject* parent = GameObject::Create("Parent");
                      GameObject* child = GameObject::Create("Child");
                      Add(child, "c");
                      Frame();
                      Take();
                      Destroy(parent);
                      child->transform()->SetParent(parent->transform());
                      Ref<GameObject> childRef(child);
                      Frame();
                      EXPECT_FALSE(childRef);
                      // Destruction was asked for before the child joined, so the child was not
                      // marked with its parent: it still gets this frame's updates, then is
                      // destroyed along with it.
                      EXPECT_EQ(Of("c", Take()), (Calls{"FixedUpdate", "Update", "OnDisable", "OnDestroy"}));
                  }},
        OrderCase{"ChildPutUnderAParentInItsOnDestroy",
                  [] {
                      GameObject* parent = GameObject::Create("Parent");
                      Recorder* p = Add(parent, "p");
                      GameObject* child = GameObject::Create("Child");
                      Add(child, "c");
                      // The child joins when its new parent is already being destroyed, the last
                      // moment at which it can still become part of it.
                      Once(p, "OnDestroy", [child](Recorder& self) { child->transform()->SetParent(self.transform()); });
                      Frame();
                      Take();
                      Destroy(parent);
                      Ref<GameObject> childRef(child);
                      Frame();
                      EXPECT_FALSE(childRef);
                      // The updates ran before the parent's OnDestroy took the child in, and the
                      // child is then destroyed in the same step instead of outliving its parent.
                      EXPECT_EQ(Of("c", Take()), (Calls{"FixedUpdate", "Update", "OnDisable", "OnDestroy"}));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
