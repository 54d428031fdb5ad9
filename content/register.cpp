#include "content/register.h"

#include "engine/core/types.h"
#include "flow/start_scene.h"
#include "framework/register.h"

// Every component type a template or scene of the game may name.
void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    Tavo::RegisterFrameworkTypes();
    engine::Types::Register<StartSceneController>("StartSceneController");
}
