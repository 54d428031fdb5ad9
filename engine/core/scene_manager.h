#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0;
    int framesLeft_ = 1;
};

// Scenes are JSON files under content/resources/Scenes; "Scenes/build.json" lists them in
// build order for loading by index. Loads are single mode: the new scene replaces every object
// that was not marked to survive scene loads. A load takes effect at the end of the frame.
class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static const std::string& ActiveSceneName();
    static int ActiveSceneBuildIndex();
    static int sceneCountInBuildSettings();
    static std::vector<std::string> BuildList();

    // Loads now: the frame loop's own step, and the first scene of a run.
    static bool LoadNow(std::string_view name);

    struct Internal {
        static void ProcessPending();
    };
};

}  // namespace engine
