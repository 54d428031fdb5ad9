// The fighter's life: creation, placement, fight start, the attack loop, walking and the end.
#include "gameplay/bot_controller.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "flow/char_info.h"
#include "flow/signals.h"
#include "gameplay/bots_manager.h"

using namespace engine;

namespace {
// MoveParam::Move ends a walk at the same distance of 2. Were this reach shorter, say 1.5, a
// fighter stopped at 1.9 would find its target too far and start walking again instead of
// attacking.
constexpr float kMeleeReach = 2.0f;
const Color kEnemyBar(125.0f / 255.0f, 0.0f, 0.0f, 1.0f);
const Color kPlayerBar(0.25f, 0.64f, 1.0f, 1.0f);

SpriteRenderer* BarSprite(const CharInfo* info) {
    if (!info || !info->hpBar) return nullptr;
    return info->hpBar->GetComponent<SpriteRenderer>();
}
}  // namespace

Vector3 BotController::GroundPoint(const BotController* t) {
    const Vector3 p = t->transform()->position();
    return {p.x, 0.0f, p.z};
}

void BotController::FaceGround(const BotController* t) {
    if (t) transform()->LookAt(GroundPoint(t), Vector3::up());
}

// Keeps no check for duplicates; CastCurse tests the list before it calls this.
void BotController::BotHit(BotController* s) {
    if (s) cursedTargets.emplace_back(s);
}

void BotController::Awake() {
    // Taken before a fight can change the size, so that InitCharInfo can put it back on each
    // registration.
    scale = transform()->localScale();
    // The leading :: names the signal type; without it the name would find this class's method.
    Signals::Get<::OnStartFightSignal>().AddListener(this, &BotController::OnStartFightSignal);
    Signals::Get<::OnFinishFightSignal>().AddListener(this, &BotController::OnFinishFightSignal);
    if (CharInfo* info = charInfo.get()) {
        // Kept for a hero that stays on the board: the end of a fight removes its panel.
        panelParent_ = info->transform()->parent();
        panelCopy_ = World::Serialize(info->gameObject());
    }
    if (!hpSlider) hpSlider = BarSprite(charInfo.get());
}

void BotController::OnDestroy() {
    // Mirrors the two AddListener calls in Awake, so no signal is sent to a destroyed fighter.
    Signals::Get<::OnStartFightSignal>().RemoveListener(this, &BotController::OnStartFightSignal);
    Signals::Get<::OnFinishFightSignal>().RemoveListener(this, &BotController::OnFinishFightSignal);
}

void BotController::RestorePanel() {
    // A panel already marked for destruction counts as gone. With no copy from Awake there is
    // nothing to build from, and the fighter goes on without a panel.
    if ((charInfo && !charInfo->gameObject()->destroyRequested()) || panelCopy_.is_null()) return;
    Transform* parent = panelParent_ ? panelParent_.get() : transform();
    World::BuildOptions options;
    options.scene = gameObject()->sceneHandle();
    options.parent = parent;
    GameObject* panel = World::Build(panelCopy_, options);
    charInfo = panel ? panel->GetComponent<CharInfo>() : nullptr;
    // The old bar went with the old panel, so it is looked up again in the new one.
    if (!hpSlider || hpSlider->gameObject()->destroyRequested()) hpSlider = BarSprite(charInfo.get());
    ApplyBarColour();
    if (charInfo && charInfo->playerHPBar) {
        charInfo->playerHPBar->SetMaxHP(MaxHp);
        if (type == ENEMY && charInfo->playerHPBar->hpBar) charInfo->playerHPBar->hpBar->colors = charInfo->enemyMain;
    }
}

void BotController::ApplyBarColour() {
    if (SpriteRenderer* s = hpSlider.get()) s->color = type == ENEMY ? kEnemyBar : kPlayerBar;
}

void BotController::InitCharInfo() {
    // Comes first because the lines below show the panel and reset its bar.
    RestorePanel();
    if (!hpSlider) hpSlider = BarSprite(charInfo.get());
    isDie = false;
    if (CharInfo* info = charInfo.get()) {
        info->gameObject()->SetActive(true);
        info->ShowStar(true);
    }
    hp = MaxHp;
    if (SpriteRenderer* s = hpSlider.get()) s->transform()->setLocalScale(Vector3::one());
    transform()->setLocalScale(scale);
    showGoldEffect = 1;
}

void BotController::Start() {
    animator = GetComponentInChildren<Animator>();
    chanelling = false;
    isDie = false;
    isVictory = false;
    ApplyBarColour();
    moveParam = GetComponent<MoveParam>();
    deathParam = GetComponent<DeathParam>();
    if (charInfo && charInfo->playerHPBar) charInfo->playerHPBar->SetMaxHP(hp);
    // Walking and dying need a slot, so plain ones are added when the template has none. HitParam
    // and Passive are optional and may stay null; CurseBlow tests hitParam before using it.
    if (!moveParam) moveParam = gameObject()->AddComponent<MoveParam>();
    if (!deathParam) deathParam = gameObject()->AddComponent<DeathParam>();
    hitParam = GetComponent<HitParam>();
    passive = GetComponent<Passive>();
    StartCoroutine(DelayedStart());
}

Coroutine BotController::DelayedStart() {
    co_await WaitForSeconds{0.1f};
    // The side and the panel are read after the wait, so what is set on them in the first 0.1 s
    // still counts.
    if (type != ENEMY) co_return;
    CharInfo* info = charInfo.get();
    if (info && info->playerHPBar && info->playerHPBar->hpBar) info->playerHPBar->hpBar->colors = info->enemyMain;
}

void BotController::OnStartFightSignal() {
    startFight = true;
    isVictory = false;
    // The end of a fight stops ReleaseSpell as well, which can leave this flag true; without the
    // reset a ranged fighter would never attack in the next fight.
    chanelling = false;
    isDie = false;
    if (CharInfo* info = charInfo.get()) info->ShowHp();
    target = BotsManager::Instance()->FindNearOp(this);
    if (BotController* t = target.get()) {
        // A melee fighter starts by walking, with Update moving it; a ranged one only turns, and
        // its first attack comes from the loop started below.
        if (isMelee()) {
            move = true;
            PlayAnim("run");
        } else {
            FaceGround(t);
        }
    }
    StartCoroutine(ReloadTarget());
}

Coroutine BotController::ReloadTarget() {
    // While a melee fighter walks, a step only picks the nearest opponent again and turns to it.
    // Once it stands, it keeps its target until that one falls, whereas a ranged fighter chooses
    // again at every step. Finding no opponent ends the loop.
    while (startFight) {
        BotsManager* registry = BotsManager::Instance();
        if (isMelee()) {
            if (move) {
                target = registry->FindNearOp(this);
                if (!target) co_return;
                FaceGround(target.get());
            } else {
                if (target && (target->hp <= 0 || target->isDie)) target = registry->FindNearOp(this);
                if (!target) co_return;
                FaceGround(target.get());
                // Measured to the ground point, so the target's height does not count: from the
                // origin, a target at x 1.5 and height 3 is 1.5 away and within reach.
                const float d = Vector3::Distance(transform()->position(), GroundPoint(target.get()));
                if (d < kMeleeReach) {
                    Attack();
                } else {
                    move = true;
                    PlayAnim("run");
                }
            }
        } else if (target) {
            target = registry->FindNearOp(this);
            if (!target) co_return;
            FaceGround(target.get());
            Attack();
        }
        co_await WaitForSeconds{attackCD};
    }
}

void BotController::Update() {
    if (!startFight || !move) return;
    if (CharInfo* info = charInfo.get(); info && info->playerHPBar) {
        BarQuantity& q = info->playerHPBar->Health();
        // Only ever lowers the bar: an amount of 100 against hp 70 passes 30 to TakeDamage, and an
        // amount below hp is left alone.
        if (q.amount() > static_cast<float>(hp)) info->playerHPBar->TakeDamage(q.amount() - static_cast<float>(hp));
    }
    if (BotController* t = target.get()) {
        if (!moveParam) moveParam = gameObject()->AddComponent<MoveParam>();
        moveParam->Move(this, t);
    }
}

void BotController::Attack() {
    if (isVictory) return;
    if (isMelee()) {
        if (spellCast) spellCast->Play();
        PlayAnim("attack");
        // The blow lands impactDt after the swing and hits whatever target is set at that moment.
        // Being a delayed call, it is not cancelled by StopAllCoroutines.
        Invoke("DealDameMelee", impactDt, [this] { DealDameMelee(); });
        return;
    }
    // A running channel swallows the attack. With the defaults, attackCD 1 and channellingTime
    // 2.1, a cast at 0 s makes the steps near 1 s and 2 s pass idle, and the next cast comes near
    // 3 s.
    if (chanelling) return;
    if (spellCast) spellCast->Play();
    PlayAnim("attack");
    StartChannel();
}

void BotController::DealDameMelee() {
    // With shallDealDmgByEvent set, the timed blow does nothing and the damage comes from the
    // animation's HitTarget event, through DealDameMeleeAdv.
    if (BotController* t = target.get(); t && !shallDealDmgByEvent) t->TakeDame(atk, this);
}

void BotController::DealDameMeleeAdv() {
    if (!target) return;
    // The target may have fallen during the swing; the blow then goes to the nearest opponent
    // left, if that one is within reach.
    if (target->hp <= 0 || target->isDie) {
        target = BotsManager::Instance()->FindNearOp(this);
        if (!target) return;
    }
    BotController* t = target.get();
    FaceGround(t);
    if (Vector3::Distance(transform()->position(), GroundPoint(t)) < kMeleeReach) {
        t->TakeDame(atk, this);
    } else {
        // Out of reach, the blow is dropped and the walk resumes; MoveParam::Move restarts the
        // attack loop on arrival.
        move = true;
        PlayAnim("run");
    }
}

void BotController::Victory() {
    if (hp <= 0) return;
    if (type == ENEMY) {
        if (const GameObject* w = winObj.get()) {
            GameObject* copy = Instantiate(w, w->transform()->position(), w->transform()->rotation());
            Destroy(copy, 5);
        }
    } else {
        // Blocks Attack and any launch still pending in ChannelingSpell until the next fight start
        // clears it. The enemy branch leaves it unset and only shows winObj for 5 seconds.
        isVictory = true;
        PlayAnim("Victory");
    }
}

void BotController::OnFinishFightSignal() {
    startFight = false;
    move = false;
    // A fighter that stays for another level gets its panel back through InitCharInfo.
    if (CharInfo* info = charInfo.get()) Destroy(info->gameObject());
    StopAllCoroutines();
}

void BotController::PlayAnim(std::string_view anim) {
    if (Animator* a = animator.get()) a->Play(anim);
}

// Sets the animator's parameter and leaves the transition to its graph, while the overload above
// plays a state by name.
void BotController::PlayAnim(AnimState state) {
    if (Animator* a = animator.get()) a->SetInteger("state", static_cast<int>(state));
}
