#pragma once
// Pools of ready-made objects for things spawned often. An object is free while inactive and in
// use while active: returning one is deactivating it. The pools are whatever the "Pool" settings
// asset lists; a scene carrying a PoolManager builds them once per run.
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/singleton.h"

namespace Tavo {

// The pool keys: a request names a member, and the pool whose key is the member's name serves it.
enum class PoolList : int { FloatingEgg = 0, DragonBullet = 1, DragonImpact = 2, DameDisplayer = 3, DameNumber = 4 };
// The member's name ("DragonBullet"); std::invalid_argument for a value that names no member.
std::string ToString(PoolList key);

struct PoolInfo {
    std::string key;
    int poolAmount = 10;
    engine::Ref<engine::GameObject> source;
    ENGINE_FIELDS(key, poolAmount, source)

    // Display title: the key cleaned as GetKey does, with a space between a lower-case letter and
    // a following capital ("DragonBullet" -> "Dragon Bullet").
    std::string Title() const;
    // Fills an empty key from the source's name; always true.
    bool AutoSetName(engine::GameObject* s);
};

class Pool : public ScriptableSingleton<Pool> {
public:
    std::vector<PoolInfo> initData;
    // Filled when the pools are built: key -> index into initData and poolList.
    std::map<std::string, int> poolHolder;
    // Every object of each pool, in creation order (built in advance first, then made on demand).
    std::vector<std::vector<engine::Ref<engine::GameObject>>> poolList;
    engine::Ref<engine::GameObject> inst;  // the object made last
    ENGINE_FIELDS(initData)

    // Logs the initialisation line, then builds every pool (once per run, through Init).
    // A key listed twice throws std::invalid_argument and the pools after it are not built.
    void OnInitialized() override;

    // The first free object of the pool, set to `active`; when none is free a new one is made
    // (with the template's own active state, no pool bookkeeping, reused later like the rest).
    // Null when the object has no T. std::out_of_range for a key without a pool.
    template <class T>
    static T* GetPool(PoolList key, bool active);
    template <class T>
    static T* GetPool(PoolList key, const engine::Vector3& position, const engine::Quaternion& rotation);
    static engine::Transform* GetPool(PoolList key, const engine::Vector3& position,
                                      const engine::Quaternion& rotation);

    // Deactivates the in-use objects among the first `amount` positions of the pool; each in-use
    // object that `exclude` keeps widens the window by one position (never past the pool's end).
    template <class T>
    static void CollectPool(PoolList key, int amount, const std::function<bool(T*)>& exclude);

    // Deactivates every object of every pool that still exists.
    static void DisableAll();

    // A key from a name: "_" before a leading digit; letters, digits and spaces only, and no "s"
    // right after a quote; then no spaces ("Dragon's Egg!" -> "DragonEgg", "2 Eggs" -> "_2Eggs").
    static std::string GetKey(std::string_view input);

private:
    static Pool& Asset();
    std::vector<engine::Ref<engine::GameObject>>& ListOf(PoolList key);
    engine::GameObject* Take(PoolList key, bool active);
    template <class T>
    static T* ComponentOf(engine::GameObject* go);
};

}  // namespace Tavo

class PoolEvent;

namespace Tavo {

// The persistent owner of the pools: builds them when created, parents the idle objects and
// lists the built-in-advance objects that are in use.
class PoolManager : public ManagerSingleton<PoolManager> {
public:
    std::vector<engine::Ref<PoolEvent>>& runningPools() { return runningPools_; }
    // Returns every in-use object that was built in advance.
    void StopAll();

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<PoolEvent>> runningPools_;
};

}  // namespace Tavo

// Put on every object built in advance: listed with the manager while active, parked under the
// manager (on the next frame) when deactivated.
class PoolEvent : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)
    void OnEnable() override;
    void OnDisable() override;
};

namespace Tavo {

// ---- templates ----

template <class T>
T* Pool::ComponentOf(engine::GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return go;
    else
        return go->GetComponent<T>();
}

template <class T>
T* Pool::GetPool(PoolList key, bool active) {
    return ComponentOf<T>(Asset().Take(key, active));
}

template <class T>
T* Pool::GetPool(PoolList key, const engine::Vector3& position, const engine::Quaternion& rotation) {
    T* c = GetPool<T>(key, true);
    if (c) {
        engine::Transform* t = c->transform();
        t->setPosition(position);
        t->setRotation(rotation);
    }
    return c;
}

template <class T>
void Pool::CollectPool(PoolList key, int amount, const std::function<bool(T*)>& exclude) {
    auto& list = Asset().ListOf(key);
    const int count = static_cast<int>(list.size());
    int limit = std::min(amount, count);
    for (int p = 0; p < limit; ++p) {
        engine::GameObject* go = list[static_cast<std::size_t>(p)].get();
        if (!go) continue;  // destroyed by someone else: its position still counts
        T* c = ComponentOf<T>(go);
        if (!c) throw std::logic_error("CollectPool: pooled object \"" + go->name() + "\" has no such component");
        if (!go->activeSelf()) continue;
        if (!exclude) throw std::invalid_argument("CollectPool: the exclude function is required");
        if (exclude(c))
            limit = std::min(limit + 1, count);
        else
            go->SetActive(false);
    }
}

}  // namespace Tavo
