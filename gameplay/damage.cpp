// Damage, block, death, the kill reward and the boss's coin bursts.
#include <cmath>

#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/tween/shortcuts.h"
#include "flow/char_info.h"
#include "flow/signals.h"
#include "framework/abbreviation.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"

using namespace engine;

// Does nothing until startFight is set. DeathShit clears that flag, so later hits on a fighter it
// has handled stop here. The death branch runs before the bars are drawn, so on a killing hit they
// show the hp that DeathShit left.
void BotController::TakeDame(int dame, BotController* attacker) {
    if (!startFight) return;
    if (blockable) {
        const float roll = Random::Range(0.0f, 100.0f);
        // With blockChance 30, rolls below 30 block. At 0 nothing blocks, since the roll is never
        // negative.
        if (roll < static_cast<float>(blockChance)) {
            if (blockShield) blockShield->Play();
            // A reduction of 20 turns a hit of 50 into 80 / 100 * 50 = 40. Dividing as float keeps
            // the fraction that integer division would drop.
            const float kept = static_cast<float>(100 - blockDmgReduction) / 100.0f * static_cast<float>(dame);
            dame = Mathf::RoundToInt(kept);
            // Without its text a blocked hit is dropped whole.
            if (!blockTxt) return;
            ShowBlockText();
        }
    }
    hp -= dame;
    if (attacker) CreateHit(attacker);
    if (!isDie && hp <= 0) {
        // Set before OnDeath, which ignores a fighter not yet marked, and it keeps the death
        // branch from running twice.
        isDie = true;
        if (const GameObject* d = deathObj.get()) {
            GameObject* copy = Instantiate(d, d->transform()->position(), d->transform()->rotation());
            Destroy(copy, 5);
        }
        if (DeathParam* slot = deathParam.get()) slot->OnDeath(this);
    }
    if (isBoss) {
        const int n = showGoldEffect;
        // Each burst lowers the next threshold by a fifth of MaxHp. With MaxHp 1000, n = 0 fires
        // at hp 1000 or less, n = 1 at 800, n = 2 at 600. A hit fires one burst at most, even if
        // it crosses several thresholds.
        const float factor = 1.0f + static_cast<float>(n) * -0.2f;
        if (factor * static_cast<float>(MaxHp) >= static_cast<float>(hp)) {
            showGoldEffect = n + 1;
            if (const GameObject* g = gold.get()) {
                GameObject* burst = Instantiate(g, transform()->position() + Vector3(0, 3, 0), Quaternion::Euler(-90, 0, 0));
                Destroy(burst, 5);
            }
        }
    }
    const float fraction = static_cast<float>(hp) / static_cast<float>(MaxHp);
    CharInfo* info = charInfo.get();
    if (info) info->SetHP(fraction);
    // The bar receives the damage left after a block, not the amount passed in.
    if (info && info->playerHPBar) info->playerHPBar->TakeDamage(static_cast<float>(dame));
    if (SpriteRenderer* s = hpSlider.get()) DOScaleX(s->transform(), fraction, 0);
}

void BotController::ShowBlockText() {
    const Transform* tpl = blockTxt.get();
    Transform* text = Instantiate(tpl, transform()->position(), Quaternion::identity());
    if (!text) return;
    // The final size comes from the template because the copy is set to zero scale before it
    // grows.
    const Vector3 full = tpl->localScale();
    DOLocalMoveY(text, 2.0f * transform()->localScale().x, 0.4f);
    text->setLocalScale(Vector3::zero());
    DOScale(text, full, 0.4f);
    text->setEulerAngles({0, -180, 0});
    Destroy(text->gameObject(), 5);
}

void BotController::CreateHit(BotController* attacker) {
    if (!attacker || !attacker->impact) return;
    const Quaternion rot = attacker->transform()->rotation();
    HitProtocol::Strike(attacker, this, attacker->impact.get(), transform()->position() + Vector3(0, 1, 0), &rot);
}

void DeathParam::OnDeath(BotController* self) {
    if (self && self->isDie) DeathShit(self);
}

// Shared end of a fighter: it is taken out of play first, then removed from the registry, and an
// enemy also pays out.
void DeathParam::DeathShit(BotController* self) {
    self->hp = -1;
    self->isDie = true;
    self->startFight = false;
    self->PlayAnim("die");
    if (CharInfo* info = self->charInfo.get()) info->gameObject()->SetActive(false);
    self->StopAllCoroutines();
    BotsManager* registry = BotsManager::Instance();
    if (self->type == PLAYER) {
        registry->RemovePlayer(self);
        return;
    }
    // The removal may decide the fight; the last kill is paid after that.
    registry->RemoveEnemy(self);
    // The level's reward is split by each enemy's part of enemyHP: 300 of 1000 with a reward of 5
    // gives 1.5, which is rounded up to 2. Rounding up lets even a tiny positive share pay 1.
    const float share = static_cast<float>(self->MaxHp) / static_cast<float>(registry->enemyHP) *
                        static_cast<float>(GameParam::GetReward());
    const std::int64_t pay = Mathf::CeilToInt64(share);
    GameParam::Money = Mathf::SaturatingAdd(GameParam::Money, pay);
    registry->reward = Mathf::SaturatingAdd(registry->reward, pay);
    // Sent once both totals are updated, so listeners read the new Money.
    Signals::Get<OnUpdateMoneySignal>().Dispatch();
    if (MonsterDieReward* text = self->reward.get())
        text->ShowReward(AbbrevationUtility::AbbreviateNumber(pay), transform()->position(), transform()->localScale().y);
}

void ExplodeRIP::DeathShit(BotController* self) {
    DeathParam::DeathShit(self);
    // Started after the base call, so the removal and any reward are settled before the delayed
    // blast.
    StartCoroutine(Explode());
}

Coroutine ExplodeRIP::Explode() {
    co_await WaitForSeconds{1.5f};
    if (const GameObject* tpl = impact.get()) {
        GameObject* boom = Instantiate(tpl, transform()->position(), transform()->rotation());
        // hitInit, when set, overrides the spawn position, while the rotation stays that of this
        // object.
        if (hitInit) boom->transform()->setPosition(hitInit->transform()->position());
        Destroy(boom, HitProtocol::ImpactDuration(boom));
    }
    if (hitInit) DOScale(hitInit.get(), 0.0f, 1.0f);
}

void Passive::ActivePassive() { Log::Info("Passive"); }

void MonsterDieReward::Awake() {
    if (Camera* c = Camera::main()) cam = c->transform();
    Vector3 p = transform()->position();
    p.y = -2;
    transform()->setPosition(p);
    // Stays hidden until ShowReward activates it.
    gameObject()->SetActive(false);
}

void MonsterDieReward::FixedUpdate() {
    if (txtHolder && cam) txtHolder->LookAt(cam.get());
}

void MonsterDieReward::ShowReward(const std::string& text, Vector3 pos, float leSize) {
    gameObject()->SetActive(true);
    transform()->setPosition(pos);
    if (txtMoney) txtMoney->text = "+" + text;
    // The tweens outlive this call, so each callback tests this handle before it touches the
    // object or the raw transform pointer. The text rises for 0.75 s, waits 0.5 s, shrinks for 0.5
    // s and is then destroyed.
    Ref<GameObject> self(gameObject());
    Transform* t = transform();
    DOLocalMoveY(t, pos.y + 0.77f * leSize, 0.75f).OnComplete([self, t] {
        if (!self) return;
        DOScale(t, 0.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::InOutElastic).OnComplete([self] {
            if (self) Destroy(self.get());
        });
    });
}
