/*
 * Walks a fighter to its target until it is within reach, then hands over to the fighter's attack
 * loop, and passes the attack animation's hit event on to the fighter's melee blow.
 */
#include "gameplay/bot_slots.h"

#include "engine/core/time.h"
#include "gameplay/bot_controller.h"

using namespace engine;

void MoveParam::Move(BotController* self, BotController* target) {
    if (!self || !target) return;
    Transform* t = self->transform();
    const Vector3 ground = BotController::GroundPoint(target);
    // MoveTowards stops at the ground point instead of overshooting. At moveSpeed 3, a frame of
    // 0.02 s covers 0.06.
    const Vector3 next = Vector3::MoveTowards(t->position(), ground, self->moveSpeed * Time::deltaTime());
    t->setPosition(next);
    t->LookAt(target->transform()->position(), Vector3::up());
    if (Vector3::Distance(next, ground) < 2.0f) {
        self->move = false;
        self->PlayAnim("idle");
        // Exactly one attack loop: its first step attacks the target now within reach.
        self->StopAllCoroutines();
        self->StartCoroutine(self->ReloadTarget());
    }
}

void BotAnimatorEvent::Start() {
    if (!botController) botController = GetComponentInParent<BotController>();
}

void BotAnimatorEvent::HitTarget() {
    if (BotController* b = botController.get()) b->DealDameMeleeAdv();
}

bool BotAnimatorEvent::OnAnimationEvent(std::string_view function) {
    if (function != "HitTarget") return false;
    HitTarget();
    return true;
}
