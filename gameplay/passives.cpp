/*
 * Gives two fighters a passive that fires when their health falls to half or below. Each polls its
 * own BotController every frame, calls ActivePassive and then sets isActive so that the effect
 * does not repeat on the next frame. GorrakPassive can fire again after recovering, while
 * FemaleGorrak fires once, heals fully and sheds its orb through the DropOrb coroutine.
 */
#include "gameplay/passives.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/tween/shortcuts.h"
#include "flow/char_info.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"

using namespace engine;

namespace {

void ShowAll(const std::vector<Ref<GameObject>>& list, bool show) {
    for (const Ref<GameObject>& o : list)
        if (GameObject* g = o.get()) g->SetActive(show);
}

void Show(const Ref<GameObject>& o, bool show) {
    if (GameObject* g = o.get()) g->SetActive(show);
}

// The health tests in the callers also pass at zero, so a fighter brought from above half straight
// to zero still reaches ActivePassive and is turned away here.
bool CanFire(const BotController* b) { return b && b->hp > 0 && !b->isDie; }

// Runs on the registry, so a hero that dies or is removed does not leave its orb behind.
Coroutine DropOrb(Ref<GameObject> orb) {
    // The orb may be destroyed during either wait, so the reference is read again after each one.
    co_await WaitForSeconds{FemaleGorrak::kOrbRest};
    if (GameObject* g = orb.get())
        if (auto* box = g->GetComponentInChildren<BoxCollider>(true)) box->setIsTrigger(true);
    co_await WaitForSeconds{FemaleGorrak::kOrbSink};
    if (GameObject* g = orb.get()) Destroy(g);
}

}  // namespace

void GorrakPassive::Awake() {
    self = GetComponent<BotController>();
    isActive = false;
    Show(orbPower, true);
    Show(orbHp, false);
    for (const Ref<GameObject>* orb : {&orbHp, &orbPower})
        if (GameObject* g = orb->get()) g->transform()->setLocalScale(Vector3(0.25f, 0.25f, 0.25f));
    ShowAll(hpBuffs, false);
    ShowAll(powerBuffs, true);
}

void GorrakPassive::LateUpdate() {
    BotController* b = self.get();
    if (!b) return;
    // Two thresholds keep the passive from flickering around one value. With MaxHp 100 it fires at
    // 50, stays spent at 60, and is armed again at 75.
    if (!isActive) {
        if (b->hp > b->MaxHp / 2) return;
        ActivePassive();
        isActive = true;
    }
    if (static_cast<float>(b->hp) >= 0.75f * static_cast<float>(b->MaxHp)) isActive = false;
}

void GorrakPassive::ActivePassive() {
    BotController* b = self.get();
    if (!CanFire(b)) return;
    b->atk *= 2;
    Show(orbHp, true);
    Show(orbPower, false);
    ShowAll(powerBuffs, false);
    ShowAll(hpBuffs, true);
}

void GorrakPassive::OnDeath(BotController* dying) {
    Passive::OnDeath(dying);
    ShowAll(hpBuffs, false);
    ShowAll(powerBuffs, false);
}

void FemaleGorrak::Awake() {
    self = GetComponent<BotController>();
    isActive = false;
    Show(orbHp, true);
    ShowAll(hpBuffs, false);
}

void FemaleGorrak::Update() {
    BotController* b = self.get();
    // Nothing clears isActive after this, so a second fall below half, after the heal, does
    // nothing.
    if (!b || isActive || b->hp > b->MaxHp / 2) return;
    ActivePassive();
    isActive = true;
}

void FemaleGorrak::ActivePassive() {
    BotController* b = self.get();
    if (!CanFire(b)) return;
    Transform* body = b->transform();
    // The target size is worked out once from the current scale, so a body at 1.2 grows to 1.8
    // over one second.
    DOScale(body, body->localScale() * 1.5f, 1.0f);
    b->hp = b->MaxHp;
    if (CharInfo* info = b->charInfo.get()) {
        info->SetHP(1.0f);
        if (CharacterBhv* bars = info->playerHPBar.get()) bars->ReceiveHeal(static_cast<float>(b->MaxHp));
        info->offsetY += 2.0f;
    }
    if (GameObject* orb = orbHp.get()) {
        // The orb leaves the body before physics takes it over; as a child it would keep following
        // the fighter and share its growth and removal.
        orb->transform()->SetParent(nullptr, true);
        if (auto* rb = orb->GetComponentInChildren<Rigidbody>(true)) rb->setIsKinematic(false);
        if (auto* fx = orb->GetComponentInChildren<ParticleSystem>()) fx->Stop();
        BotsManager::Instance()->StartCoroutine(DropOrb(Ref<GameObject>(orb)));
    }
    ShowAll(hpBuffs, true);
}

void FemaleGorrak::OnDeath(BotController* dying) { Passive::OnDeath(dying); }
