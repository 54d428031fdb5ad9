#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;
class Transform;

// The frame loop's callbacks that a behaviour type may define; the loop visits a behaviour only
// in the passes for those its type defines.
enum BehaviourCallback : std::uint8_t {
    kCallStart = 1,
    kCallFixedUpdate = 2,
    kCallUpdate = 4,
    kCallLateUpdate = 8,
    kCallApplicationPause = 16,
    kCallApplicationQuit = 32,
    kCallAll = 63,
};
// Any of these makes the start of a behaviour observable, so it waits for its Start.
constexpr std::uint8_t kCallPerFrame = kCallStart | kCallFixedUpdate | kCallUpdate | kCallLateUpdate;

// Creates a component, noting for a behaviour which callbacks its type defines.
template <class T>
std::unique_ptr<T> MakeComponent();

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    template <class V_>
    void Reflect(V_&) {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q) { localRotation_ = q; }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e); }

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world placement when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Path of child names separated by "/", relative to this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* parent) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    template <class V_>
    void Reflect(V_& v_) {
        v_("localPosition", localPosition_);
        v_("localRotation", localRotation_);
        v_("localScale", localScale_);
    }

protected:
    // Before SetParent reads the world placement it is to keep: a transform placed lazily brings
    // itself in step.
    virtual void BeforeWorldPlacementKept() const {}
    // After SetParent moved this transform under another parent.
    virtual void ParentChanged(bool worldPositionStays) { (void)worldPositionStays; }

private:
    friend class GameObject;
    friend class World;
    void Detach();
    void AdoptFrom(Transform& old);
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// A component with the engine's lifecycle callbacks, timed routines and delayed calls.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Creation: when an active object is instantiated or first activated.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Before the first per-frame call.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine up to its first wait before returning. It ends without running further
    // when this object is deactivated or destroyed.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& routine);
    void StopAllCoroutines();

    // One-shot call in game time, by name. Stopping routines does not cancel it; destroying
    // the component does.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    template <class V_>
    void Reflect(V_& v_) {
        v_("enabled", enabled_);
    }

private:
    friend class World;
    friend class GameObject;
    template <class T>
    friend std::unique_ptr<T> MakeComponent();
    // Unknown types (created without MakeComponent) are visited in every pass.
    std::uint8_t callbacks_ = kCallAll;
    std::uint64_t order_ = 0;  // registration order, shared by the per-callback lists
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyNotified_ = false;  // its destruction's callbacks have run
};

class GameObject final : public Object {
public:
    // Creates an object in the active scene, with its transform.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    // Templates loaded from resources: never in a scene, never called back.
    bool isAsset() const { return asset_; }
    int sceneHandle() const { return scene_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> c);
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves on whenever a component is attached to this object or taken off it: what is kept of the
    // list is good while this is unchanged.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend void DontDestroyOnLoad(Object*);
    GameObject() = default;
    Component* Attach(std::unique_ptr<Component> c);
    void ActivationChanged(bool nowActive);
    void SetActiveSelf(bool value);
    // Recomputes the cached activity of this object and, where it changed, of its subtree:
    // after any change of an object's own flag or of its parent.
    void RefreshActiveInHierarchy();

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and of every ancestor
    bool asset_ = false;
    bool freeing_ = false;  // in the destruction batch being freed
    int scene_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t componentsVersion_ = 0;
};

// Engine statics in the shape the game code expects.
template <class T>
T* Instantiate(const T* original);
template <class T>
T* Instantiate(const T* original, Transform* parent, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
GameObject* InstantiateObject(const GameObject* original, Transform* parent, bool worldPositionStays,
                              const Vector3* position, const Quaternion* rotation);
// Deferred to the end of the frame (or after `delay` seconds of game time); an object goes with
// what is its child then. From the call on, it and its components get no callbacks but OnDisable
// and OnDestroy, and a component added to it meanwhile none at all.
void Destroy(Object* object, float delay = 0);
void DontDestroyOnLoad(Object* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
std::vector<GameObject*> AllSceneObjects();

// ---- templates ----

namespace detail {
// False only where T provably inherits Behaviour's own empty callback: a member that cannot be
// named from here (private, ambiguous) counts as defined.
#define ENGINE_DEFINES_CALLBACK(bit, name, ...) \
    (requires { requires std::is_same_v<decltype(&T::name), void (Behaviour::*)(__VA_ARGS__)>; } ? 0 : (bit))
template <class T>
constexpr std::uint8_t CallbacksOf() {
    return static_cast<std::uint8_t>(ENGINE_DEFINES_CALLBACK(kCallStart, Start) |
                                     ENGINE_DEFINES_CALLBACK(kCallFixedUpdate, FixedUpdate) |
                                     ENGINE_DEFINES_CALLBACK(kCallUpdate, Update) |
                                     ENGINE_DEFINES_CALLBACK(kCallLateUpdate, LateUpdate) |
                                     ENGINE_DEFINES_CALLBACK(kCallApplicationPause, OnApplicationPause, bool) |
                                     ENGINE_DEFINES_CALLBACK(kCallApplicationQuit, OnApplicationQuit));
}
#undef ENGINE_DEFINES_CALLBACK
}  // namespace detail

template <class T>
std::unique_ptr<T> MakeComponent() {
    auto c = std::make_unique<T>();
    if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour&>(*c).callbacks_ = detail::CallbacksOf<T>();
    return c;
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(MakeComponent<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

namespace detail {
template <class T>
void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (Transform* child : go->transform()->children()) {
        CollectInChildren(child->gameObject(), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren(this, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren(this, includeInactive, out, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

namespace detail {
template <class T>
T* CloneAs(GameObject* copy, const T* original) {
    if constexpr (std::is_same_v<T, GameObject>) {
        (void)original;
        return copy;
    } else {
        // The copy of a component is the component at the same index on the copied object.
        const auto& src = original->gameObject()->components();
        for (std::size_t i = 0; i < src.size(); ++i)
            if (src[i].get() == original) return static_cast<T*>(copy->components()[i].get());
        return nullptr;
    }
}
template <class T>
const GameObject* ObjectOf(const T* original) {
    if constexpr (std::is_same_v<T, GameObject>)
        return original;
    else
        return original->gameObject();
}
}  // namespace detail

template <class T>
T* Instantiate(const T* original) {
    if (!original) return nullptr;
    return detail::CloneAs(InstantiateObject(detail::ObjectOf(original), nullptr, false, nullptr, nullptr), original);
}
template <class T>
T* Instantiate(const T* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    return detail::CloneAs(InstantiateObject(detail::ObjectOf(original), parent, worldPositionStays, nullptr, nullptr),
                           original);
}
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!original) return nullptr;
    return detail::CloneAs(InstantiateObject(detail::ObjectOf(original), parent, true, &position, &rotation),
                           original);
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* go : AllSceneObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : AllSceneObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace engine
