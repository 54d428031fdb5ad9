#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"

namespace engine {

// Points of the frame at which engine modules (input, physics, tweens, drawing) do their work.
// Animation runs after AfterUpdate (tweens) and before LateUpdate, so animation events see the
// frame's tweens applied and late callbacks see the animated pose.
enum class FramePhase { Input, PhysicsStep, AfterUpdate, AfterLateUpdate, Render, EndOfFrame, Animation };

class FrameHooks {
public:
    static void Add(FramePhase phase, std::function<void()> fn);
    static void Run(FramePhase phase);
};

// The scene graph and the frame loop. One frame: input, physics steps for the elapsed game time
// (each: FixedUpdate, physics, routines waiting for it), Start of new behaviours, Update, routines
// and delayed calls, tweens, animators, LateUpdate, drawing, end-of-frame routines, deferred destruction and
// scene changes, then the frame's preference changes committed together.
class World {
public:
    static void Step(double realDelta);
    // Destroys every object (with their callbacks), drops loaded resources, then resets all statics.
    static void Reset();

    // The pause and quit callbacks; after them the preferences are on the disk.
    static void ApplicationPause(bool paused);
    static void ApplicationQuit();

    static GameObject* NewObject(std::string name, int scene);
    static const std::vector<GameObject*>& SceneObjects();
    static int ActiveScene();
    static void SetActiveScene(int handle);
    static constexpr int kPersistentScene = -1;
    static constexpr int kAssetScene = -2;

    // Destruction now, with callbacks; only for the end of a scene or a world reset.
    static void DestroyScene(int handle);
    static void ProcessDestroyQueue();

    // Runs `fn` as an engine callback: an exception is logged and the frame goes on.
    template <class F>
    static void Guard(const char* what, const Component* c, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportException(what, c, e);
        }
    }

    // Build and copy hierarchies (templates, scenes, Instantiate).
    struct BuildOptions {
        int scene = 0;
        Transform* parent = nullptr;
        bool callLifecycle = true;
    };
    static GameObject* Build(const Json& node, const BuildOptions& options);
    // A scene's root objects; references may name any of them by path ("Canvas/Button").
    static std::vector<GameObject*> BuildScene(const Json& objects, int scene);
    static OrderedJson Serialize(const GameObject* root);
    // For builders: attach without callbacks, then activate the finished tree.
    static Component* AttachComponent(GameObject* go, std::unique_ptr<Component> c);
    static void ActivateObject(GameObject* go) { Activate(go); }

    static void RequestDestroy(Object* o);

private:
    friend class GameObject;
    friend class Behaviour;
    static void ReportException(const char* what, const Component* c, const std::exception& e);
    static void RegisterBehaviour(Behaviour* b);
    static void StartIfDue(Behaviour* b);
    static void FixedUpdatePass();
    static void DropStarted();
    static void CallAwakeEnable(Behaviour* b);
    static void CallDisable(Behaviour* b);
    static void CallDestroy(Component* c);
    static void Activate(GameObject* go);
    static void MarkDestroyRequested(GameObject* go);
    static void DestroyRootsWhere(const std::function<bool(const GameObject*)>& doomed);
    static void Deactivate(GameObject* go);
};

Object* FindObjectById(int id);
// Objects outside the scene graph (sound clips and other assets) that references may name by id.
void RegisterObjectId(Object* o);
void UnregisterObjectId(Object* o);

}  // namespace engine
