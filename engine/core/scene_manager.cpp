/*
 * Queues scene loads and carries them out one at a time from ProcessPending, so code that asks for
 * a load goes on running in the old scene. Requests by name and by build index end up in the same
 * queue, and LoadNow does the swap. The build list is read from its JSON file again on each call
 * rather than kept.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/reset.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {
struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
};
struct State {
    std::string active;
    int nextHandle = 1;
    std::vector<Pending> pending;
};
State& S() {
    static State s;
    return s;
}
const ResetHook reset([] { S() = State{}; });

std::string NameAt(int index) {
    auto list = SceneManager::BuildList();
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}
}  // namespace

std::vector<std::string> SceneManager::BuildList() {
    Json j;
    std::vector<std::string> out;
    if (!Resources::ReadJson("Scenes/build", j) || !j.is_array()) return out;
    // Entries that are not strings are skipped and take no index: ["A", 5, "B"] gives "B" index 1.
    for (auto& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }
const std::string& SceneManager::ActiveSceneName() { return S().active; }

int SceneManager::ActiveSceneBuildIndex() {
    auto list = BuildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == S().active) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadNow(std::string_view name) {
    Json j;
    // Read before anything is destroyed, so a missing or malformed scene file leaves the current
    // scene in place.
    if (!Resources::ReadJson("Scenes/" + std::string(name), j)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the content");
        return false;
    }
    auto& s = S();
    const int old = World::ActiveScene();
    World::DestroyScene(old);
    const int handle = ++s.nextHandle;
    // Handle and name are set before the build, so code that runs during it already sees the new
    // scene as active.
    World::SetActiveScene(handle);
    s.active = std::string(name);
    World::BuildScene(j.contains("objects") ? j["objects"] : Json::array(), handle);
    return true;
}

void SceneManager::LoadScene(std::string_view name) { S().pending.push_back({std::string(name), nullptr}); }

void SceneManager::LoadScene(int buildIndex) {
    std::string name = NameAt(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    S().pending.push_back({std::string(name), op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = NameAt(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return nullptr;
    }
    return LoadSceneAsync(name);
}

// A plain load happens at the end of the frame it was asked in; an asynchronous one a frame
// later, reporting 0.9 in between, as a background load would.
void SceneManager::Internal::ProcessPending() {
    auto& s = S();
    if (s.pending.empty()) return;
    Pending& first = s.pending.front();
    // framesLeft_ starts at 1: the first call that finds the operation in front takes it to 0 and
    // reports 0.9, and the second may load the scene.
    if (first.op && first.op->framesLeft_ > 0) {
        --first.op->framesLeft_;
        first.op->progress_ = 0.9f;
        return;
    }
    // A held operation stays in front, so loads queued behind it wait too.
    if (first.op && !first.op->allowSceneActivation) return;
    // Taken out of the queue before loading: if the load queues another one, that push_back could
    // move the vector's elements and leave first dangling.
    Pending p = std::move(first);
    s.pending.erase(s.pending.begin());
    LoadNow(p.name);
    if (p.op) {
        p.op->progress_ = 1;
        p.op->done_ = true;
    }
}

}  // namespace engine
