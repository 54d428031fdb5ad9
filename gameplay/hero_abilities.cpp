#include "gameplay/hero_abilities.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/tween/shortcuts.h"
#include "gameplay/bot_controller.h"

using namespace engine;

namespace {

constexpr float kNear = 1.0f;

// A new bullet from `tpl` at `from`, homing on `foe` for `hero`; it deals nothing itself and stays
// where it strikes.
BulletController* Shoot(const GameObject* tpl, const Transform* from, BotController* hero, BotController* foe) {
    if (!tpl) return nullptr;
    const Vector3 start = from ? from->position() : hero->transform()->position();
    GameObject* go = Instantiate(tpl, start, hero->transform()->rotation());
    BulletController* b = go->GetComponent<BulletController>();
    if (!b) {
        Destroy(go);
        return nullptr;
    }
    b->target = foe;
    b->atk = 0;
    b->caster = hero;
    b->selfDestructionBullet = true;
    return b;
}

bool Holds(const BulletController* b, const BotController* foe) {
    return Vector3::Distance(b->transform()->position(), foe->transform()->position()) <= kNear || !b->move;
}

}  // namespace

// ---------------------------------------------------------------- Vaskel

void VaskelGoBrr::Move(BotController* hero, BotController* foe) {
    // A fallen target is not thrown at: the fighter's next loop step hands over a living one.
    if (blowing || !hero || !foe || foe->hp <= 0) return;
    self = hero;
    target = foe;
    if (state == VaskelState::Blow) {
        if (webInstance) return;
        blowing = true;
        hero->PlayAnim("Blow");
        StartCoroutine(Throw());
    }
    hero->transform()->LookAt(foe->transform()->position(), Vector3::up());
}

Coroutine VaskelGoBrr::Throw() {
    origin = self ? self->transform()->position() : transform()->position();
    t = 0;
    co_await WaitForSeconds{kWindUp};
    if (GameObject* w = weapon.get()) w->SetActive(false);
    if (BotController* hero = self.get()) webInstance = Shoot(web.get(), blowPoint.get(), hero, target.get());
    blowing = false;
}

void VaskelGoBrr::Update() {
    BotController* hero = self.get();
    BotController* foe = target.get();
    BulletController* b = webInstance.get();
    if (!hero || !foe || !b || hero->isDie) {
        state = VaskelState::Blow;
        return;
    }
    // A weapon that has struck carries the hero's landing: whatever becomes of the target, it is
    // left to bring the hero back.
    if (foe->hp <= 0 && !b->wasHit) {
        Destroy(b->gameObject());
        target = nullptr;
        webInstance = nullptr;
        state = VaskelState::Blow;
        return;
    }
    if (state == VaskelState::Blow && Holds(b, foe)) {
        state = VaskelState::Pull;
        // The fighter then walks with a plain slot of its own.
        Destroy(this, kRemoveAfterLanding);
    }
}

void VaskelBullet::Hit(BulletController* bullet) {
    if (wasDone || !bullet) return;
    wasDone = true;
    if (BotController* hero = bullet->caster.get()) hero->PlayAnim("Cast");
    if (GameObject* s = toShow.get()) s->SetActive(true);
    if (GameObject* h = toHiden.get()) DOScale(h->transform(), 0.0f, 0.5f);
    StartCoroutine(Landing(Ref<BulletController>(bullet)));
}

Coroutine VaskelBullet::Landing(Ref<BulletController> bullet) {
    landingHero_ = bullet ? bullet->caster : Ref<BotController>();
    if (landingHero_) savedScale = landingHero_->transform()->localScale();
    landingPoint_ = transform()->position();
    co_await WaitForSeconds{kBeforeShrink};
    if (landingHero_) shrink_ = DOScale(landingHero_->transform(), 0.0f, kShrink);
    co_await WaitForSeconds{kShrink};
    if (const GameObject* fx = castFx.get(); fx && landingHero_)
        Instantiate(fx, landingHero_->transform()->position(), fx->transform()->rotation());
    co_await WaitForSeconds{kAway};
    BringBack();
    if (const GameObject* tpl = bulletHit.get()) {
        GameObject* fx = Instantiate(tpl, transform()->position(), tpl->transform()->rotation());
        Vector3 p = fx->transform()->position();
        p.y = tpl->transform()->position().y;
        fx->transform()->setPosition(p);
    }
    Destroy(gameObject());
}

void VaskelBullet::BringBack() {
    BotController* h = landingHero_.get();
    landingHero_ = nullptr;
    if (!h) return;
    shrink_.Kill();
    Transform* body = h->transform();
    body->setLocalScale(savedScale);
    h->PlayAnim("CastDone");
    if (auto* sword = h->GetComponentInChildren<LittleSword>(true)) {
        sword->gameObject()->SetActive(true);
        DOScale(sword->transform(), 1.0f, 0.5f);
    }
    if (auto* part = h->GetComponentInChildren<LittleShit>(true)) part->gameObject()->SetActive(true);
    body->setPosition({landingPoint_.x, body->position().y, landingPoint_.z});
}

// The weapon can go before its landing is done (its life limit runs on while it lies there): the
// hero still comes back, at once.
void VaskelBullet::OnDestroy() { BringBack(); }

// ---------------------------------------------------------------- Krennik

void KrennikGoBrr::Move(BotController* hero, BotController* foe) {
    // A fallen target is not shot at (a web a frame until the loop finds a living one).
    if (!hero || !foe || foe->hp <= 0) return;
    self = hero;
    target = foe;
    if (state == KrennikState::Blow) {
        if (webInstance) return;
        origin = hero->transform()->position();
        t = 0;
        hero->PlayAnim("Blow");
        if (Animator* a = hero->animator.get()) a->SetTrigger("Blow");
        webInstance = Shoot(web.get(), blowPoint.get(), hero, foe);
    }
    const Vector3 p = foe->transform()->position();
    hero->transform()->LookAt(p, Vector3::up());
    if (Vector3::Distance(hero->transform()->position(), p) < kNear) {
        hero->move = false;
        hero->PlayAnim("idle");
    }
}

void KrennikGoBrr::Update() {
    BotController* hero = self.get();
    BotController* foe = target.get();
    BulletController* b = webInstance.get();
    if (!hero || !foe || !b || hero->isDie) {
        state = KrennikState::Blow;
        return;
    }
    if (foe->hp <= 0) {
        Destroy(b->gameObject());
        target = nullptr;
        webInstance = nullptr;
        state = KrennikState::Blow;
        return;
    }
    if (state == KrennikState::Blow) {
        if (Holds(b, foe)) {
            state = KrennikState::Pull;
            hero->PlayAnim("Pull");
        }
        return;
    }
    if (state == KrennikState::Pull) Pull(hero, foe);
}

void KrennikGoBrr::Pull(BotController* hero, BotController* foe) {
    const Vector3 p = foe->transform()->position();
    t += Time::deltaTime() * speed;
    Vector3 at = origin + (p - origin) * Mathf::Clamp01(t);
    // Up to the peak in the first half, down onto the target in the second.
    at.y = t < 0.5f ? Mathf::Lerp(p.y, kLeapHeight, 2 * t) : Mathf::Lerp(kLeapHeight, p.y, 2 * (t - 0.5f));
    Transform* body = hero->transform();
    body->setPosition(at);
    if (Vector3::Distance(at, p) > kNear) return;
    body->setRotation(Quaternion::identity());
    body->setPosition({at.x, p.y, at.z});
    foe->TakeDame(webDmg, hero);
    hero->PlayAnim("idle");
    state = KrennikState::Blow;
    if (BulletController* b = webInstance.get()) Destroy(b->gameObject());
    webInstance = nullptr;
    hero->move = false;
}
