#pragma once
// The two hero openers that take the place of the plain walk: Vaskel throws its weapon at its
// target and reappears where it landed; Krennik shoots a web and leaps along it onto its target.
#include <cstdint>

#include "engine/core/game_object.h"
#include "gameplay/bot_slots.h"
#include "engine/tween/tween.h"
#include "gameplay/bullet.h"

class BotController;

enum class VaskelState : std::int32_t { Blow = 0, Pull = 1, Fuck = 2 };
enum class KrennikState : std::int32_t { Blow = 0, Pull = 1, Fuck = 2 };

// Marks the parts of Vaskel's model that the landing brings back.
class LittleSword : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)
};
class LittleShit : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)
};

// Throws the weapon once per fight (again when the target dies in flight), then hands the hero
// back to the plain walk 1.25 s after the landing.
class VaskelGoBrr : public MoveParam {
public:
    float speed = 2;
    int webDmg = 15;
    engine::Ref<engine::Transform> blowPoint;
    engine::Ref<engine::GameObject> web;
    engine::Ref<engine::GameObject> weapon;
    VaskelState state = VaskelState::Blow;
    engine::Ref<BulletController> webInstance;
    engine::Ref<BotController> target;
    engine::Ref<BotController> self;
    engine::Vector3 origin;
    float t = 0;
    bool blowing = false;

    ENGINE_FIELDS_WITH_BASE(MoveParam, speed, webDmg, blowPoint, web, weapon, state, webInstance, target, self,
                            origin, t, blowing)

    void Move(BotController* hero, BotController* foe) override;
    void Update() override;

    static constexpr float kWindUp = 0.5f;
    static constexpr float kRemoveAfterLanding = 1.25f;

private:
    engine::Coroutine Throw();
};

// The hit hook of Vaskel's weapon: the hero vanishes, its cast effect shows where it stood, and
// it reappears at the landing point 1.55 s after the hit.
class VaskelBullet : public BulletParam {
public:
    engine::Ref<engine::GameObject> bulletHit;
    engine::Ref<engine::GameObject> toHiden;
    engine::Ref<engine::GameObject> toShow;
    engine::Ref<engine::GameObject> castFx;
    bool wasDone = false;
    engine::Vector3 savedScale;

    ENGINE_FIELDS_WITH_BASE(BulletParam, bulletHit, toHiden, toShow, castFx, wasDone, savedScale)

    void Hit(BulletController* bullet) override;
    void OnDestroy() override;

    static constexpr float kBeforeShrink = 0.5f;
    static constexpr float kShrink = 0.3f;
    static constexpr float kAway = 0.75f;

private:
    engine::Coroutine Landing(engine::Ref<BulletController> bullet);
    // The hero back at its saved scale where the weapon landed; once per landing.
    void BringBack();

    engine::Ref<BotController> landingHero_;  // set while a landing is under way
    engine::Vector3 landingPoint_;
    engine::Tween shrink_;
};

// Shoots a web at every new target it walks to, and once the web holds, leaps along it in an arc
// that peaks at height 3, landing for webDmg.
class KrennikGoBrr : public MoveParam {
public:
    float speed = 2;
    int webDmg = 15;
    engine::Ref<engine::Transform> blowPoint;
    engine::Ref<engine::GameObject> web;
    KrennikState state = KrennikState::Blow;
    engine::Ref<BulletController> webInstance;
    engine::Ref<BotController> target;
    engine::Ref<BotController> self;
    engine::Vector3 origin;
    float t = 0;

    ENGINE_FIELDS_WITH_BASE(MoveParam, speed, webDmg, blowPoint, web, state, webInstance, target, self, origin, t)

    void Move(BotController* hero, BotController* foe) override;
    void Update() override;

    static constexpr float kLeapHeight = 3.0f;

private:
    void Pull(BotController* hero, BotController* foe);
};
