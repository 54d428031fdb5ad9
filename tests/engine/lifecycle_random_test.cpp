// Random orders of the object model's public calls, from outside and from inside every callback,
// checked after each operation and at each callback against a reference: a walk up the parents
// for activity, and each behaviour's own record of the callbacks it got.
//
// It runs a few seeds in every test run. A failure names its seed and operation step.
//   CELLBOUND_RANDOM_SEEDS=N   runs seeds 1..N instead (a longer run)
//   CELLBOUND_RANDOM_SEED=S    replays seed S alone
//   CELLBOUND_RANDOM_STEPS=N   operations per seed (default 400)
//   CELLBOUND_RANDOM_TRACE=S   prints seed S's operations and trees on the way
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// kKinds is the number of callbacks: it sizes kKindNames and each probe's last and called arrays.
// kKindNames is indexed by these values, so both lists must keep the same order.
enum Kind { kAwake, kOnEnable, kStart, kFixedUpdate, kUpdate, kLateUpdate, kOnDisable, kOnDestroy, kKinds };
const char* const kKindNames[kKinds] = {"Awake",  "OnEnable",   "Start",     "FixedUpdate",
                                        "Update", "LateUpdate", "OnDisable", "OnDestroy"};

// A frame pass, as a callback inside it can tell: the physics step (its Start and FixedUpdate),
// or the frame's Start, Update or LateUpdate pass.
struct Pass {
    int kind = -1;  // -1: outside any pass
    std::int64_t frame = 0;
    double fixedTime = 0;
    bool operator==(const Pass&) const = default;
};

class Probe;

// The run's reference and its driver, shared by the callbacks.
struct RandomRun {
    std::mt19937 rng;
    std::uint32_t seed = 0;
    int step = 0;
    int generation = 0;     // bumped by each world reset
    int depth = 0;          // callbacks nested in callbacks
    Pass pass;              // the pass the latest frame callback ran in
    std::vector<Probe*> live;  // every probe not yet freed, in creation order
    std::vector<std::string> faults;
    bool trace = false;

    // Gives 0 to n - 1; n must be above 0, hence the empty checks in AnyObject and AnyProbe. The
    // C++ standard fixes the raw output of mt19937 but leaves that of uniform_int_distribution to
    // the library, so the modulo helps a seed replay alike elsewhere.
    int Below(int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    void Fault(const std::string& what) {
        if (faults.size() < 10) faults.push_back("seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + what);
    }
    void Operate(bool fromCallback);
};
RandomRun* run = nullptr;

// The reference for activeInHierarchy: it reads only the activeSelf flags from the object up to
// its root, never a cached value. An active child under an inactive parent gives false. go must
// not be null.
bool WalkActive(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// Checks and records its own callbacks. The subclasses forward theirs to Note, which compares the
// call with the flags below, updates them, and may then change the world from inside the callback.
class Probe : public Behaviour {
public:
    int generation = run ? run->generation : -1;
    bool awoken = false, notified = false, started = false, destroyed = false;
    // A component added during a pass must not be called in that same pass, so the pass is kept
    // from construction.
    Pass bornIn = run ? run->pass : Pass{};
    Pass last[kKinds];
    bool called[kKinds] = {};
    int marker = 0;
    ENGINE_FIELDS_WITH_BASE(Behaviour, marker)

    Probe() {
        if (run) run->live.push_back(this);
    }
    ~Probe() override {
        // live follows construction and freeing, not OnDestroy, which lets CheckWorld find a probe
        // that had its OnDestroy but was not freed.
        if (run) std::erase(run->live, this);
    }
    void Awake() override { Note(kAwake); }
    void OnEnable() override { Note(kOnEnable); }
    void OnDisable() override { Note(kOnDisable); }
    void OnDestroy() override { Note(kOnDestroy); }

protected:
    // Check must see the flags from before this call, so it comes ahead of Record. Record comes
    // ahead of Operate because the nested operation may call back into this same probe, for
    // example by deactivating its object from Awake. Operations start at depth 0 and 1 only, which
    // bounds the recursion, and nothing of this probe is read afterwards.
    void Note(Kind kind) {
        if (!run) return;
        Check(kind);
        Record(kind);
        // And sometimes an operation of its own, from inside the callback.
        if (run->depth < 2 && run->Chance(30)) {
            ++run->depth;
            run->Operate(true);
            --run->depth;
        }
    }

private:
    std::string Who(Kind kind) const {
        return std::string(kKindNames[kind]) + " of " + (gameObject() ? gameObject()->name() : "?");
    }
    // A Start inside a physics step is filed under kFixedUpdate with that step's fixedTime. So a
    // probe added in a FixedUpdate at frame 7, fixed time 0.14, has bornIn {kFixedUpdate, 7,
    // 0.14}, and a Start in the same step gives an equal Pass and is a fault.
    Pass PassOf(Kind kind) const {
        const std::int64_t frame = Time::frameCount();
        const double fixed = Time::fixedTime();
        if (kind == kFixedUpdate || (kind == kStart && Time::inFixedTimeStep())) return {kFixedUpdate, frame, fixed};
        return {kind, frame, 0};
    }
    void Check(Kind kind) {
        RandomRun& r = *run;
        auto fault = [&](const char* why) { r.Fault(Who(kind) + ": " + why); };
        if (generation != r.generation) fault("a callback of the world before the reset");
        if (destroyed) fault("a callback after OnDestroy");
        const bool active = WalkActive(gameObject());
        switch (kind) {
            case kAwake:
                if (awoken) fault("Awake twice");
                if (!active) fault("Awake while inactive");
                if (destroyRequested()) fault("Awake while destroyed");
                break;
            case kOnEnable:
                if (!awoken) fault("OnEnable before Awake");
                if (notified) fault("OnEnable twice");
                if (!active || !enabled() || destroyRequested()) fault("OnEnable while inactive, disabled or destroyed");
                break;
            case kOnDisable:
                if (!notified) fault("OnDisable without OnEnable");
                break;
            case kOnDestroy:
                if (!awoken) fault("OnDestroy without Awake");
                break;
            default: {  // Start and the per-frame callbacks
                if (!awoken || !notified) fault("before Awake and OnEnable");
                if (kind == kStart && started) fault("Start twice");
                // A probe type without Start never sets started, so definesStart keeps Check from
                // waiting for a call that cannot come.
                if (kind != kStart && definesStart() && !started) fault("before Start");
                if (!active || !enabled() || destroyRequested()) fault("while inactive, disabled or destroyed");
                const Pass pass = PassOf(kind);
                if (pass == bornIn) fault("in the pass it was added in");
                if (called[kind] && last[kind] == pass) fault("twice in one pass");
                break;
            }
        }
    }
    void Record(Kind kind) {
        switch (kind) {
            case kAwake: awoken = true; break;
            case kOnEnable: notified = true; break;
            case kOnDisable: notified = false; break;
            case kOnDestroy: destroyed = true; break;
            default:
                if (kind == kStart) started = true;
                last[kind] = PassOf(kind);
                called[kind] = true;
                // Probes created by an operation inside this callback copy this as bornIn. Awake,
                // OnEnable, OnDisable and OnDestroy leave it alone, so a probe created from an
                // Awake within an Update still belongs to the Update pass.
                run->pass = last[kind];
                break;
        }
    }
    // A subclass that overrides Start must override this too, or Check won't notice an Update that
    // ran before Start.
    virtual bool definesStart() const { return false; }
};

// Several sets of callbacks: the passes visit each type only for those it defines.
struct FullProbe : Probe {
    ENGINE_NO_FIELDS(Probe)
    bool definesStart() const override { return true; }
    void Start() override { Note(kStart); }
    void FixedUpdate() override { Note(kFixedUpdate); }
    void Update() override { Note(kUpdate); }
    void LateUpdate() override { Note(kLateUpdate); }
};
struct UpdateProbe : Probe {
    ENGINE_NO_FIELDS(Probe)
    void Update() override { Note(kUpdate); }
};
struct PhysicsProbe : Probe {
    ENGINE_NO_FIELDS(Probe)
    bool definesStart() const override { return true; }
    void Start() override { Note(kStart); }
    void FixedUpdate() override { Note(kFixedUpdate); }
};
struct LateProbe : Probe {
    ENGINE_NO_FIELDS(Probe)
    void LateUpdate() override { Note(kLateUpdate); }
};
struct QuietProbe : Probe {
    ENGINE_NO_FIELDS(Probe)
};

// The names must match kTypes in Operate. The test calls this again after a World::Reset, before
// an operation can add a component by name.
void RegisterProbes() {
    Types::Register<FullProbe>("RandomFullProbe");
    Types::Register<UpdateProbe>("RandomUpdateProbe");
    Types::Register<PhysicsProbe>("RandomPhysicsProbe");
    Types::Register<LateProbe>("RandomLateProbe");
    Types::Register<QuietProbe>("RandomQuietProbe");
}

GameObject* AnyObject() {
    const auto& all = World::SceneObjects();
    return all.empty() ? nullptr : all[static_cast<std::size_t>(run->Below(static_cast<int>(all.size())))];
}
Probe* AnyProbe() {
    if (run->live.empty()) return nullptr;
    return run->live[static_cast<std::size_t>(run->Below(static_cast<int>(run->live.size())))];
}

// Does one random operation on a random object, which is null in an empty scene. The order of the
// random draws is part of what a seed means: adding, removing or moving a draw changes the
// operations that follow it.
void RandomRun::Operate(bool fromCallback) {
    static const char* const kTypes[] = {"RandomFullProbe", "RandomUpdateProbe", "RandomPhysicsProbe", "RandomLateProbe",
                                         "RandomQuietProbe"};
    GameObject* go = AnyObject();
    const int op = Below(12);
    if (trace) std::fprintf(stderr, "%*sstep %d op %d on %s\n", depth * 2, "", step, op, go ? go->name().c_str() : "-");
    switch (op) {
        case 0: {
            GameObject* made = GameObject::Create("o" + std::to_string(step));
            // Activity and parent are settled before the component is added, so probes are also
            // added to objects that are inactive from the start or sit under an inactive parent.
            if (Chance(30)) made->SetActive(false);
            if (go && Chance(50)) made->transform()->SetParent(go->transform(), Chance(50));
            if (Chance(70)) made->AddComponent(kTypes[Below(5)]);
            break;
        }
        case 1:
            if (go) Destroy(go);
            break;
        case 2:
            if (go) Destroy(go, 0.01f + 0.01f * static_cast<float>(Below(5)));
            break;
        case 3:
        case 4:
            if (go) go->SetActive(Chance(50));
            break;
        case 5:
            if (go) {
                // AnyObject may return go itself or one of its descendants, so SetParent is also
                // asked for loops. WalkActive and Dump could run forever if one were formed.
                GameObject* parent = Chance(25) ? nullptr : AnyObject();
                go->transform()->SetParent(parent ? parent->transform() : nullptr, Chance(50));
            }
            break;
        case 6:
            if (go) {
                GameObject* parent = Chance(50) ? nullptr : AnyObject();
                if (parent)
                    Instantiate(go, parent->transform(), Chance(50));
                else
                    Instantiate(go);
            }
            break;
        case 7:
            if (go) go->AddComponent(kTypes[Below(5)]);
            break;
        case 8:
            if (Probe* p = AnyProbe()) p->setEnabled(Chance(50));
            break;
        case 9:
            if (Probe* p = AnyProbe()) Destroy(p, Chance(20) ? 0.02f : 0.0f);
            break;
        case 10:
        case 11:
            // The frame is stepped from outside only, never from within a callback. Below(6) gives
            // frames of 0.25 to 1.5 fixed steps, so some are shorter than a physics step and some
            // longer.
            if (!fromCallback) World::Step(Time::fixedDeltaTime() * (0.25 + 0.25 * Below(6)));
            break;
    }
}

// Between operations: the cached activity against the walk, and each behaviour's record against
// the state it is in.
void Dump(const GameObject* go, int indent) {
    std::fprintf(stderr, "%*s%s self=%d cached=%d doomed=%d\n", indent, "", go->name().c_str(), go->activeSelf(),
                 go->activeInHierarchy(), go->destroyRequested());
    for (const Transform* c : go->transform()->children()) Dump(c->gameObject(), indent + 2);
}

void CheckWorld(RandomRun& r) {
    for (GameObject* go : World::SceneObjects()) {
        if (go->activeInHierarchy() != WalkActive(go)) r.Fault(go->name() + ": cached activity differs from the walk");
        if (Transform* p = go->transform()->parent()) {
            const auto& siblings = p->children();
            if (std::find(siblings.begin(), siblings.end(), go->transform()) == siblings.end())
                r.Fault(go->name() + ": missing from its parent's children");
        }
    }
    for (Probe* p : std::vector<Probe*>(r.live)) {
        const bool active = WalkActive(p->gameObject());
        if (p->destroyed) r.Fault(p->gameObject()->name() + ": a probe outlives its OnDestroy");
        // Check forbids Awake and OnEnable once destruction is requested, so such a probe may
        // rightly lag behind its object: destroyed while inactive, then its object activated, it
        // is active but never awoken.
        if (p->destroyRequested()) continue;
        if (active && !p->awoken) r.Fault(p->gameObject()->name() + ": active but never awoken");
        // For an active object with the behaviour disabled the right side is false, so an earlier
        // OnEnable must have been followed by OnDisable.
        if (p->notified != (active && p->enabled()))
            r.Fault(p->gameObject()->name() + ": OnEnable/OnDisable out of step with its activity");
    }
}

// An unset or empty variable gives the fallback. Text that doesn't start with a number gives 0,
// which for CELLBOUND_RANDOM_SEED means the same as unset.
std::uint32_t EnvNumber(const char* name, std::uint32_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10)) : fallback;
}

class LifecycleRandomTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterProbes();
    }
    void TearDown() override {
        World::Reset();
        run = nullptr;
    }
};

TEST_F(LifecycleRandomTest, EveryOrderOfCallsKeepsTheRules) {
    std::vector<std::uint32_t> seeds;
    if (const std::uint32_t one = EnvNumber("CELLBOUND_RANDOM_SEED", 0))
        seeds.push_back(one);
    else
        for (std::uint32_t s = 1, n = EnvNumber("CELLBOUND_RANDOM_SEEDS", 12); s <= n; ++s) seeds.push_back(s);
    const int steps = static_cast<int>(EnvNumber("CELLBOUND_RANDOM_STEPS", 400));
    for (std::uint32_t seed : seeds) {
        RandomRun r;
        r.seed = seed;
        r.rng.seed(seed);
        r.trace = EnvNumber("CELLBOUND_RANDOM_TRACE", 0) == seed;
        run = &r;
        for (r.step = 0; r.step < steps && r.faults.empty(); ++r.step) {
            if (r.Chance(1)) {
                World::Reset();
                // Raised after the reset, so callbacks during it still pass as the old world's,
                // while a later callback of an old probe is a fault.
                ++r.generation;
                RegisterEngineTypes();
                RegisterProbes();
                if (!World::SceneObjects().empty()) r.Fault("objects outlive the world reset");
                if (!r.live.empty()) r.Fault("behaviours outlive the world reset");
            } else {
                r.Operate(false);
            }
            // Between operations there is no pass; otherwise probes added by the next operation
            // would carry the last frame's pass as bornIn.
            r.pass = {};
            CheckWorld(r);
            if (r.trace)
                for (GameObject* go : World::SceneObjects())
                    if (!go->transform()->parent()) Dump(go, 4);
        }
        // Done while r is still in scope, because probes being freed reach it through run, and
        // before the faults are reported, so that any raised here are included.
        World::Reset();
        ++r.generation;
        RegisterEngineTypes();
        RegisterProbes();
        for (const auto& f : r.faults) ADD_FAILURE() << f << " (replay: CELLBOUND_RANDOM_SEED=" << seed << ")";
        if (!r.faults.empty()) break;
    }
}

}  // namespace
