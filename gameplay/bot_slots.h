#pragma once
// The behaviour slots of a fighter: components on its object that the fighter finds when it
// starts (movement, death, passive ability), the animation-event relay on its model, and the
// floating kill-reward text.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/text_mesh.h"

class BotController;

// The plain walk: straight at the target's ground point.
class MoveParam : public engine::Behaviour {
public:
    virtual void Move(BotController* self, BotController* target);
    ENGINE_NO_FIELDS(engine::Behaviour)
};

// The death slot; DeathShit is the death sequence.
class DeathParam : public engine::Behaviour {
public:
    virtual void OnDeath(BotController* self);
    virtual void DeathShit(BotController* self);
    ENGINE_NO_FIELDS(engine::Behaviour)
};

// An explosion 1.5 s after the death, at `hitInit`, which then shrinks away.
class ExplodeRIP : public DeathParam {
public:
    engine::Ref<engine::GameObject> impact;
    engine::Ref<engine::Transform> hitInit;

    void DeathShit(BotController* self) override;
    ENGINE_FIELDS_WITH_BASE(DeathParam, impact, hitInit)

private:
    engine::Coroutine Explode();
};

// Base of the passive abilities; the abilities override ActivePassive.
class Passive : public DeathParam {
public:
    bool isActive = false;
    virtual void ActivePassive();
    ENGINE_FIELDS_WITH_BASE(DeathParam, isActive)
};

// On the fighter's model, next to the animator: relays the attack animation's "HitTarget" event.
class BotAnimatorEvent : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    engine::Ref<BotController> botController;

    void Start() override;
    void HitTarget();
    bool OnAnimationEvent(std::string_view function) override;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, botController)
};

// The "+12" that rises over a killed enemy.
class MonsterDieReward : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> txtHolder;
    engine::Ref<engine::TextMesh> txtMoney;
    engine::Ref<engine::Transform> cam;

    void Awake() override;
    void FixedUpdate() override;
    void ShowReward(const std::string& reward, engine::Vector3 pos, float leSize);
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, txtHolder, txtMoney, cam)
};
