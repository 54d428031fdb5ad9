#pragma once
// Bullets: bodies that home on a fighter, strike it when close enough, then vanish, bounce to
// another fighter or hand over to an explosion on their root.
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/bot_types.h"

class BotController;
class BulletController;

// What a strike does; any combination, including none.
enum class BulletType : std::int32_t { Normal = 1, Spread = 2, Explode = 4 };
constexpr BulletType operator|(BulletType a, BulletType b) {
    return static_cast<BulletType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasBit(BulletType set, BulletType bit) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(bit)) != 0;
}

// Called by a bullet as it strikes; abilities override it.
class BulletParam : public engine::Behaviour {
public:
    virtual void Hit(BulletController* bullet);
};

class BulletController : public engine::Behaviour {
public:
    float maxFlyTimeOut = 5;
    BulletType bulletType = static_cast<BulletType>(0);
    float speed = 20;
    int spreadValue = 0;
    float explodeRadius = 0.35f;
    engine::Ref<engine::GameObject> hit;
    engine::Ref<engine::GameObject> flash;
    BotType type = PLAYER;
    engine::Ref<BotController> target;
    engine::Ref<BotController> caster;
    int atk = 0;
    bool selfDestructionBullet = false;
    bool move = true;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<BulletParam> bulletParam;
    bool selfDestructing = false;
    float flyTimeOut = 0;
    bool wasHit = false;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, maxFlyTimeOut, bulletType, speed, spreadValue, explodeRadius, hit,
                            flash, type, target, caster, atk, selfDestructionBullet, move, rb, bulletParam,
                            selfDestructing, flyTimeOut, wasHit)

    bool isSpread() const { return HasBit(bulletType, BulletType::Spread); }
    bool isExplosion() const { return HasBit(bulletType, BulletType::Explode); }

    // Steers again, with a log line.
    void Move();
    // Unfreezes the body and steers again (a chain sending the bullet on).
    void ResumeMove();
    // A plain impact of `hit`, no effects, no height kept.
    void CreateHit(engine::Vector3 position, const engine::Quaternion& rotation);
    void Hit();
    void Spread();
    // Shrinks away over 0.6 s, shows `hit` small where it ends, and is gone.
    void SelfDestruct();

    // Where bullets aim on a fighter: its TargetPoint, else its position.
    static engine::Vector3 AimPoint(const BotController* f);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
};
