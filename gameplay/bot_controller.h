#pragma once
// One fighter: a hero, an enemy or a boss. Its template carries its statistics, effects, sounds
// and overhead panel; once the fight starts it finds the nearest opponent, walks to it when it
// fights in melee, and attacks once per cool-down.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "gameplay/bot_slots.h"
#include "gameplay/bot_types.h"
#include "gameplay/hit_effects.h"

class CharInfo;

class BotController : public engine::Behaviour {
public:
    bool allowAttackCD = false;
    bool shallReInstance = false;
    bool blockable = false;
    bool shallIncreaseAttackParamRate = false;
    bool shallDealDmgByEvent = false;
    bool isBoss = false;
    engine::Ref<engine::GameObject> gold;
    int bonusRate = 0;
    int blockChance = 0;
    int blockDmgReduction = 0;
    int id = 0;
    BotType type = PLAYER;
    int MaxHp = 0;
    int atk = 0;
    float moveSpeed = 3;
    float attackCD = 1;
    SpellType spellType = SpellType::Projectile;
    engine::Ref<engine::GameObject> cursedImpact;
    engine::Ref<engine::GameObject> cursedChanneling;
    float delayCursedImpact = 0.5f;
    float cursedRadius = 0;
    std::vector<engine::Ref<BotController>> cursedTargets;
    engine::Ref<engine::GameObject> bulletObj;
    int hp = 0;
    bool startFight = false;
    bool move = false;
    bool isVictory = false;
    engine::Ref<CharInfo> charInfo;
    engine::Ref<engine::SpriteRenderer> hpSlider;
    engine::Ref<engine::GameObject> FirePoint;
    engine::Ref<engine::GameObject> TargetPoint;
    engine::Ref<engine::Transform> blockTxt;
    engine::Ref<engine::ParticleSystem> blockShield;
    engine::Ref<engine::Animator> animator;
    engine::Ref<BotController> target;
    engine::Ref<MoveParam> moveParam;
    engine::Ref<DeathParam> deathParam;
    engine::Ref<HitParam> hitParam;
    engine::Ref<Passive> passive;
    engine::Ref<MonsterDieReward> reward;
    float impactDt = 0.2f;
    float channellingTime = 2.1f;
    engine::Ref<engine::GameObject> impact;
    engine::Ref<engine::AudioSource> spellCast;
    engine::Ref<engine::AudioSource> spellInit;
    engine::Ref<engine::GameObject> deathObj;
    engine::Ref<engine::GameObject> winObj;
    engine::Vector3 scale = engine::Vector3::one();
    int atkBonus = 0;
    float speedBonus = 0;
    bool chanelling = false;
    bool isDie = false;
    int showGoldEffect = 1;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, allowAttackCD, shallReInstance, blockable, shallIncreaseAttackParamRate,
                            shallDealDmgByEvent, isBoss, gold, bonusRate, blockChance, blockDmgReduction, id, type,
                            MaxHp, atk, moveSpeed, attackCD, spellType, cursedImpact, cursedChanneling,
                            delayCursedImpact, cursedRadius, cursedTargets, bulletObj, hp, startFight, move,
                            isVictory, charInfo, hpSlider, FirePoint, TargetPoint, blockTxt, blockShield, animator,
                            target, moveParam, deathParam, hitParam, passive, reward, impactDt, channellingTime,
                            impact, spellCast, spellInit, deathObj, winObj, scale, atkBonus, speedBonus, chanelling,
                            isDie, showGoldEffect)

    bool isCursed() const { return spellType == SpellType::Cursed; }
    // Melee: hero ids 12 to 22, and bosses; the rest fight at range.
    bool isMelee() const { return id > 11 || isBoss; }

    // Adds `s` to the fighters gathered by the last curse.
    virtual void BotHit(BotController* s);

    // Prepares the fighter for a level (the registry calls it on every registration).
    void InitCharInfo();
    void OnStartFightSignal();
    void OnFinishFightSignal();
    // The attack loop: one step per attackCD.
    engine::Coroutine ReloadTarget();
    void Attack();
    void DealDameMelee();
    void DealDameMeleeAdv();
    void Victory();
    void PlayAnim(std::string_view anim);
    void PlayAnim(AnimState state);

    // Damage, block, death and the boss's coin bursts.
    void TakeDame(int dame, BotController* attacker);
    void CreateHit(BotController* attacker);

    // The ranged attack: StartChannel begins one (sets `chanelling`, schedules ChannelingSpell
    // impactDt later and ReleaseSpell's end of the channel); the melee path never calls them.
    void StartChannel();
    // The launch: a projectile from bulletObj, or a curse on the target and the enemies near it.
    void ChannelingSpell();
    engine::Coroutine ReleaseSpell();
    // The curse's damage, delayCursedImpact after the cast.
    engine::Coroutine DelayImpact();

    // The target's ground point: its x and z at height 0.
    static engine::Vector3 GroundPoint(const BotController* t);
    void FaceGround(const BotController* t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Coroutine DelayedStart();
    void CastCurse();
    void CurseBlow(BotController* member);
    void ShowBlockText();
    // A kept fighter whose panel was removed by the end of a fight gets a new one from the copy
    // taken when it was created.
    void RestorePanel();
    void ApplyBarColour();

    engine::Json panelCopy_;
    engine::Ref<engine::Transform> panelParent_;
};
