#pragma once
// The summary screen shown after a fight: win or loss, the level advance, a lost boss level's
// share, the money earned and the reward wheel whose angle multiplies it for a rewarded ad.
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class SumupCanvasController : public engine::Behaviour {
public:
    engine::Ref<engine::TextLabel> txtReward;
    engine::Ref<engine::TextLabel> txtClaimReward;
    engine::Ref<engine::Transform> wheel;
    engine::Ref<engine::AudioSource> spinSound;
    engine::Ref<engine::GameObject> btnNext;
    engine::Ref<engine::GameObject> winObject;
    engine::Ref<engine::GameObject> txtBonus;
    engine::Ref<engine::GameObject> loseObject;
    engine::Ref<engine::GameObject> rewardObject;
    engine::Ref<engine::GameObject> noRewardObject;
    engine::Ref<engine::Slider> sliderEnemyHp;
    engine::Ref<engine::TextLabel> txtEnemyHp;
    engine::Ref<engine::ParticleSystem> goldParticle;
    std::int64_t reward = 0;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, txtReward, txtClaimReward, wheel, spinSound, btnNext, winObject,
                            txtBonus, loseObject, rewardObject, noRewardObject, sliderEnemyHp, txtEnemyHp,
                            goldParticle, reward)

    static constexpr float kBtnNextDelay = 2.0f;
    static constexpr float kNextLevelDelay = 1.0f;
    static constexpr float kSpinTime = 1.0f;

    // The multiplier minus 1 (1 to 4) for a wheel angle in degrees: 5 around 180, 4 around 135 and
    // 315, 3 around 45 and 225, else 2. Angles outside 0..360 are brought into it first.
    static int RateOf(float angleDeg);
    // A lost boss level's pay: the share of the level reward matching the enemies' health removed,
    // in single precision, halves to even; never below 0 (healing can lift health over its start).
    static std::int64_t BossShare(std::int64_t enemyHp, std::int64_t hpLeft, std::int64_t levelReward);
    // reward x 100 / level reward, in single precision, halves to even.
    static std::int32_t RewardPercent(std::int64_t reward, std::int64_t levelReward);

    void Show();
    // The claim label, once the frame's tweens have turned the wheel: the label drawn is the
    // multiplier under the pointer drawn, and a tap on the next frame claims it.
    void LateUpdate() override;
    void OnBtnClaimClick();
    void OnBtnNextClick();

    engine::Coroutine ShowBtnNext();
    engine::Coroutine NextLevel();

private:
    void StartSpin();
    // What a granted claim does; `rate` and the angle were fixed at the tap.
    void ClaimGranted(float wheelRotation, int rate);
    void Leave();

    // Set once the screen is on its way to the next level, so a late grant or a second tap does
    // not load the level twice.
    bool leaving_ = false;
};
