#pragma once
#include <functional>
#include <string_view>

namespace Tavo::SceneManagement {

// Runs `onStart` (when given), then asks the engine for a single-mode load: the new scene
// replaces the loaded ones at the end of the frame.
class SceneManager {
public:
    static void LoadScene(std::string_view sceneName, const std::function<void()>& onStart = {});
    static void LoadScene(int sceneIndex, const std::function<void()>& onStart = {});
};

}  // namespace Tavo::SceneManagement
