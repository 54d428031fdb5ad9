/*
 * Turns one blow into hits on several enemies, either by bullets spawned at the impact or by a
 * moving impact that tests its surroundings on each update. Both ways take a fresh list of nearby
 * enemies from EnemySide, then measure the distance again themselves before acting. The spread
 * runs once from ApplyEffect, while the sweep runs from Update and relies on enemiesApplied to
 * tell whom it has already struck.
 */
#include "gameplay/melee_sweeps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/bullet.h"

using namespace engine;

namespace {
// The enemy side as it stands now, held weakly: strikes may end fighters while it is walked.
std::vector<Ref<BotController>> EnemySide(Vector3 at, float radius) {
    std::vector<Ref<BotController>> out;
    for (BotController* f : BotsManager::Instance()->FindBots(ENEMY, at, radius)) out.emplace_back(f);
    return out;
}

// Height is ignored: an enemy offset by 3 in x and 4 in z is 5 away at any y.
float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void MeleeSpread::ApplyEffect(BotController* attacker, BotController* struck) {
    AttackParam::ApplyEffect(attacker, struck);
    PostMelee(attacker);
    Destroy(gameObject(), destroyAt);
}

void MeleeSpread::PostMelee(BotController* attacker) {
    const GameObject* tpl = spread.get();
    // Without a spread template no bullets are made, but ApplyEffect still schedules the object's
    // removal.
    if (!tpl) return;
    const Vector3 at = transform()->position();
    for (const Ref<BotController>& r : EnemySide(at, radius)) {
        BotController* f = r.get();
        // A fighter may have ended since the list was built, so its reference can be null here.
        if (!f || Vector3::Distance(at, f->transform()->position()) > radius) continue;
        GameObject* shot = Instantiate(tpl, at, transform()->rotation());
        if (auto* b = shot->GetComponent<BulletController>()) {
            b->target = f;
            b->type = ENEMY;
            b->caster = attacker;
            b->atk = dmg;
        }
    }
}

void Bomerang1Direction::Update() {
    if (BotController* a = self.get()) PostMelee(a);
}

void Bomerang1Direction::PostMelee(BotController*) {
    const Vector3 at = transform()->position();
    for (const Ref<BotController>& r : EnemySide(at, radius)) {
        BotController* f = r.get();
        if (!f || Flat(at, f->transform()->position()) > radius) continue;
        // The sweep runs on every update, so without this check an enemy staying in range would be
        // struck again each time.
        const bool struck = std::any_of(enemiesApplied.begin(), enemiesApplied.end(),
                                        [f](const Ref<BotController>& e) { return e.get() == f; });
        if (!struck) BotHit(f);
    }
}

void Bomerang1Direction::BotHit(BotController* s) {
    if (!s) return;
    AttackParam::BotHit(s);
    CreateHit(s->transform()->position(), s->transform()->rotation());
}

void Bomerang1Direction::CreateHit(Vector3 position, const Quaternion& rotation) {
    HitProtocol::PlainImpact(impact.get(), position, rotation, true);
}

void ImpactMotion::Update() {
    elapsed_ += Time::deltaTime();
    // The object is never turned, so going back means a negative step along the same forward axis.
    // With speed 6 and turnAfter 2 it is about 12 units out at 2 seconds, back at its start at
    // about 4, and then flies on past it.
    const float dir = turnAfter > 0 && elapsed_ > turnAfter ? -1.0f : 1.0f;
    transform()->setPosition(transform()->position() + transform()->forward() * (speed * dir * Time::deltaTime()));
}

void DestroyAfter::Start() { Destroy(gameObject(), seconds); }
