#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// A parameterless event. Each game signal is a class of its own deriving from Signal, reached
// through Signals::Get<T>().
//
// Dispatch rules (main thread only):
// - Listeners run synchronously inside Dispatch, in the order they were added.
// - A listener removed during a dispatch, by itself or by another listener, is not called later
//   in that dispatch: a component destroyed by an earlier listener is never called.
// - A listener added during a dispatch is not called in that dispatch, only from the next one.
// - Dispatch may be called from inside a listener (re-entrancy); the inner dispatch runs to the
//   end with the listeners current at its start, then the outer one carries on.
// - Adding the same object and method again while it is a listener does nothing (it keeps its
//   place). Listeners add themselves on creation and remove themselves on destruction; if a
//   double add kept two copies, one removal would leave a copy behind that runs after its object
//   is gone, and every dispatch would run the handler twice. So one object+method is one
//   listener, and one RemoveListener always detaches it.
// - Listeners added with an owner and a function cannot be compared, so each such add is its
//   own listener; RemoveListeners(owner) removes all of them, and also the member listeners of
//   that object.
// - An exception from a listener ends the dispatch and goes to the sender, as a failing
//   callback would; the signal's state stays sound.
class Signal {
public:
    Signal() = default;
    virtual ~Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    template <class C>
    void AddListener(C* obj, void (C::*method)()) {
        auto key = std::make_unique<MemberKey<C>>(obj, method);
        if (Find(*key) != nullptr) return;
        AddEntry(obj, std::move(key), [obj, method] { (obj->*method)(); });
    }

    template <class C>
    void RemoveListener(C* obj, void (C::*method)()) {
        RemoveEntry(MemberKey<C>(obj, method));
    }

    void AddListener(const void* owner, std::function<void()> fn);
    void RemoveListeners(const void* owner);

    void Dispatch();
    std::size_t ListenerCount() const;

private:
    struct Key {
        virtual ~Key() = default;
        virtual bool Equals(const Key& other) const = 0;
    };

    template <class C>
    struct MemberKey final : Key {
        MemberKey(C* o, void (C::*m)()) : obj(o), method(m) {}
        bool Equals(const Key& other) const override {
            if (typeid(other) != typeid(MemberKey)) return false;
            const auto& k = static_cast<const MemberKey&>(other);
            return k.obj == obj && k.method == method;
        }
        C* obj;
        void (C::*method)();
    };

    struct Entry {
        const void* owner;
        std::unique_ptr<Key> key;  // empty for owner+function listeners
        std::function<void()> fn;
        bool removed = false;
    };

    const Entry* Find(const Key& key) const;
    void AddEntry(const void* owner, std::unique_ptr<Key> key, std::function<void()> fn);
    void RemoveEntry(const Key& key);

    std::vector<std::shared_ptr<Entry>> listeners_;
};

// One signal object per class, made on first Get; every caller gets the same object. A reset
// (engine::ResetStatics) drops them all, with their listeners: do not keep the reference across
// a reset.
class Signals {
public:
    template <class T>
    static T& Get() {
        static_assert(std::is_base_of_v<Signal, T>, "Signals::Get needs a class derived from engine::Signal");
        Signal* existing = Find(typeid(T));
        if (existing == nullptr) existing = Store(typeid(T), std::make_unique<T>());
        return static_cast<T&>(*existing);
    }

private:
    static Signal* Find(const std::type_info& type);
    static Signal* Store(const std::type_info& type, std::unique_ptr<Signal> signal);
};

}  // namespace engine
