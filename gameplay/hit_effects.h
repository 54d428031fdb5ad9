#pragma once
// On-hit effects and the hit protocol: an impact is a short-lived object created from a template
// at the struck fighter; the effect components on it act once, as it is created.
#include <vector>

#include "engine/core/game_object.h"

class BotController;

// Base of every on-hit effect.
class AttackParam : public engine::Behaviour {
public:
    float radius = 1;
    int dmg = 0;
    std::vector<engine::Ref<BotController>> enemiesApplied;
    engine::Ref<BotController> self;
    engine::Ref<BotController> target;

    // Strikes one fighter with `dmg`, no attacker.
    virtual void BotHit(BotController* s);
    // Records the attacker and the struck fighter; every override calls this first.
    virtual void ApplyEffect(BotController* attacker, BotController* struck);

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, radius, dmg, enemiesApplied, self, target)
};

// Heals the attacker on a roll.
class HealthHit : public AttackParam {
public:
    int healthRate = 0;
    int healthAmount = 500;
    engine::Ref<engine::GameObject> healthImpact;
    void ApplyEffect(BotController* attacker, BotController* struck) override;
    ENGINE_FIELDS_WITH_BASE(AttackParam, healthRate, healthAmount, healthImpact)
};

// Heals the attacker by a share of its maximum on a killing blow.
class KillHealthHit : public AttackParam {
public:
    int healthPercent = 25;
    engine::Ref<engine::GameObject> healthImpact;
    void ApplyEffect(BotController* attacker, BotController* struck) override;
    ENGINE_FIELDS_WITH_BASE(AttackParam, healthPercent, healthImpact)
};

// Heals every living hero on a roll.
class TeamHealthHit : public AttackParam {
public:
    int healthRate = 0;
    int healthAmount = 500;
    engine::Ref<engine::GameObject> healthImpact;
    void ApplyEffect(BotController* attacker, BotController* struck) override;
    ENGINE_FIELDS_WITH_BASE(AttackParam, healthRate, healthAmount, healthImpact)
};

// Trades a share of the attacker's health for attack.
class HpWashHit : public AttackParam {
public:
    int wasPercent = 25;
    engine::Ref<engine::GameObject> washHit;
    void ApplyEffect(BotController* attacker, BotController* struck) override;
    ENGINE_FIELDS_WITH_BASE(AttackParam, wasPercent, washHit)
};

// Grows the attacker (scale, maximum and health) on a killing blow.
class PredatorHit : public AttackParam {
public:
    int maxHealthIncrease = 5;
    float maxScaleIncrease = 0.1f;
    void ApplyEffect(BotController* attacker, BotController* struck) override;
    ENGINE_FIELDS_WITH_BASE(AttackParam, maxHealthIncrease, maxScaleIncrease)
};

// Raises the attacker's effect chances for good on a killing blow.
class KillBonusRate : public AttackParam {
public:
    int bonusRate = 5;
    engine::Ref<engine::GameObject> bonusImpact;
    void ApplyEffect(BotController* attacker, BotController* struck) override;
    ENGINE_FIELDS_WITH_BASE(AttackParam, bonusRate, bonusImpact)
};

// A critical strike on a roll, at once or after `delay`.
class CriticalHit : public AttackParam {
public:
    int criticalRate = 0;
    engine::Ref<engine::GameObject> criticalImpact;
    float delay = 0;
    void ApplyEffect(BotController* attacker, BotController* struck) override;
    ENGINE_FIELDS_WITH_BASE(AttackParam, criticalRate, criticalImpact, delay)

private:
    engine::Coroutine WaitAMoment();
};

// Chooses the impact template of a fighter's strikes.
class HitParam : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> defaultHit;
    engine::Ref<BotController> self;
    engine::Ref<BotController> target;

    engine::GameObject* DoHit(BotController* attacker, BotController* struck);
    virtual engine::GameObject* GetHit();
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, defaultHit, self, target)
};

// The healing impact while the attacker's passive is active.
class CritHealthHit : public HitParam {
public:
    engine::Ref<engine::GameObject> healthHit;
    engine::GameObject* GetHit() override;
    ENGINE_FIELDS_WITH_BASE(HitParam, healthHit)
};

// One of `hits` at random.
class RandomHit : public HitParam {
public:
    std::vector<engine::Ref<engine::GameObject>> hits;
    engine::GameObject* GetHit() override;
    ENGINE_FIELDS_WITH_BASE(HitParam, hits)
};

namespace HitProtocol {

// True when a draw from 0 to 99 is below `rate`.
bool Roll(int rate);

// How long an impact lives: the main duration of the particle system on its root, else on its
// first child; 0 (gone at the end of the frame) when it has neither.
float ImpactDuration(const engine::GameObject* instance);

// The strike of `attacker` (or none) on `struck` with base template `base`: the chooser of the
// attacker (when `useChooser` and it has one) picks the template, the instance is made at
// `position` and `rotation` (or the chosen template's stored rotation when `rotation` is null),
// raised to the template's stored height, its effects applied root first, and destroyed after its
// impact duration. Returns the instance, or null when there was no template.
engine::GameObject* Strike(BotController* attacker, BotController* struck, const engine::GameObject* base,
                           engine::Vector3 position, const engine::Quaternion* rotation, bool useChooser = true);

// The template a strike would use: the attacker's chooser's pick, or `base`.
const engine::GameObject* ChooseTemplate(BotController* attacker, BotController* struck,
                                         const engine::GameObject* base);

// An instance with no effects applied, destroyed after its impact duration; with keepHeight its y
// becomes the template's stored height.
engine::GameObject* PlainImpact(const engine::GameObject* tpl, engine::Vector3 position,
                                const engine::Quaternion& rotation, bool keepHeight);

// Calls ApplyEffect(attacker, struck) on every effect of the instance and its active descendants.
void ApplyEffects(engine::GameObject* instance, BotController* attacker, BotController* struck);

}  // namespace HitProtocol
