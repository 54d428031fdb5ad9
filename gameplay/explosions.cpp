/*
 * Carries out the explosive strikes of bullets, plus a delayed area strike that needs no bullet.
 * DoExplode is the way in for a bullet: the base blast damages and destroys its own object at
 * once, the black hole puts that same blast behind a tween, and the chain spreads its damage over
 * a coroutine. Damage goes through TakeDame without an attacker, which skips the impact made
 * there, so each path here shows its own. Fighters and bullets can vanish during a wait, so
 * delayed work holds Ref handles and tests them again.
 */
#include "gameplay/explosions.h"

#include <algorithm>

#include "engine/core/coroutine.h"
#include "engine/tween/shortcuts.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/bullet.h"
#include "gameplay/hit_effects.h"

using namespace engine;

namespace {
constexpr float kChainSpeedUp = 0.05f;
constexpr float kChainFloor = 0.5f;
constexpr float kSwellSeconds = 0.25f;

BotType Opposite(BotType t) { return t == PLAYER ? ENEMY : PLAYER; }
}  // namespace

void ExplosionParam::DoExplode(BotController* struck, BulletController* bullet) {
    PostExplosion(struck, bullet);
    Destroy(gameObject());
}

void ExplosionParam::PostExplosion(BotController* struck, BulletController* bullet) {
    if (!bullet) return;
    // A struck fighter gone by now (a black hole swells first) leaves the side the bullet aimed at.
    const BotType side = struck ? struck->type : bullet->type;
    const Vector3 centre = transform()->position();
    const float search = bullet->explodeRadius * bullet->transform()->localScale().x;
    for (BotController* f : BotsManager::Instance()->FindBots(side, centre, search)) {
        // Strict limit: with radius 5, a fighter exactly 5 away is spared, unlike in
        // RadiusExplode.
        if (Vector3::Distance(centre, f->transform()->position()) >= radius) continue;
        f->TakeDame(bullet->atk, nullptr);
        bullet->CreateHit(f->transform()->position(), f->transform()->rotation());
    }
}

// Deals the bullet's atk once up front; the coroutine then adds its ticks and destroys the object
// when it ends.
void LightningChain::DoExplode(BotController* struck, BulletController* bullet) {
    if (!bullet) return;
    if (struck) {
        struck->TakeDame(bullet->atk, nullptr);
        bullet->CreateHit(struck->transform()->position(), struck->transform()->rotation());
    }
    StartCoroutine(DOExplode(struck, bullet));
}

void LightningChain::CreateChainHit(Vector3 position, const Quaternion&) {
    if (const GameObject* tpl = chainHit.get()) HitProtocol::PlainImpact(tpl, position, tpl->transform()->rotation(), true);
}

Coroutine LightningChain::DOExplode(Ref<BotController> current, Ref<BulletController> bullet) {
    t = time;
    // A local count, so the jumps leave the bullet's spreadValue unchanged.
    int jumps = bullet ? bullet->spreadValue : 0;
    while (t >= 1) {
        --t;
        int atkBonus = 0;
        float speedBonus = 0;
        BotController* caster = bullet ? bullet->caster.get() : nullptr;
        if (caster) {
            // The bonus stays on the caster and shortens later waits. From 0 with freq 0.8, the
            // waits run 0.75, 0.70 and so on down to kChainFloor.
            caster->speedBonus += kChainSpeedUp;
            atkBonus = caster->atkBonus;
            speedBonus = caster->speedBonus;
        }
        bool tick = current && current->hp >= 1;
        // A jump happens only when the current fighter is gone or below 1 hp. With no jumps left,
        // the remaining passes deal no damage.
        if (!tick && jumps > 0 && bullet) {
            --jumps;
            BotController* next = BotsManager::Instance()->FindNearOp(bullet->target.get(), Opposite(bullet->type));
            // Finding nobody to jump to ends the chain early, but the closing impact and the
            // destruction still follow.
            if (!next || next->hp == 0) break;
            current = next;
            bullet->target = next;
            bullet->ResumeMove();
            tick = true;
        }
        if (tick) {
            BotController* c = current.get();
            c->TakeDame(dmgPerhit + atkBonus, nullptr);
            CreateChainHit(c->transform()->position(), c->transform()->rotation());
        }
        // Real time: a slowed or paused game does not slow the chain.
        if (t > 0 && current) co_await WaitForSecondsRealtime{std::max(kChainFloor, freq - speedBonus)};
    }
    if (BulletController* b = bullet.get()) b->CreateHit(transform()->position(), transform()->rotation());
    Destroy(gameObject());
}

void BlackHoleProjectile::DoExplode(BotController* struck, BulletController* bullet) {
    Ref<BotController> s(struck);
    Ref<BulletController> b(bullet);
    const float to = 2.0f * transform()->localScale().x;
    DOScale(transform(), to, kSwellSeconds).SetEase(Ease::OutQuad).OnComplete([this, s, b] {
        // The qualified name runs the base blast directly; a virtual call would come back to this
        // override and start another swell.
        ExplosionParam::DoExplode(s.get(), b.get());
    });
}

void RadiusExplode::Start() { StartCoroutine(HolyShitFuckyou()); }

Coroutine RadiusExplode::HolyShitFuckyou() {
    co_await WaitForSeconds{delayExplode};
    PostExplode();
}

void RadiusExplode::PostExplode() {
    const Vector3 centre = transform()->position();
    // Copied into handles before any damage, since a hit can kill a fighter and remove it while
    // the others still wait their turn.
    std::vector<Ref<BotController>> side;
    for (BotController* f : BotsManager::Instance()->FindBots(ENEMY, centre, radius)) side.emplace_back(f);
    for (const Ref<BotController>& r : side) {
        BotController* f = r.get();
        if (f && Vector3::Distance(centre, f->transform()->position()) <= radius) BotHit(f);
    }
}

void RadiusExplode::BotHit(BotController* f) {
    if (!f) return;
    f->TakeDame(dmg, nullptr);
    CreateHit(f, f->transform()->position(), f->transform()->rotation());
}

void RadiusExplode::CreateHit(BotController* f, Vector3 position, const Quaternion& rotation) {
    HitProtocol::Strike(nullptr, f, impact.get(), position, &rotation, false);
}
