#include "engine/core/world.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/core/main_thread.h"
#include "engine/core/reset.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/types.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"

namespace engine {

namespace {

struct State {
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> sceneObjects;  // every live non-asset object, in creation order
    // The behaviours each pass visits, in registration order: those whose type defines the
    // callback, and for the Start pass those not yet started. An entry is null once its
    // behaviour is destroyed; nulls are dropped when no pass is running.
    std::vector<Behaviour*> unstarted, fixedUpdate, update, lateUpdate, pause, quit;
    std::uint64_t registered = 0;
    int passDepth = 0;
    bool forgotten = false;  // some list holds nulls
    std::vector<Object*> destroyQueue;
    struct Delayed {
        Ref<Object> target;
        double at;
    };
    std::vector<Delayed> delayedDestroys;
    int activeScene = 1;
};

State& S() {
    static State s;
    return s;
}

std::array<std::vector<std::function<void()>>, 7>& Hooks() {
    static std::array<std::vector<std::function<void()>>, 7> hooks;
    return hooks;
}

struct InvokeEntry {
    Behaviour* owner;
    std::weak_ptr<const void> token;
    std::string name;
    double at;
    std::function<void()> fn;
};
std::vector<InvokeEntry>& Invokes() {
    static std::vector<InvokeEntry> list;
    return list;
}

// Never freed: objects that outlive the world's statics (settings assets) still unregister safely.
std::unordered_map<int, Object*>& ObjectsById() {
    static auto* map = new std::unordered_map<int, Object*>();
    return *map;
}

}  // namespace

// ---- object registry (for references by instance id) ----

void RegisterObjectId(Object* o);
void UnregisterObjectId(Object* o);
void RegisterObjectId(Object* o) { ObjectsById()[o->GetInstanceID()] = o; }
void UnregisterObjectId(Object* o) { ObjectsById().erase(o->GetInstanceID()); }
Object* FindObjectById(int id) {
    auto it = ObjectsById().find(id);
    return it == ObjectsById().end() ? nullptr : it->second;
}

// ---- frame hooks ----

void FrameHooks::Add(FramePhase phase, std::function<void()> fn) {
    Hooks()[static_cast<std::size_t>(phase)].push_back(std::move(fn));
}
void FrameHooks::Run(FramePhase phase) {
    // By index: a hook may add another while the phase runs.
    auto& list = Hooks()[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i];
        fn();
    }
}

// ---- callbacks ----

void World::ReportException(const char* what, const Component* c, const std::exception& e) {
    std::string where = c && c->gameObject() ? c->gameObject()->name() : std::string("?");
    Log::Error(std::string("Exception in ") + what + " of " + where + ": " + e.what());
}

void World::CallAwakeEnable(Behaviour* b) {
    // Checked at each call: an earlier callback may have deactivated or destroyed it.
    if (b->destroyRequested() || !b->gameObject()->activeInHierarchy()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        World::Guard("Awake", b, [b] { b->Awake(); });
    }
    if (b->enabled() && !b->enableNotified_ && b->gameObject()->activeInHierarchy() && !b->destroyRequested()) {
        b->enableNotified_ = true;
        World::Guard("OnEnable", b, [b] { b->OnEnable(); });
    }
}
void World::CallDisable(Behaviour* b) {
    if (b->enableNotified_) {
        b->enableNotified_ = false;
        World::Guard("OnDisable", b, [b] { b->OnDisable(); });
    }
}

void World::RegisterBehaviour(Behaviour* b) {
    auto& s = S();
    b->order_ = ++s.registered;
    const std::uint8_t calls = b->callbacks_;
    if (calls & kCallPerFrame) s.unstarted.push_back(b);
    if (calls & kCallFixedUpdate) s.fixedUpdate.push_back(b);
    if (calls & kCallUpdate) s.update.push_back(b);
    if (calls & kCallLateUpdate) s.lateUpdate.push_back(b);
    if (calls & kCallApplicationPause) s.pause.push_back(b);
    if (calls & kCallApplicationQuit) s.quit.push_back(b);
}

namespace {
template <class F>
void ForEachList(F&& f) {
    auto& s = S();
    for (auto* list : {&s.unstarted, &s.fixedUpdate, &s.update, &s.lateUpdate, &s.pause, &s.quit}) f(*list);
}

// Before destroyed behaviours are freed: no pass may reach them again.
void ForgetDestroyedBehaviours() {
    ForEachList([](std::vector<Behaviour*>& list) {
        for (auto& b : list)
            if (b && b->destroyRequested()) {
                b = nullptr;
                S().forgotten = true;
            }
    });
}

void DropForgottenBehaviours() {
    auto& s = S();
    if (!s.forgotten || s.passDepth > 0) return;
    s.forgotten = false;
    ForEachList([](std::vector<Behaviour*>& list) { std::erase(list, static_cast<Behaviour*>(nullptr)); });
}
}  // namespace

namespace {
// Bumped whenever objects are freed, so a walk can tell whether its list may hold freed ones.
std::uint64_t freeEpoch = 0;

struct SubtreeEntry {
    GameObject* go;
    int id;
};
void CollectSubtree(GameObject* go, std::vector<SubtreeEntry>& out) {
    out.push_back({go, go->GetInstanceID()});
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

// Visits the subtree as it was when its activity changed, each parent before its children. The
// walk follows this list, not the live tree: a part moved away by a callback is still owed its
// calls if its activity stays changed where it went, and one moved in from elsewhere had its own
// change. A callback may tear down a scene: then each entry is looked up again before use.
template <class F>
void ForEachInSubtree(GameObject* root, F&& f) {
    std::vector<SubtreeEntry> list;
    CollectSubtree(root, list);
    const std::uint64_t epoch = freeEpoch;
    for (const SubtreeEntry& e : list) {
        if (freeEpoch != epoch && FindObjectById(e.id) != e.go) continue;
        f(e.go);
    }
}
}  // namespace

// Each behaviour gets Awake (once) then OnEnable, if still active at its turn. A doomed object's
// behaviours get nothing, but a child put under it after the request still does.
void World::Activate(GameObject* root) {
    if (root->asset_ || !root->activeInHierarchy()) return;
    ForEachInSubtree(root, [](GameObject* go) {
        for (std::size_t i = 0; i < go->components_.size() && go->activeInHierarchy(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) CallAwakeEnable(b);
    });
}

// The flags already read inactive, so no callback can wake a part of the going subtree; each part
// is disabled at its turn unless a callback has activated it again meanwhile.
void World::Deactivate(GameObject* root) {
    ForEachInSubtree(root, [](GameObject* go) {
        for (std::size_t i = 0; i < go->components_.size() && !go->activeInHierarchy(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
                CallDisable(b);
                b->StopAllCoroutines();
            }
    });
}

// ---- objects ----

GameObject* World::NewObject(std::string name, int scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->setName(std::move(name));
    go->scene_ = scene;
    go->asset_ = scene == kAssetScene;
    GameObject* raw = go.get();
    RegisterObjectId(raw);
    auto t = std::make_unique<Transform>();
    raw->transform_ = t.get();
    raw->Attach(std::move(t));
    S().owned.push_back(std::move(go));
    if (!raw->asset_) S().sceneObjects.push_back(raw);
    return raw;
}

const std::vector<GameObject*>& World::SceneObjects() { return S().sceneObjects; }
std::vector<GameObject*> AllSceneObjects() { return World::SceneObjects(); }
int World::ActiveScene() { return S().activeScene; }
void World::SetActiveScene(int handle) { S().activeScene = handle; }

void World::MarkDestroyRequested(GameObject* go) {
    go->destroyRequested_ = true;
    for (auto& c : go->components_) c->destroyRequested_ = true;
}

void World::RequestDestroy(Object* o) {
    if (!o || o->destroyRequested_) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        MarkDestroyRequested(go);
        for (Transform* child : go->transform_->children_) RequestDestroy(child->gameObject());
        S().destroyQueue.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Warning("Destroying the transform component is not allowed; destroy the object instead");
            return;
        }
        c->destroyRequested_ = true;
        S().destroyQueue.push_back(c);
    }
}

void World::CallDestroy(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || b->destroyNotified_) return;  // a component and its object may both be queued
    b->destroyNotified_ = true;
    CallDisable(b);
    b->StopAllCoroutines();
    b->CancelInvoke();
    if (b->awoken_) World::Guard("OnDestroy", b, [b] { b->OnDestroy(); });
}

// Batches: what a batch's callbacks ask to destroy forms the next batch, and a batch frees only
// its own entries, so nothing asked for during the callbacks is freed before its own callbacks.
void World::ProcessDestroyQueue() {
    auto& s = S();
    while (!s.destroyQueue.empty()) {
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        // What is a child when the destruction is carried out goes too, also one put there after
        // the request (every doomed object not yet freed is in this batch already).
        for (std::size_t i = 0; i < queue.size(); ++i)
            if (auto* go = dynamic_cast<GameObject*>(queue[i]))
                for (Transform* child : go->transform_->children_)
                    if (!child->gameObject()->destroyRequested_) {
                        MarkDestroyRequested(child->gameObject());
                        queue.push_back(child->gameObject());
                    }
        // Callbacks first, for everything in this batch, so OnDestroy may still reach its neighbours.
        for (Object* o : queue) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                for (std::size_t i = 0; i < go->components_.size(); ++i) CallDestroy(go->components_[i].get());
            } else {
                CallDestroy(static_cast<Component*>(o));
            }
        }
        // Then free: components alone, then objects.
        ForgetDestroyedBehaviours();
        std::vector<GameObject*> objects;
        for (Object* o : queue) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                objects.push_back(go);
            } else {
                auto* c = static_cast<Component*>(o);
                GameObject* owner = c->gameObject();
                if (owner->destroyRequested_) continue;  // freed with its object, in this batch or a later one
                UnregisterObjectId(c);
                std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
                ++owner->componentsVersion_;
            }
        }
        if (objects.empty()) continue;
        for (GameObject* go : objects) go->freeing_ = true;
        for (GameObject* go : objects) {
            Transform* t = go->transform_;
            if (t->parent_ && !t->parent_->gameObject()->freeing_) t->Detach();
            // A child put under it by this batch's callbacks goes in the next batch.
            for (std::size_t i = t->children_.size(); i-- > 0;)
                if (Transform* child = t->children_[i]; !child->gameObject()->freeing_) {
                    RequestDestroy(child->gameObject());
                    child->Detach();
                }
        }
        std::erase_if(s.sceneObjects, [](const GameObject* g) { return g->freeing_; });
        for (GameObject* go : objects) {
            UnregisterObjectId(go);
            for (auto& c : go->components_) UnregisterObjectId(c.get());
        }
        std::erase_if(s.owned, [](const auto& p) { return p->freeing_; });
        ++freeEpoch;
    }
    DropForgottenBehaviours();
}

// Until none is left: the callbacks may make new objects in the scene that is going.
void World::DestroyRootsWhere(const std::function<bool(const GameObject*)>& doomed) {
    for (;;) {
        bool any = false;
        for (GameObject* go : std::vector<GameObject*>(S().sceneObjects))
            if (!go->transform_->parent_ && !go->destroyRequested_ && doomed(go)) {
                RequestDestroy(go);
                any = true;
            }
        if (!any && S().destroyQueue.empty()) break;
        ProcessDestroyQueue();
    }
}

void World::DestroyScene(int handle) {
    DestroyRootsWhere([handle](const GameObject* go) { return go->scene_ == handle; });
}

void Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        S().delayedDestroys.push_back({Ref<Object>(object), Time::timeAsDouble() + delay});
        return;
    }
    World::RequestDestroy(object);
}

void DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go) return;
    go = go->transform()->root()->gameObject();
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->scene_ = World::kPersistentScene;
        for (Transform* c : g->transform()->children()) mark(c->gameObject());
    };
    mark(go);
}

// ---- frame loop ----

namespace {
// While a pass runs, destroyed entries are only nulled, so the pass's indices stay valid.
struct PassScope {
    PassScope() { ++S().passDepth; }
    ~PassScope() { --S().passDepth; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
};

// Only behaviours of scene objects are registered, so each has its object and none is a template's.
bool Callable(const Behaviour* b) {
    return b && !b->destroyRequested() && b->enabled() && b->gameObject()->activeInHierarchy();
}

// Visits the behaviours of one list that are active and enabled when their turn comes. Those
// registered during the pass wait for the next one.
template <class F>
void ForEachBehaviour(std::vector<Behaviour*>& list, F&& f) {
    PassScope pass;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (Callable(b)) f(b);
    }
}

void RunInvokes() {
    auto& list = Invokes();
    const double now = Time::timeAsDouble();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        if (!list[i].fn || list[i].at > now + 1e-5) continue;
        if (list[i].token.expired() || list[i].owner->destroyRequested()) {
            list[i].fn = nullptr;
            continue;
        }
        auto fn = std::move(list[i].fn);
        list[i].fn = nullptr;
        Behaviour* owner = list[i].owner;
        World::Guard("a delayed call", owner, fn);
    }
    std::erase_if(list, [](const InvokeEntry& e) { return !e.fn; });
}

void RunDelayedDestroys() {
    auto& list = S().delayedDestroys;
    const double now = Time::timeAsDouble();
    std::vector<Object*> due;
    std::erase_if(list, [&](const State::Delayed& d) {
        if (!d.target) return true;
        if (d.at > now + 1e-5) return false;
        due.push_back(d.target.get());
        return true;
    });
    for (Object* o : due) World::RequestDestroy(o);
}
}  // namespace

void World::StartIfDue(Behaviour* b) {
    if (b->started_) return;
    b->started_ = true;
    if (b->callbacks_ & kCallStart) World::Guard("Start", b, [b] { b->Start(); });
}

void World::FixedUpdatePass() {
    auto& s = S();
    {
        // The unstarted and the fixed-step lists merged in registration order: a behaviour's Start
        // comes before its first physics step too, not only its first Update.
        PassScope pass;
        const std::size_t nu = s.unstarted.size(), nf = s.fixedUpdate.size();
        std::size_t i = 0, j = 0;
        for (;;) {
            while (i < nu && !s.unstarted[i]) ++i;
            while (j < nf && !s.fixedUpdate[j]) ++j;
            if (i == nu && j == nf) break;
            Behaviour* b;
            if (j == nf || (i < nu && s.unstarted[i]->order_ <= s.fixedUpdate[j]->order_)) {
                b = s.unstarted[i++];
                if (j < nf && s.fixedUpdate[j] == b) ++j;
            } else {
                b = s.fixedUpdate[j++];
            }
            if (!Callable(b)) continue;
            StartIfDue(b);
            // Its Start may have deactivated, disabled or destroyed it.
            if ((b->callbacks_ & kCallFixedUpdate) && Callable(b)) World::Guard("FixedUpdate", b, [b] { b->FixedUpdate(); });
        }
    }
    DropStarted();
}

void World::DropStarted() {
    if (S().passDepth > 0) return;
    std::erase_if(S().unstarted, [](const Behaviour* b) { return !b || b->started_; });
}

void World::Step(double realDelta) {
    Time::Internal::BeginFrame(realDelta);
    MainThread::Drain();
    // What was fed since the last frame becomes this frame's input, for every reader alike.
    InputFeed::BeginFrame();
    FrameHooks::Run(FramePhase::Input);

    while (Time::Internal::FixedStepDue()) {
        Time::Internal::BeginFixedStep();
        FixedUpdatePass();
        FrameHooks::Run(FramePhase::PhysicsStep);
        Routines::Pass(Routines::Phase::FixedUpdate);
        Time::Internal::EndFixedStep();
    }

    auto& s = S();
    ForEachBehaviour(s.unstarted, [](Behaviour* b) { StartIfDue(b); });
    DropStarted();
    ForEachBehaviour(s.update, [](Behaviour* b) {
        if (b->started_) World::Guard("Update", b, [b] { b->Update(); });
    });
    Routines::Pass(Routines::Phase::Update);
    RunInvokes();
    FrameHooks::Run(FramePhase::AfterUpdate);
    FrameHooks::Run(FramePhase::Animation);
    ForEachBehaviour(s.lateUpdate, [](Behaviour* b) {
        if (b->started_) World::Guard("LateUpdate", b, [b] { b->LateUpdate(); });
    });
    FrameHooks::Run(FramePhase::AfterLateUpdate);
    FrameHooks::Run(FramePhase::Render);
    Routines::Pass(Routines::Phase::EndOfFrame);
    FrameHooks::Run(FramePhase::EndOfFrame);

    RunDelayedDestroys();
    ProcessDestroyQueue();
    SceneManager::Internal::ProcessPending();
    // Last of all, so destruction callbacks and a new scene's creation count in this frame too.
    PlayerPrefs::Commit();
}

void World::ApplicationPause(bool paused) {
    ForEachBehaviour(S().pause,
                     [paused](Behaviour* b) { World::Guard("OnApplicationPause", b, [=] { b->OnApplicationPause(paused); }); });
    // A paused application may never come back: what it stored must be on the disk.
    if (paused) PlayerPrefs::Save();
}

void World::ApplicationQuit() {
    ForEachBehaviour(S().quit, [](Behaviour* b) { World::Guard("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); }); });
    PlayerPrefs::Save();
}

void World::Reset() {
    auto& s = S();
    DestroyRootsWhere([](const GameObject*) { return true; });
    Resources::UnloadAll();
    Invokes().clear();
    s.delayedDestroys.clear();
    s.activeScene = 1;
    ResetStatics();
}

// ---- GameObject ----

GameObject* GameObject::Create(std::string name) { return World::NewObject(std::move(name), World::ActiveScene()); }

GameObject::~GameObject() {
    // Children before parents is not guaranteed here; unlink so no transform points at freed memory.
    if (transform_) {
        for (Transform* c : transform_->children_) {
            c->parent_ = nullptr;
            c->gameObject()->RefreshActiveInHierarchy();
        }
        if (transform_->parent_) std::erase(transform_->parent_->children_, transform_);
    }
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_ ? transform_->parent_ : nullptr;
    const bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree depends on this object only through it
    activeInHierarchy_ = now;
    if (transform_)
        for (Transform* c : transform_->children_) c->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActiveSelf(bool value) {
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    const bool wasActive = activeInHierarchy();
    SetActiveSelf(value);
    const bool nowActive = activeInHierarchy();
    if (asset_ || wasActive == nowActive) return;
    if (nowActive)
        World::Activate(this);
    else
        World::Deactivate(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    ++componentsVersion_;
    // A part of an object on its way out is on its way out too: never called, freed with it.
    if (destroyRequested()) c->destroyRequested_ = true;
    Component* raw = c.get();
    if (raw != transform_) RegisterObjectId(raw);
    if (auto* t = dynamic_cast<Transform*>(raw); t && transform_ && t != transform_) {
        // A second transform (a rect transform) replaces the first, keeping its place and values.
        t->AdoptFrom(*transform_);
        UnregisterObjectId(transform_);
        transform_ = t;
        components_.front() = std::move(c);
        return raw;
    }
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && !asset_ && !b->destroyRequested()) World::RegisterBehaviour(b);
    return raw;
}

Component* World::AttachComponent(GameObject* go, std::unique_ptr<Component> c) { return go->Attach(std::move(c)); }

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = Attach(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && !asset_ && activeInHierarchy()) World::CallAwakeEnable(b);
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = Types::Find(typeName);
    if (!info) {
        Log::Error("Unknown component type: " + std::string(typeName));
        return nullptr;
    }
    return AddComponent(info->create());
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* go : S().sceneObjects)
        if (go->activeInHierarchy() && !go->destroyRequested() && go->name() == name) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : S().sceneObjects)
        if (go->activeInHierarchy() && !go->destroyRequested() && go->tag_ == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : S().sceneObjects)
        if (go->activeInHierarchy() && !go->destroyRequested() && go->tag_ == tag) out.push_back(go);
    return out;
}

// ---- Component / Behaviour ----

Component::~Component() = default;
Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

Behaviour::~Behaviour() {
    Routines::StopAll(this);
    std::erase_if(Invokes(), [this](const InvokeEntry& e) { return e.owner == this; });
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && !gameObject()->isAsset() && gameObject()->activeInHierarchy();
}

void Behaviour::setEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (!gameObject() || gameObject()->isAsset() || !gameObject()->activeInHierarchy()) return;
    if (value)
        World::CallAwakeEnable(this);
    else
        World::CallDisable(this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy() || destroyRequested()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (gameObject() ? gameObject()->name() : std::string()) + "' is inactive!");
        return {};
    }
    return CoroutineHandle(Routines::Start(this, std::move(routine)));
}

void Behaviour::StopCoroutine(const CoroutineHandle& routine) {
    if (routine.state() && routine.state()->owner == this) Routines::Stop(routine.state());
}

void Behaviour::StopAllCoroutines() { Routines::StopAll(this); }

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    Invokes().push_back({this, lifeToken(), std::move(name), Time::timeAsDouble() + (delay > 0 ? delay : 0), std::move(fn)});
}

void Behaviour::CancelInvoke() {
    for (auto& e : Invokes())
        if (e.owner == this) e.fn = nullptr;
}

void Behaviour::CancelInvoke(std::string_view name) {
    for (auto& e : Invokes())
        if (e.owner == this && e.name == name) e.fn = nullptr;
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return std::any_of(Invokes().begin(), Invokes().end(),
                       [&](const InvokeEntry& e) { return e.owner == this && e.fn && e.name == name; });
}

bool Behaviour::IsInvoking() const {
    return std::any_of(Invokes().begin(), Invokes().end(), [&](const InvokeEntry& e) { return e.owner == this && e.fn; });
}

}  // namespace engine

namespace engine {
void GameObject::ActivationChanged(bool nowActive) {
    if (asset_) return;
    if (nowActive)
        World::Activate(this);
    else
        World::Deactivate(this);
}
}  // namespace engine
