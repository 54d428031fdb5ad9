#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// The enabled instances of a component type, kept by the components themselves (add in
// OnEnable, remove in OnDisable), so per-frame systems need not scan the whole scene.
template <class T>
class EnabledSet {
public:
    static void Add(T* t) {
        if (std::find(List().begin(), List().end(), t) == List().end()) List().push_back(t);
    }
    static void Remove(T* t) { std::erase(List(), t); }
    // A copy: what the caller does may enable or disable others.
    static std::vector<T*> Snapshot() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
