#pragma once
// Single-instance bases. Each is parameterised by the class deriving from it, so every derived
// class has its own instance. Instances are held by weak handles (a freed one reads as absent)
// and put back by the world reset, so a restarted run never sees an earlier run's objects.
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reset.h"
#include "engine/core/resources.h"
#include "engine/log/log.h"
#include "engine/math/color.h"
#include "framework/helpers.h"

namespace Tavo {

// The class name without namespaces or template arguments ("Tavo::Audio" -> "Audio").
std::string ShortTypeName(const std::type_info& type);
template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

namespace detail {

// A weak handle to T that the world reset clears.
template <class T, class Tag>
engine::Ref<T>& InstanceSlot() {
    static engine::Ref<T> slot;
    static const engine::ResetHook reset([] { slot = nullptr; });
    return slot;
}

// Alive and not on its way out: a destroy request counts as destroyed.
template <class T>
bool IsLive(const engine::Ref<T>& ref) {
    T* p = ref.get();
    return p != nullptr && !p->destroyRequested();
}

struct SingletonTag {};
struct ManagerTag {};
struct ScriptonTag {};

}  // namespace detail

// The last instance created wins. A destroyed one reads as absent once it is freed.
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* instance() { return Slot().get(); }

protected:
    void Awake() override { Slot() = GetComponent<T>(); }

private:
    static engine::Ref<T>& Slot() { return detail::InstanceSlot<T, detail::SingletonTag>(); }
};

// The first instance survives scene loads; a later one removes its whole object.
template <class T>
class ManagerSingleton : public engine::Behaviour {
public:
    static T* instance() { return Slot().get(); }

protected:
    void Awake() override {
        if (detail::IsLive(Slot())) {
            engine::Destroy(gameObject());
            return;
        }
        Slot() = GetComponent<T>();
        engine::DontDestroyOnLoad(gameObject());
    }
    // For a derived creation handler: whether the base kept this object as the instance.
    bool isSurvivor() const { return Slot().get() == GetComponent<T>(); }

private:
    static engine::Ref<T>& Slot() { return detail::InstanceSlot<T, detail::ManagerTag>(); }
};

// Made on first access, on a persistent object of its own named after the class.
template <class T>
class Scripton : public engine::Behaviour {
public:
    static constexpr std::string_view pattern = "----------";

    static T* instance() {
        auto& slot = Slot();
        if (!detail::IsLive(slot)) {
            std::string name(pattern);
            name += ShortTypeName<T>();
            name += pattern;
            engine::GameObject* go = engine::GameObject::Create(std::move(name));
            engine::DontDestroyOnLoad(go);
            slot = go->AddComponent<T>();
        }
        return slot.get();
    }

    // Creates the instance and reports it; nothing when it already exists.
    static void Init() {
        if (detail::IsLive(Slot())) return;
        T* created = instance();
        engine::Log::Info(String::color(created->gameObject()->name() + " Initialized.", engine::Color::blue()));
    }

    // The current instance without creating one.
    static T* _instance() { return Slot().get(); }

private:
    static engine::Ref<T>& Slot() { return detail::InstanceSlot<T, detail::ScriptonTag>(); }
};

// The common root of the settings-asset singletons.
class ScriptableSingletonBase : public engine::ScriptableObject {
public:
    virtual void OnInitialized() = 0;

protected:
    ScriptableSingletonBase() = default;
};

// A settings asset loaded on first access from the resources under the class's short name.
template <class T>
class ScriptableSingleton : public ScriptableSingletonBase {
public:
    static constexpr std::string_view pattern = "----------";

    static std::string resourceName() { return ShortTypeName<T>(); }

    // Absent while no asset exists; the load is tried again on the next read.
    static T* instance() {
        State& s = S();
        if (!s.instance) {
            s.instance = engine::Resources::Load<T>(resourceName());
            if (!s.instance && !s.missingReported) {
                s.missingReported = true;
                engine::Log::Error("Settings asset \"" + resourceName() + "\" not found in the resources");
            }
        }
        return s.instance.get();
    }

    static bool IsInitialized() { return S().initialized; }

    // Runs OnInitialized once per run; the flag is set first, so a missing asset is not retried.
    static void Init() {
        State& s = S();
        if (s.initialized) return;
        s.initialized = true;
        if (T* asset = instance()) asset->OnInitialized();
    }

    std::string Nickname() const {
        std::string out(pattern);
        out += name();
        out += pattern;
        return out;
    }

    void OnInitialized() override {
        engine::Log::Info(String::color(String::format("{0} Initialized", Nickname()), engine::Color::blue()));
    }

protected:
    ScriptableSingleton() = default;

private:
    struct State {
        engine::Ref<T> instance;
        bool initialized = false;
        bool missingReported = false;
    };
    static State& S() {
        static State s;
        static const engine::ResetHook reset([] { s = State{}; });
        return s;
    }
};

}  // namespace Tavo
