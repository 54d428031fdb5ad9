#pragma once
// Interface events: listeners added by code, plus calls bound in content ("editor bindings").
//
// A bound call names a target (an object or one of its components) and a method registered with
// UIActions, with an optional argument:
//   "onClick": {"calls": [{"target": {"ref": "Controller", "component": "UIController"},
//                          "method": "OnStartFightClick"},
//                         {"target": {"ref": "Popup"}, "method": "SetActive", "arg": false}]}
// GameObject's "SetActive" is built in. Bound calls run before code listeners, both in the order
// they were added. A listener added during a dispatch waits for the next one; one removed during a
// dispatch is not called if it has not run yet.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    // Optional argument as JSON-ish value kinds; methods read what they need.
    bool hasArg = false;
    bool boolArg = false;
    float floatArg = 0;
    std::string stringArg;

    template <class V_>
    void Reflect(V_& v_) {
        v_("target", target);
        v_("method", method);
        if constexpr (std::is_same_v<V_, JsonReader>) {
            auto it = v_.j.find("arg");
            if (it != v_.j.end()) {
                hasArg = true;
                if (it->is_boolean()) boolArg = it->template get<bool>();
                else if (it->is_number()) floatArg = it->template get<float>(), boolArg = floatArg != 0;
                else if (it->is_string()) stringArg = it->template get<std::string>();
            }
        } else if constexpr (std::is_same_v<V_, JsonWriter>) {
            if (hasArg) {
                if (!stringArg.empty()) v_.j["arg"] = stringArg;
                else if (floatArg != 0) v_.j["arg"] = floatArg;
                else v_.j["arg"] = boolArg;
            }
        }
    }
};

// Methods that bound calls may name, per component type (found for derived types too).
class UIActions {
public:
    using Action = std::function<void(Object&, const PersistentCall&)>;
    template <class T>
    static void Register(std::string method, std::function<void(T&, const PersistentCall&)> fn) {
        Add(std::move(method), [fn = std::move(fn)](Object& o, const PersistentCall& call) {
            if (auto* t = dynamic_cast<T*>(&o)) {
                fn(*t, call);
                return true;
            }
            return false;
        });
    }
    // Convenience for methods without arguments: UIActions::Register(&UIController::OnStartFightClick, "...").
    template <class T>
    static void Register(std::string method, void (T::*fn)()) {
        Register<T>(std::move(method), [fn](T& t, const PersistentCall&) { (t.*fn)(); });
    }
    // Runs the call; logs an error and does nothing when the target is gone or the method unknown.
    static void Run(const PersistentCall& call);

private:
    static void Add(std::string method, std::function<bool(Object&, const PersistentCall&)> fn);
};

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener fn) {
        listeners_.push_back(std::make_shared<Entry>(Entry{++nextId_, std::move(fn), true}));
        return nextId_;
    }
    void RemoveListener(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->alive = false;
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : listeners_) e->alive = false;
        listeners_.clear();
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        const auto calls = persistentCalls;
        for (const auto& call : calls) UIActions::Run(call);
        const auto snapshot = listeners_;
        for (const auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }

    std::vector<PersistentCall> persistentCalls;

    template <class V_>
    void Reflect(V_& v_) {
        v_("calls", persistentCalls);
    }

    // Copies keep the bound calls, not the code listeners (those belong to the original's owner).
    UIEvent() = default;
    UIEvent(const UIEvent& o) : persistentCalls(o.persistentCalls) {}
    UIEvent& operator=(const UIEvent& o) {
        persistentCalls = o.persistentCalls;
        return *this;
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
