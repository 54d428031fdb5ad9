#pragma once
// Passive abilities that wake when their hero falls to half health. Each is also the hero's death
// slot (a Passive is a DeathParam), so the same component sees the hero die.
#include <vector>

#include "engine/core/game_object.h"
#include "gameplay/bot_slots.h"

class BotController;

// Doubles the attack at half health and switches the look from the power set to the health set;
// re-arms at three quarters of MaxHp, and each new activation doubles the attack again.
class GorrakPassive : public Passive {
public:
    engine::Ref<BotController> self;
    std::vector<engine::Ref<engine::GameObject>> hpBuffs;
    std::vector<engine::Ref<engine::GameObject>> powerBuffs;
    engine::Ref<engine::GameObject> orbHp;
    engine::Ref<engine::GameObject> orbPower;

    ENGINE_FIELDS_WITH_BASE(Passive, self, hpBuffs, powerBuffs, orbHp, orbPower)

    void Awake() override;
    void LateUpdate() override;
    void ActivePassive() override;
    void OnDeath(BotController* dying) override;
};

// Once per life at half health: a full heal, one and a half times the size, and the held orb
// drops to the ground and is gone 4 s later.
class FemaleGorrak : public Passive {
public:
    engine::Ref<BotController> self;
    std::vector<engine::Ref<engine::GameObject>> hpBuffs;
    engine::Ref<engine::GameObject> orbHp;

    ENGINE_FIELDS_WITH_BASE(Passive, self, hpBuffs, orbHp)

    void Awake() override;
    void Update() override;
    void ActivePassive() override;
    void OnDeath(BotController* dying) override;

    // How long the dropped orb rests on the ground, then how long it sinks before it is removed.
    static constexpr float kOrbRest = 2.0f;
    static constexpr float kOrbSink = 2.0f;
};
