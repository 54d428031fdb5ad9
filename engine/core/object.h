#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// A weak handle to an engine object. It reads as absent once the object is freed, which happens
// at the end of the frame in which it was destroyed; nothing is ever freed under a caller.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object);  // NOLINT: handles convert like the pointers they stand for
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // Raw target even after expiry: only for identity (for example remapping template references).
    T* unsafe_raw() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int GetInstanceID() const { return id_; }
    // True from the Destroy call on; the object is freed at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<const void>& lifeToken() const { return token_; }

protected:
    std::string name_;

private:
    friend class World;
    friend class GameObject;
    int id_;
    bool destroyRequested_ = false;
    std::shared_ptr<const void> token_;
};

template <class T>
Ref<T>::Ref(T* object) {
    if (object) {
        ptr_ = object;
        token_ = static_cast<const Object*>(object)->lifeToken();
    }
}

template <class T>
bool IsAlive(const T* object) {
    return object != nullptr;
}

}  // namespace engine
