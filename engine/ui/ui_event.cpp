/*
 * Keeps a process-wide table from method name to type-checking callbacks, which Add fills and Run
 * searches for the first entry that accepts the call's target.
 */
#include "engine/ui/ui_event.h"

#include <map>

#include "engine/log/log.h"

namespace engine {

namespace {
// Registrations live for the process, like component types.
std::multimap<std::string, std::function<bool(Object&, const PersistentCall&)>, std::less<>>& Actions() {
    static std::multimap<std::string, std::function<bool(Object&, const PersistentCall&)>, std::less<>> m;
    return m;
}
}  // namespace

void UIActions::Add(std::string method, std::function<bool(Object&, const PersistentCall&)> fn) {
    Actions().emplace(std::move(method), std::move(fn));
}

void UIActions::Run(const PersistentCall& call) {
    Object* target = call.target.get();
    if (!target) {
        Log::Error("Bound call \"" + call.method + "\" has no target");
        return;
    }
    // A "SetActive" aimed at anything but a GameObject falls through to the table.
    if (call.method == "SetActive") {
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            go->SetActive(call.boolArg);
            return;
        }
    }
    auto [lo, hi] = Actions().equal_range(call.method);
    // One name may be registered for several component types. An entry returns false when the
    // target is not of its type, and equal keys are tried in insertion order.
    for (auto it = lo; it != hi; ++it)
        if (it->second(*target, call)) return;
    Log::Error("Bound call \"" + call.method + "\" is not a method of \"" + target->name() + "\"");
}

}  // namespace engine
