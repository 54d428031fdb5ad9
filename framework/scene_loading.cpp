/*
 * Both overloads run the callback synchronously before asking the engine for the load, so an
 * exception thrown by it leaves the load unrequested.
 */
#include "framework/scene_loading.h"

#include "engine/core/scene_manager.h"

namespace Tavo::SceneManagement {

void SceneManager::LoadScene(std::string_view sceneName, const std::function<void()>& onStart) {
    if (onStart) onStart();
    engine::SceneManager::LoadScene(sceneName);
}

void SceneManager::LoadScene(int sceneIndex, const std::function<void()>& onStart) {
    if (onStart) onStart();
    engine::SceneManager::LoadScene(sceneIndex);
}

}  // namespace Tavo::SceneManagement
