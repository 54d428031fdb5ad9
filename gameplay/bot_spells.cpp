// The ranged attack of a fighter: the channel, the launch of a projectile or a curse, and the
// curse's delayed damage.
#include <algorithm>

#include "engine/log/log.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/bullet.h"

using namespace engine;

namespace {
// An effect template placed at a point's x and z and at the template's own height.
void PlaceAtHeight(const GameObject* tpl, Vector3 at) {
    if (!tpl) return;
    at.y = tpl->transform()->position().y;
    Instantiate(tpl, at, tpl->transform()->rotation());
}
}  // namespace

void BotController::StartChannel() {
    chanelling = true;
    StartCoroutine(ReleaseSpell());
    // A delayed call, not a routine: stopping the fighter's routines leaves the launch pending.
    Invoke("ChannelingSpell", impactDt, [this] { ChannelingSpell(); });
}

Coroutine BotController::ReleaseSpell() {
    co_await WaitForSeconds{channellingTime};
    chanelling = false;
}

void BotController::ChannelingSpell() {
    if (spellCast) spellCast->Stop();
    if (isDie || isVictory) return;
    if (spellType == SpellType::Projectile) {
        if (const GameObject* tpl = bulletObj.get()) {
            const Transform* from = FirePoint ? FirePoint->transform() : transform();
            GameObject* shot = Instantiate(tpl, from->position(), from->rotation());
            if (auto* bullet = shot->GetComponent<BulletController>()) {
                bullet->target = target;
                bullet->caster = this;
                bullet->atk = atk;
            } else {
                Log::Error("ranged fighter " + gameObject()->name() + ": its projectile has no BulletController");
            }
        } else {
            Log::Error("ranged fighter " + gameObject()->name() + " has no projectile template");
        }
    } else if (spellType == SpellType::Cursed) {
        CastCurse();
    }
    if (spellInit) spellInit->Play();
}

void BotController::CastCurse() {
    const Vector3 fire = FirePoint ? FirePoint->transform()->position() : transform()->position();
    PlaceAtHeight(cursedChanneling.get(), fire);
    cursedTargets.clear();
    // The target may have gone between the attack and the launch; the curse then marks nobody.
    BotController* t = target.get();
    if (!t) return;
    const Vector3 centre = t->transform()->position();
    // The enemy side, whoever casts: an enemy's curse falls on its own side around the hero.
    for (BotController* f : BotsManager::Instance()->FindBots(ENEMY, centre, cursedRadius)) {
        if (Vector3::Distance(centre, f->transform()->position()) > cursedRadius) continue;
        const bool known = std::any_of(cursedTargets.begin(), cursedTargets.end(),
                                       [f](const Ref<BotController>& r) { return r.get() == f; });
        if (!known) BotHit(f);
    }
    PlaceAtHeight(cursedImpact.get(), centre);
    StartCoroutine(DelayImpact());
}

Coroutine BotController::DelayImpact() {
    co_await WaitForSeconds{delayCursedImpact};
    if (BotController* t = target.get()) t->TakeDame(atk, nullptr);
    // Copied: a blow's effects may cast or clear things while the list is walked.
    const std::vector<Ref<BotController>> members = cursedTargets;
    for (const Ref<BotController>& r : members) {
        BotController* m = r.get();
        if (!m) continue;
        m->TakeDame(atk, nullptr);
        CurseBlow(m);
    }
}

void BotController::CurseBlow(BotController* m) {
    if (!impact) return;
    if (hitParam) {
        const GameObject* tpl = hitParam->DoHit(this, m);
        HitProtocol::Strike(this, m, tpl, m->transform()->position(), nullptr, false);
    } else {
        const Vector3 at = m->TargetPoint ? m->TargetPoint->transform()->position() : m->transform()->position();
        const Quaternion rot = m->transform()->rotation();
        HitProtocol::Strike(this, m, impact.get(), at, &rot, false);
    }
}
