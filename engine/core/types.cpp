#include "engine/core/types.h"

#include <unordered_map>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/healthbar/health_bar.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/sdk/ads.h"
#include "engine/state/state_machine.h"
#include "engine/task/task.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite.h"

namespace engine {

namespace {
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> all;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

void Types::Add(TypeInfo info) {
    auto& r = R();
    if (r.byName.count(info.name)) return;  // registering twice is harmless
    auto p = std::make_unique<TypeInfo>(std::move(info));
    r.byName[p->name] = p.get();
    r.byType.emplace(p->type, p.get());
    r.all.push_back(std::move(p));
}

const TypeInfo* Types::Find(std::string_view name) {
    auto it = R().byName.find(std::string(name));
    return it == R().byName.end() ? nullptr : it->second;
}

const TypeInfo* Types::Of(const Component& c) {
    auto it = R().byType.find(typeid(c));
    return it == R().byType.end() ? nullptr : it->second;
}

// Component types and frame hooks of the engine's modules; runs once per process.
void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<Transform>("Transform");
    Types::Register<AudioSource>("AudioSource");
    RegisterAssetLoader(typeid(AudioClip), [](std::string_view path) -> Object* { return AudioClip::LoadByPath(path); });
    Types::Register<MeshRenderer>("MeshRenderer");
    Types::Register<SpriteRenderer>("SpriteRenderer");
    Types::Register<LineRenderer>("LineRenderer");
    Types::Register<TextMesh>("TextMesh");
    Types::Register<ParticleSystem>("ParticleSystem");
    Types::Register<Outline>("Outline");
    Types::Register<Animator>("Animator");
    FrameHooks::Add(FramePhase::Animation, [] { Animator::UpdateAll(); });
    Types::Register<BarQuantity>("BarQuantity");
    Types::Register<AnimatedBar>("AnimatedBar");
    Resources::RegisterAssetType<Material>();
    Types::Register<Camera>("Camera");
    Types::Register<BoxCollider>("BoxCollider");
    Types::Register<SphereCollider>("SphereCollider");
    Types::Register<Rigidbody>("Rigidbody");
    FrameHooks::Add(FramePhase::PhysicsStep, [] { Physics::Simulate(Time::fixedDeltaTime()); });
    // Tweens run after the per-frame callbacks, routines and delayed calls.
    // Interface toolkit. Pointer events go out in the input phase, after the input is latched and
    // before any Update, so handlers and per-frame code see the same frame's state.
    Types::Register<RectTransform>("RectTransform");
    Types::Register<Canvas>("Canvas");
    Types::Register<CanvasScaler>("CanvasScaler");
    Types::Register<CanvasGroup>("CanvasGroup");
    Types::Register<Image>("Image");
    Types::Register<TextLabel>("TextLabel");
    Types::Register<Button>("Button");
    Types::Register<Slider>("Slider");
    Types::Register<EventSystem>("EventSystem");
    RegisterAssetLoader(typeid(Sprite), [](std::string_view path) -> Object* { return Sprite::Load(path); });
    FrameHooks::Add(FramePhase::Input, [] { ui::ProcessPointer(); });
    FrameHooks::Add(FramePhase::AfterUpdate, [] { DOTween::ManualUpdate(Time::deltaTime(), Time::unscaledDeltaTime()); });
    // Ads count in real time; their events are handed to the main thread by the subscribers.
    Types::Register<AdOverlay>("AdOverlay");
    FrameHooks::Add(FramePhase::EndOfFrame, [] { AdMediationSdk::Tick(Time::unscaledDeltaTime()); });
    // Waiting tasks go on after the frame's tweens, and after its end-of-frame routines.
    FrameHooks::Add(FramePhase::AfterUpdate, [] { task::Scheduler::Run(task::Timing::Update); });
    FrameHooks::Add(FramePhase::EndOfFrame, [] { task::Scheduler::Run(task::Timing::EndOfFrame); });
    Types::Register<StateMachine>("StateMachine");
    Types::Register<State>("State");
}

}  // namespace engine
