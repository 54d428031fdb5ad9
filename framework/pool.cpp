/*
 * Builds one list of inactive copies for each configured template, hands out the first free one
 * and makes another when none is free. Being free is just the object's own inactive flag, so
 * deactivating an object is all it takes to return it. Copies made in advance carry a PoolEvent,
 * whose callbacks enter them in the manager's running list and take them out again; copies made on
 * demand get none from here. The pools have to be built before the first request, which would
 * otherwise find no key and throw.
 */
#include "framework/pool.h"

#include <algorithm>
#include <memory>

#include "engine/log/log.h"
#include "framework/audio.h"
#include "framework/text_pattern.h"
#include "framework/timing.h"

namespace Tavo {

namespace {

using TextPattern::Code;
using TextPattern::Compile;
using TextPattern::ReplaceAll;

const pcre2_code* WordBreakPattern() {
    // Compiled on the first call and kept from then on; callers borrow the pointer and must not
    // free it.
    static const Code code = Compile("([a-z])([A-Z])", 0);
    return code.get();
}

}  // namespace

std::string ToString(PoolList key) {
    switch (key) {
        case PoolList::FloatingEgg: return "FloatingEgg";
        case PoolList::DragonBullet: return "DragonBullet";
        case PoolList::DragonImpact: return "DragonImpact";
        case PoolList::DameDisplayer: return "DameDisplayer";
        case PoolList::DameNumber: return "DameNumber";
    }
    // Reached for a value cast from outside the enum: 7 gives "PoolList: no member with value 7".
    throw std::invalid_argument("PoolList: no member with value " + std::to_string(static_cast<int>(key)));
}

// The same rule as the sound list's keys, so one name gives one key everywhere.
std::string Pool::GetKey(std::string_view input) { return Audio::GetKey(input); }

std::string PoolInfo::Title() const {
    if (key.empty()) return {};
    // A break needs a lower-case letter before the capital, so "HPBar" stays in one piece.
    return ReplaceAll(WordBreakPattern(), Pool::GetKey(key), "$1 $2");
}

bool PoolInfo::AutoSetName(engine::GameObject* /*s*/) {
    // A key already set wins, and without a source the key stays empty.
    if (key.empty() && source) key = Pool::GetKey(source->name());
    return true;
}

// ---- Pool ----

Pool& Pool::Asset() {
    Pool* pool = instance();
    if (!pool) throw std::runtime_error("Pool: the \"Pool\" settings asset is missing");
    return *pool;
}

std::vector<engine::Ref<engine::GameObject>>& Pool::ListOf(PoolList key) {
    const std::string name = ToString(key);
    auto it = poolHolder.find(name);
    if (it == poolHolder.end()) throw std::out_of_range("Pool: no pool with key \"" + name + "\"");
    // The result refers to the stored list itself, so what Take appends through it stays in the
    // pool.
    return poolList[static_cast<std::size_t>(it->second)];
}

void Pool::OnInitialized() {
    ScriptableSingleton::OnInitialized();
    for (std::size_t i = 0; i < initData.size(); ++i) {
        const PoolInfo& info = initData[i];
        if (!poolHolder.emplace(info.key, static_cast<int>(i)).second)
            throw std::invalid_argument("Pool: key \"" + info.key + "\" is listed twice");
        // Added even when the entry has no template: the index in poolHolder serves both initData
        // and poolList, so skipping one list would shift every later key to the wrong pool.
        poolList.emplace_back();
        if (!info.source) {
            engine::Log::Error("Pool: \"" + info.key + "\" has no source template");
            continue;
        }
        for (int n = 0; n < info.poolAmount; ++n) {
            engine::GameObject* made = engine::Instantiate(info.source.get());
            inst = made;
            // Goes on before the deactivation below, so that PoolEvent is already there to react
            // to it.
            made->AddComponent<PoolEvent>();
            made->SetActive(false);
            poolList.back().push_back(made);
            engine::DontDestroyOnLoad(made);
        }
    }
}

engine::GameObject* Pool::Take(PoolList key, bool active) {
    auto& list = ListOf(key);
    const std::size_t n = list.size();
    for (std::size_t p = 0; p < n; ++p) {
        engine::GameObject* go = list[p].get();
        // The object's own flag is read, so one that is switched on under an inactive parent still
        // counts as in use. Entries whose object is gone keep their position and are passed over.
        if (go && !go->activeSelf() && !go->destroyRequested()) {
            // With active false the object remains free by the test above, so the next request
            // gets the same one unless the caller activates it first.
            go->SetActive(active);
            return go;
        }
    }
    // ListOf has already found this name, so at() cannot fail here.
    const PoolInfo& info = initData[static_cast<std::size_t>(poolHolder.at(ToString(key)))];
    if (!info.source) throw std::runtime_error("Pool: \"" + info.key + "\" has no source template");
    engine::GameObject* made = engine::Instantiate(info.source.get());
    inst = made;
    list.push_back(made);
    engine::DontDestroyOnLoad(made);
    return made;
}

engine::Transform* Pool::GetPool(PoolList key, const engine::Vector3& position, const engine::Quaternion& rotation) {
    return GetPool<engine::Transform>(key, position, rotation);
}

void Pool::DisableAll() {
    for (auto& list : Asset().poolList)
        for (auto& ref : list)
            if (engine::GameObject* go = ref.get()) go->SetActive(false);
}

// ---- PoolManager ----

void PoolManager::Awake() {
    // The base goes first because building the pools can enable a PoolEvent, which throws while
    // there is no manager instance.
    ManagerSingleton::Awake();
    Pool::Init();
}

void PoolManager::StopAll() {
    auto& running = runningPools_;
    // Deactivating an object makes its PoolEvent erase itself from this list, and its other
    // reactions may remove more. Hence the walk from the back and the clamp: if handling k = 4 of
    // five entries leaves two, the next k is min(3, 1) = 1.
    for (int k = static_cast<int>(running.size()) - 1; k >= 0;
         k = std::min(k - 1, static_cast<int>(running.size()) - 1)) {
        PoolEvent* e = running[static_cast<std::size_t>(k)].get();
        if (!e) {  // freed while in use
            running.erase(running.begin() + k);
            continue;
        }
        // Puts the object under the manager at once, ahead of the routine that OnDisable
        // schedules.
        e->transform()->SetParent(transform(), true);
        e->gameObject()->SetActive(false);
    }
}

}  // namespace Tavo

// ---- PoolEvent ----

void PoolEvent::OnEnable() {
    Tavo::PoolManager* manager = Tavo::PoolManager::instance();
    if (!manager) throw std::logic_error("PoolEvent: there is no pool manager");
    manager->runningPools().push_back(this);
}

void PoolEvent::OnDisable() {
    Tavo::PoolManager* manager = Tavo::PoolManager::instance();
    // A manager on its way out counts as gone: it could not run the parking routine.
    if (!manager || manager->destroyRequested() || !manager->gameObject()->activeInHierarchy()) return;
    auto& running = manager->runningPools();
    auto it = std::find_if(running.begin(), running.end(), [this](const auto& r) { return r.get() == this; });
    if (it == running.end()) return;
    running.erase(it);
    // The disabled object cannot run a routine of its own, so the manager parks it.
    engine::Ref<PoolEvent> self(this);
    // Either object may be destroyed before the delayed call runs; the Refs let it notice that and
    // skip the parking.
    engine::Ref<Tavo::PoolManager> owner(manager);
    Tavo::Delegate::Schedule(manager, 0, [self, owner] {
        if (self && owner) self->transform()->SetParent(owner->transform(), false);
    });
}
