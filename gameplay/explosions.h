#pragma once
// What an exploding bullet hands over to when it strikes (an area blast, a lightning chain, a
// swelling black hole), and the delayed area strike of a spawned object.
#include "engine/core/game_object.h"

class BotController;
class BulletController;

// The area blast around the point of impact; ends the bullet.
class ExplosionParam : public engine::Behaviour {
public:
    float radius = 5;

    virtual void DoExplode(BotController* struck, BulletController* bullet);
    // Every fighter of the struck one's side strictly within `radius` takes the bullet's atk.
    virtual void PostExplosion(BotController* struck, BulletController* bullet);

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, radius)
};

// Timed damage ticks on the struck fighter, jumping on when it dies while the bullet has bounces.
class LightningChain : public ExplosionParam {
public:
    int time = 5;
    float freq = 0.1f;
    int dmgPerhit = 0;
    engine::Ref<engine::GameObject> chainHit;
    int t = 0;

    void DoExplode(BotController* struck, BulletController* bullet) override;
    void CreateChainHit(engine::Vector3 position, const engine::Quaternion& rotation);

    ENGINE_FIELDS_WITH_BASE(ExplosionParam, time, freq, dmgPerhit, chainHit, t)

private:
    engine::Coroutine DOExplode(engine::Ref<BotController> struck, engine::Ref<BulletController> bullet);
};

// The bullet swells to twice its size, then blasts.
class BlackHoleProjectile : public ExplosionParam {
public:
    void DoExplode(BotController* struck, BulletController* bullet) override;
};

// After `delayExplode`, strikes every enemy within `radius` (inclusive) of its object once.
class RadiusExplode : public engine::Behaviour {
public:
    float delayExplode = 0;
    float radius = 0;
    int dmg = 0;
    engine::Ref<engine::GameObject> impact;

    void Start() override;
    virtual void PostExplode();
    void BotHit(BotController* f);
    void CreateHit(BotController* f, engine::Vector3 position, const engine::Quaternion& rotation);

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, delayExplode, radius, dmg, impact)

private:
    engine::Coroutine HolyShitFuckyou();
};
