/*
 * Flies a projectile at its target, strikes within a short distance and then ends it, explodes it
 * or sends it on to another fighter. The launching fighter sets target, caster and damage before
 * Start reads them. Each physics step checks the flight time, renews a lost target, steers, and
 * tests for a strike. Hit freezes the bullet and deals the damage, and Spread may release it
 * again. A bullet with no caster or target left fades out through SelfDestruct.
 */
#include "gameplay/bullet.h"

#include <string>

#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/tween/shortcuts.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/explosions.h"
#include "gameplay/hit_effects.h"

using namespace engine;

namespace {
constexpr float kStrikeDistance = 0.5f;
constexpr float kFadeSeconds = 0.6f;

BotType Opposite(BotType t) { return t == PLAYER ? ENEMY : PLAYER; }
}  // namespace

// Does nothing by itself: Start adds this plain slot when the template has none, and derived ones
// override the hook.
void BulletParam::Hit(BulletController*) {}

// Steering and the strike test both use this point, so a bullet is always measured against the
// spot it flies to.
Vector3 BulletController::AimPoint(const BotController* f) {
    return f->TargetPoint ? f->TargetPoint->transform()->position() : f->transform()->position();
}

void BulletController::Awake() { move = true; }

void BulletController::Start() {
    flyTimeOut = 0;
    rb = GetComponent<Rigidbody>();
    if (!rb) {
        // A template without a body still has to fly; a weightless one steers as the template meant.
        Rigidbody* body = gameObject()->AddComponent<Rigidbody>();
        body->setUseGravity(false);
        rb = body;
    }
    if (const GameObject* f = flash.get()) {
        GameObject* fx = Instantiate(f, transform()->position(), Quaternion::identity());
        fx->transform()->setRotation(Quaternion::LookRotation(transform()->forward()));
        Destroy(fx, HitProtocol::ImpactDuration(fx));
    }
    bulletParam = GetComponent<BulletParam>();
    if (!bulletParam) bulletParam = gameObject()->AddComponent<BulletParam>();
    // The side of the first target, kept because Spread needs it to search that same side later.
    if (BotController* t = target.get()) type = t->type;
    move = true;
}

void BulletController::FixedUpdate() {
    // A bullet already finished this frame must not strike again in a second physics step.
    if (gameObject()->destroyRequested()) return;
    flyTimeOut += Time::fixedDeltaTime();
    if (flyTimeOut > maxFlyTimeOut) {
        SelfDestruct();
        return;
    }
    if (move) {
        BotController* c = caster.get();
        // The replacement is the opponent nearest to the caster, not to the bullet.
        if ((!target || target->hp <= 0) && c) target = BotsManager::Instance()->FindNearOp(c);
        // A fallen caster ends its bullets in flight as well.
        if (!c || c->hp < 1 || !target) {
            SelfDestruct();
            return;
        }
        if (Rigidbody* body = rb.get())
            body->setVelocity((AimPoint(target.get()) - transform()->position()).normalized() * speed);
    }
    if (BotController* t = target.get(); t && Vector3::Distance(transform()->position(), AimPoint(t)) <= kStrikeDistance)
        Hit();
}

void BulletController::Move() {
    move = true;
    Log::Info(std::string("Change move ") + (move ? "True" : "False"));
}

void BulletController::ResumeMove() {
    // Lifts the freeze that Hit puts on the body; with it in place a velocity would move nothing.
    if (Rigidbody* body = rb.get()) body->setConstraints(RigidbodyConstraints::None);
    move = true;
}

void BulletController::CreateHit(Vector3 position, const Quaternion& rotation) {
    HitProtocol::PlainImpact(hit.get(), position, rotation, false);
}

void BulletController::Hit() {
    // FixedUpdate tests the distance on every step, also for a bullet that stands still within
    // reach, so this flag keeps one strike from counting repeatedly.
    if (wasHit) return;
    if (BulletParam* p = bulletParam.get()) p->Hit(this);
    wasHit = true;
    if (Rigidbody* body = rb.get()) {
        body->setConstraints(RigidbodyConstraints::FreezeAll);
        body->setVelocity(Vector3::zero());
    }
    move = false;
    BotController* c = caster.get();
    const Quaternion own = transform()->rotation();
    HitProtocol::Strike(c, target.get(), hit.get(), transform()->position(), c && c->hitParam ? &own : nullptr);
    if (HasBit(bulletType, BulletType::Normal))
        if (BotController* t = target.get()) t->TakeDame(atk, nullptr);
    if (isExplosion()) {
        if (ExplosionParam* e = GetComponent<ExplosionParam>()) {
            e->DoExplode(target.get(), this);
        } else {
            // Nothing would end it but its life; it has nothing left to do.
            Log::Error("bullet " + gameObject()->name() + " explodes but carries no ExplosionParam");
            Destroy(gameObject());
        }
        // From here the explosion decides when the bullet ends, so neither Spread nor the Destroy
        // below runs.
        return;
    }
    Spread();
    if (HasBit(bulletType, BulletType::Normal) && !selfDestructionBullet) Destroy(gameObject());
}

void BulletController::Spread() {
    if (!isSpread()) return;
    if (BotController* t = target.get()) t->TakeDame(atk, nullptr);
    // Counts the flights left. A spread-only bullet with spreadValue 2 flies on after its first
    // strike (2 to 1) and its second (1 to 0), and ends at the third, provided a target is found
    // each time.
    if (spreadValue >= 1) {
        wasHit = false;
        --spreadValue;
        flyTimeOut = 0;
        // Searched from the old target over its own side: a survivor is found again at distance 0.
        BotController* old = target.get();
        // FindNearOp searches the opponents of the side it is given. For a struck ENEMY the
        // opposite is PLAYER, whose opponents are the enemies again.
        target = old ? BotsManager::Instance()->FindNearOp(old, Opposite(type)) : nullptr;
        if (target) {
            if (Rigidbody* body = rb.get()) body->setConstraints(RigidbodyConstraints::None);
            move = true;
            return;
        }
    }
    // Reached when no flights are left or no fighter was found.
    Destroy(gameObject());
}

void BulletController::SelfDestruct() {
    // FixedUpdate calls this again on each step of the fade; without the guard every call would
    // start another tween and another impact effect.
    if (selfDestructing) return;
    selfDestructing = true;
    DOScale(transform(), 0.0f, kFadeSeconds).OnComplete([this] {
        if (const GameObject* tpl = hit.get()) {
            GameObject* fx = Instantiate(tpl, transform()->position(), tpl->transform()->rotation());
            Vector3 p = fx->transform()->position();
            p.y = tpl->transform()->position().y;
            fx->transform()->setPosition(p);
            const Vector3 s = fx->transform()->localScale();
            // The factor itself grows with the x scale: a scale of 1 becomes 0.25, while 2 gives 2
            // * 0.5 = 1.
            fx->transform()->setLocalScale(s * (0.25f * s.x));
            Destroy(fx, HitProtocol::ImpactDuration(fx));
        }
        Destroy(gameObject());
    });
}
