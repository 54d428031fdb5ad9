/*
 * Holds each signal's listeners in order, and the table of one signal per class. Listeners are
 * shared entries: removal takes an entry out of the list and also sets its removed flag, which is
 * how a Dispatch already walking its own copy learns to skip it.
 */
#include "engine/core/signal.h"

#include <algorithm>
#include <map>
#include <typeindex>

#include "engine/core/reset.h"

namespace engine {

void Signal::AddListener(const void* owner, std::function<void()> fn) {
    // Calling an empty std::function throws, so one is dropped here rather than failing in
    // Dispatch.
    if (!fn) return;
    AddEntry(owner, nullptr, std::move(fn));
}

void Signal::AddEntry(const void* owner, std::unique_ptr<Key> key, std::function<void()> fn) {
    auto entry = std::make_shared<Entry>();
    entry->owner = owner;
    entry->key = std::move(key);
    entry->fn = std::move(fn);
    listeners_.push_back(std::move(entry));
}

const Signal::Entry* Signal::Find(const Key& key) const {
    for (const auto& e : listeners_)
        if (e->key && e->key->Equals(key)) return e.get();
    return nullptr;
}

// One match is enough, since the member AddListener refuses a pair that is already listed.
void Signal::RemoveEntry(const Key& key) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& e) { return e->key && e->key->Equals(key); });
    if (it == listeners_.end()) return;
    (*it)->removed = true;
    listeners_.erase(it);
}

void Signal::RemoveListeners(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& e) {
        if (e->owner != owner) return false;
        e->removed = true;
        return true;
    });
}

void Signal::Dispatch() {
    // The copy keeps each entry (and its function) alive while it runs, even when the listener
    // removes itself, and leaves out listeners added meanwhile.
    const auto current = listeners_;
    for (const auto& entry : current)
        if (!entry->removed) entry->fn();
}

std::size_t Signal::ListenerCount() const { return listeners_.size(); }

namespace {

std::map<std::type_index, std::unique_ptr<Signal>>& Registry() {
    static std::map<std::type_index, std::unique_ptr<Signal>> registry;
    return registry;
}

const ResetHook resetSignals([] {
    // Move out first: a signal's destruction must not run while the map is being changed.
    auto dropped = std::move(Registry());
    // A moved-from map has no promised contents, so clear makes sure it is empty before dropped
    // destroys the signals at the end.
    Registry().clear();
});

}  // namespace

Signal* Signals::Find(const std::type_info& type) {
    auto& registry = Registry();
    auto it = registry.find(std::type_index(type));
    return it == registry.end() ? nullptr : it->second.get();
}

Signal* Signals::Store(const std::type_info& type, std::unique_ptr<Signal> signal) {
    auto& slot = Registry()[std::type_index(type)];
    // A signal already in the slot wins and the new one is destroyed, so references handed out
    // earlier stay valid.
    if (!slot) slot = std::move(signal);
    return slot.get();
}

}  // namespace engine
