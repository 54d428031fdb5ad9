#pragma once
// Effects that carry a blow past the struck fighter: a spray of bullets at the enemies near the
// impact, and a moving impact that strikes every enemy it passes once.
#include "engine/core/game_object.h"
#include "gameplay/hit_effects.h"

// Fires `spread` from the impact at every enemy within `radius` of it.
class MeleeSpread : public AttackParam {
public:
    float destroyAt = 10;
    engine::Ref<engine::GameObject> spread;

    void ApplyEffect(BotController* attacker, BotController* struck) override;
    void PostMelee(BotController* attacker);

    ENGINE_FIELDS_WITH_BASE(AttackParam, destroyAt, spread)
};

// While its impact lives, strikes once each enemy that comes within `radius` horizontally.
class Bomerang1Direction : public AttackParam {
public:
    engine::Ref<engine::GameObject> impact;

    void BotHit(BotController* s) override;
    void Update() override;
    void PostMelee(BotController* attacker);
    void CreateHit(engine::Vector3 position, const engine::Quaternion& rotation);

    ENGINE_FIELDS_WITH_BASE(AttackParam, impact)
};

// The motion of a sweeping impact: flies along its own forward axis at `speed` and, after
// `turnAfter` seconds (when positive), comes back the way it went. Content only; the sweep itself
// does not move its object.
class ImpactMotion : public engine::Behaviour {
public:
    float speed = 6;
    float turnAfter = 0;

    void Update() override;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, speed, turnAfter)

private:
    float elapsed_ = 0;
};

// Removes its object `seconds` after it starts: effects that nothing else ends.
class DestroyAfter : public engine::Behaviour {
public:
    float seconds = 1;
    void Start() override;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, seconds)
};
