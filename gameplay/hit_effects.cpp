/*
 * Turns a strike into a short-lived impact object and lets the effect components on it change the
 * fighters. Strike asks the attacker's HitParam for a template, instantiates it and passes both
 * fighters to each AttackParam found there, which may heal, deal damage, trade health for attack
 * or raise stats. A critical effect calls Strike again, so the calls can nest, and a shared depth
 * counter bounds them. Effects run before the impact's destruction is scheduled, and the results
 * stay on the fighters after it is gone.
 */
#include "gameplay/hit_effects.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reset.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/render/particle_system.h"
#include "flow/char_info.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"

using namespace engine;

namespace HitProtocol {

// A rate of 0 or less never succeeds and 100 or more always does, so summed rates need no
// clamping.
bool Roll(int rate) { return Random::Range(0, 100) < rate; }

float ImpactDuration(const GameObject* instance) {
    if (!instance) return 0;
    if (auto* ps = instance->GetComponent<ParticleSystem>()) return ps->main.duration;
    if (instance->transform()->childCount() > 0)
        if (auto* ps = instance->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>())
            return ps->main.duration;
    return 0;
}

// The chooser's answer is final: if it returns null there is no fallback to base, and Strike then
// makes nothing.
const GameObject* ChooseTemplate(BotController* attacker, BotController* struck, const GameObject* base) {
    if (attacker && attacker->hitParam) return attacker->hitParam->DoHit(attacker, struck);
    return base;
}

void ApplyEffects(GameObject* instance, BotController* attacker, BotController* struck) {
    if (!instance) return;
    // Effects may create and destroy objects; hold them weakly while walking the list.
    std::vector<Ref<AttackParam>> effects;
    for (AttackParam* p : instance->GetComponentsInChildren<AttackParam>(false)) effects.emplace_back(p);
    for (auto& e : effects)
        if (AttackParam* p = e.get()) p->ApplyEffect(attacker, struck);
}

namespace {
// A critical impact that itself carries a sure critical strike would recurse without end.
int strikeDepth = 0;
// With critical impacts that always crit, the first strike runs its effects at depth 1 and the
// eighth at depth 8; the ninth is refused before anything is instantiated.
constexpr int kMaxStrikeDepth = 8;
const ResetHook resetStrikeDepth([] { strikeDepth = 0; });

// Holds one level of the depth for as long as the effects run, however they end.
struct StrikeLevel {
    StrikeLevel() { ++strikeDepth; }
    ~StrikeLevel() { --strikeDepth; }
    // A copy would lower the depth a second time for a single increment.
    StrikeLevel(const StrikeLevel&) = delete;
    StrikeLevel& operator=(const StrikeLevel&) = delete;
};
}  // namespace

GameObject* Strike(BotController* attacker, BotController* struck, const GameObject* base, Vector3 position,
                   const Quaternion* rotation, bool useChooser) {
    if (!base) return nullptr;
    const GameObject* tpl = useChooser ? ChooseTemplate(attacker, struck, base) : base;
    if (!tpl || strikeDepth >= kMaxStrikeDepth) return nullptr;
    const Quaternion rot = rotation ? *rotation : tpl->transform()->rotation();
    GameObject* inst = Instantiate(tpl, position, rot);
    Vector3 p = inst->transform()->position();
    // Only x and z come from the caller: a hit at (4, 1.2, 7) with a template stored at y 0.1 ends
    // up at (4, 0.1, 7).
    p.y = tpl->transform()->position().y;
    inst->transform()->setPosition(p);
    {
        const StrikeLevel level;
        ApplyEffects(inst, attacker, struck);
    }
    Destroy(inst, ImpactDuration(inst));
    return inst;
}

GameObject* PlainImpact(const GameObject* tpl, Vector3 position, const Quaternion& rotation, bool keepHeight) {
    if (!tpl) return nullptr;
    GameObject* inst = Instantiate(tpl, position, rotation);
    if (keepHeight) {
        Vector3 p = inst->transform()->position();
        p.y = tpl->transform()->position().y;
        inst->transform()->setPosition(p);
    }
    Destroy(inst, ImpactDuration(inst));
    return inst;
}

}  // namespace HitProtocol

namespace {
// A share of `value` in percent, rounded half to even in single precision.
int PercentOf(int value, int percent) {
    // The product is formed in int before the division, so it must fit there. 5 percent of 250 is
    // 12.5 and gives 12, while 5 percent of 270 is 13.5 and gives 14.
    return Mathf::RoundToInt(static_cast<float>(value * percent) / 100.0f);
}

// Adds the full amount without comparing it to MaxHp, and tells the health bar when there is one.
void Heal(BotController* f, int amount) {
    f->hp += amount;
    if (CharInfo* info = f->charInfo.get(); info && info->playerHPBar)
        info->playerHPBar->ReceiveHeal(static_cast<float>(amount));
}

void Spawn(const GameObject* tpl, Vector3 at) {
    if (tpl) Instantiate(tpl, at, tpl->transform()->rotation());
}

// A forecast from current numbers that deals no damage: with atk 30, a target at hp 30 counts and
// one at 31 does not. Callers must rule out a null attacker first.
bool KillingBlow(const BotController* a, const BotController* t) { return t && t->hp - a->atk <= 0; }
}  // namespace

void AttackParam::BotHit(BotController* s) {
    if (!s) return;
    enemiesApplied.emplace_back(s);
    s->TakeDame(dmg, nullptr);
}

// CriticalHit reads target again after its delay, so this must run before an override can return
// early.
void AttackParam::ApplyEffect(BotController* attacker, BotController* struck) {
    self = attacker;
    target = struck;
}

void HealthHit::ApplyEffect(BotController* a, BotController* t) {
    AttackParam::ApplyEffect(a, t);
    if (!HitProtocol::Roll(healthRate)) return;
    if (!a || a->hp < 1) return;
    Spawn(healthImpact.get(), a->transform()->position() + Vector3(0, 1, 0));
    Heal(a, healthAmount);
}

void KillHealthHit::ApplyEffect(BotController* a, BotController* t) {
    AttackParam::ApplyEffect(a, t);
    if (!a || a->hp < 1 || !KillingBlow(a, t)) return;
    Spawn(healthImpact.get(), a->transform()->position() + Vector3(0, 1, 0));
    Heal(a, PercentOf(a->MaxHp, healthPercent));
}

void TeamHealthHit::ApplyEffect(BotController* a, BotController* t) {
    AttackParam::ApplyEffect(a, t);
    // One roll decides for the whole team, and an attacker below 1 hp heals nobody.
    if (!HitProtocol::Roll(healthRate) || !a || a->hp < 1) return;
    for (BotController* f : BotsManager::Instance()->FindBots(PLAYER, a->transform()->position(), 0)) {
        if (f->hp <= 0 || f->isDie) continue;
        Spawn(healthImpact.get(), f->transform()->position() + Vector3(0, 1, 0));
        Heal(f, healthAmount);
    }
}

void HpWashHit::ApplyEffect(BotController* a, BotController* t) {
    AttackParam::ApplyEffect(a, t);
    if (!a) return;
    int loss = PercentOf(a->MaxHp, wasPercent);
    // Caps the price below current health: with MaxHp 1000 and 25 percent the loss is 250, but at
    // hp 200 it becomes 199, and attack rises by that same 199.
    if (loss >= a->hp) loss = a->hp - 1;
    a->TakeDame(loss, nullptr);
    a->atk += loss;
    if (const GameObject* tpl = washHit.get()) {
        const Vector3 at = a->TargetPoint ? a->TargetPoint->transform()->position() : a->transform()->position();
        HitProtocol::PlainImpact(tpl, at, tpl->transform()->rotation(), false);
    }
}

void PredatorHit::ApplyEffect(BotController* a, BotController* t) {
    AttackParam::ApplyEffect(a, t);
    if (!a || a->hp < 1 || !KillingBlow(a, t)) return;
    a->transform()->setLocalScale(a->transform()->localScale() + Vector3::one() * maxScaleIncrease);
    // Gains compound because each is taken from the already raised maximum: at 5 percent, 1000
    // grows to 1050, then by 52 to 1102.
    const int gain = PercentOf(a->MaxHp, maxHealthIncrease);
    a->MaxHp += gain;
    a->hp += gain;
    if (CharInfo* info = a->charInfo.get(); info && info->playerHPBar) {
        BarQuantity& q = info->playerHPBar->Health();
        // The bar's maximum rises before the heal is reported, so the heal counts against the new
        // maximum.
        q.setMaximum(q.maximum() + static_cast<float>(gain));
        info->playerHPBar->ReceiveHeal(static_cast<float>(gain));
    }
}

void KillBonusRate::ApplyEffect(BotController* a, BotController* t) {
    AttackParam::ApplyEffect(a, t);
    if (!a || !a->shallIncreaseAttackParamRate || !t || !KillingBlow(a, t)) return;
    Spawn(bonusImpact.get(), a->transform()->position() + Vector3(0, 1, 0));
    a->bonusRate += bonusRate;
}

void CriticalHit::ApplyEffect(BotController* a, BotController* t) {
    AttackParam::ApplyEffect(a, t);
    int rate = criticalRate;
    // Bonus from KillBonusRate adds up on the attacker: a rate of 20 after three bonuses of 5
    // rolls at 35.
    if (a && a->shallIncreaseAttackParamRate) rate += a->bonusRate;
    if (!HitProtocol::Roll(rate) || !t) {
        if (auto* ps = GetComponent<ParticleSystem>()) ps->Play();
        if (auto* src = GetComponent<AudioSource>()) src->Play();
        return;
    }
    if (delay > 0) {
        StartCoroutine(WaitAMoment());
        // Leaves the damage and the impact to the coroutine, which would otherwise be a second
        // hit.
        return;
    }
    t->TakeDame(dmg, nullptr);
    // Bypasses the attacker's chooser, which could otherwise replace criticalImpact with its own
    // pick.
    HitProtocol::Strike(a, t, criticalImpact.get(), t->transform()->position(), nullptr, false);
}

Coroutine CriticalHit::WaitAMoment() {
    co_await WaitForSeconds{delay};
    // The struck fighter may have gone during the wait, so it is looked up again rather than kept
    // across it.
    BotController* t = target.get();
    if (!t) co_return;
    t->TakeDame(dmg, nullptr);
    if (const GameObject* tpl = criticalImpact.get()) {
        GameObject* inst = Instantiate(tpl, t->transform()->position(), tpl->transform()->rotation());
        Vector3 p = inst->transform()->position();
        p.y = tpl->transform()->position().y;
        inst->transform()->setPosition(p);
    }
}

// Stores the fighters before asking GetHit, since an override such as CritHealthHit reads self to
// decide.
GameObject* HitParam::DoHit(BotController* attacker, BotController* struck) {
    self = attacker;
    target = struck;
    return GetHit();
}

GameObject* HitParam::GetHit() { return defaultHit.get(); }

GameObject* CritHealthHit::GetHit() {
    BotController* a = self.get();
    if (a && a->passive && a->passive->isActive) return healthHit.get();
    return defaultHit.get();
}

GameObject* RandomHit::GetHit() {
    // An empty list has nothing to pick; the default impact stands in.
    if (hits.empty()) return defaultHit.get();
    // The upper bound is exclusive, so three entries give index 0 to 2; listing a template twice
    // doubles its chance.
    return hits[static_cast<std::size_t>(Random::Range(0, static_cast<int>(hits.size())))].get();
}
