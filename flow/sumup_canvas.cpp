/*
 * Shows the result of a fight, pays out the reward and leads on to the next level. Show advances
 * the tutorial, raises the level on a win or works out a boss share on a loss, and, when the
 * reward is not zero, starts the wheel and the delayed next button. LateUpdate keeps the claim
 * label at the multiplier for the wheel's current angle. A claim pays through ClaimGranted once
 * the ad manager calls back. Both ways out meet in Leave, where leaving_ lets one NextLevel run
 * for each Show.
 */
#include "flow/sumup_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/signal.h"
#include "engine/math/mathf.h"
#include "engine/store/prefs.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "flow/level_loop.h"
#include "flow/signals.h"
#include "framework/abbreviation.h"
#include "framework/audio.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"
#include "services/ad_mediation.h"

using engine::GameObject;
using engine::Ref;

namespace {

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetLabel(const Ref<engine::TextLabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// The rich-text label on the next button's first child.
engine::TextLabel* NextLabel(GameObject* btnNext) {
    if (!btnNext || btnNext->transform()->childCount() == 0) return nullptr;
    return btnNext->transform()->GetChild(0)->gameObject()->GetComponent<engine::TextLabel>();
}

bool Between(float a, float lo, float hi) { return a >= lo && a <= hi; }

}  // namespace

// The wheel has eight 45-degree sectors centred on multiples of 45: 180 gives 4, 135 and 315 give
// 3, 45 and 225 give 2, and 0, 90 and 270 give 1. A shared border goes to the test that comes
// first, so 157.5 and 202.5 give 4.
int SumupCanvasController::RateOf(float a) {
    if (!std::isfinite(a)) return 1;
    if (a < 0 || a >= 360) {
        // fmod keeps the sign of its input, hence the second step: -30 stays -30 and then becomes
        // 330, a rate of 3.
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
    }
    if (Between(a, 157.5f, 202.5f)) return 4;
    if (Between(a, 112.5f, 157.5f) || Between(a, 292.5f, 337.5f)) return 3;
    if (Between(a, 22.5f, 67.5f) || Between(a, 202.5f, 247.5f)) return 2;
    return 1;
}

// Pays the part of the level reward that matches the health removed: 1000 health with 250 left and
// a reward of 200 gives 750 / 1000 * 200 = 150. Health above the starting total would make it
// negative, so it stops at 0.
std::int64_t SumupCanvasController::BossShare(std::int64_t enemyHp, std::int64_t hpLeft, std::int64_t levelReward) {
    if (enemyHp <= 0) return 0;  // nothing stood to be damaged
    const float removed = static_cast<float>(enemyHp - hpLeft);
    const float share = removed / static_cast<float>(enemyHp) * static_cast<float>(levelReward);
    return std::max<std::int64_t>(0, engine::Mathf::RoundToInt64(share));
}

std::int32_t SumupCanvasController::RewardPercent(std::int64_t rewardValue, std::int64_t levelReward) {
    if (levelReward <= 0) return 0;
    const float p = static_cast<float>(rewardValue) * 100.0f / static_cast<float>(levelReward);
    return engine::Mathf::RoundToInt(p);
}

void SumupCanvasController::Show() {
    const int tutorial = engine::PlayerPrefs::GetInt("Tutorial", 0);
    if (tutorial == 2 || tutorial == 5) {
        engine::PlayerPrefs::SetInt("Tutorial", tutorial + 1);
        engine::Signals::Get<OnUpdateTutStep>().Dispatch();
    }

    SetShown(winObject, GameParam::gameState == WIN);
    SetShown(loseObject, GameParam::gameState == LOSE);

    BotsManager* registry = BotsManager::Instance();
    reward = registry->reward;

    if (GameParam::gameState == WIN) {
        SetShown(txtBonus, false);
        // The boss check has to read Level before CountUp raises it; afterwards it would test the
        // next level.
        if (GameParam::IsBossLevel(GameParam::Level)) SetShown(txtBonus, true);
        GameParam::CountUp(GameParam::Level, GameParam::kMaxLevel);
        engine::PlayerPrefs::SetInt("Level", GameParam::Level);
    } else {
        if (GameParam::IsBossLevel(GameParam::Level)) {
            std::int64_t hpLeft = 0;
            for (const auto& enemy : registry->listEnemy)
                if (const BotController* b = enemy.get()) hpLeft += b->hp;
            reward = BossShare(registry->enemyHP, hpLeft, GameParam::GetReward());
            GameParam::Money = engine::Mathf::SaturatingAdd(GameParam::Money, reward);
            engine::Signals::Get<OnUpdateMoneySignal>().Dispatch();
        }
        const std::int32_t p = RewardPercent(reward, GameParam::GetReward());
        if (engine::Slider* s = sliderEnemyHp.get()) s->setValue(static_cast<float>(p));
        SetLabel(txtEnemyHp, std::to_string(std::min(p, 99)) + "%");
    }

    SetLabel(txtReward, AbbrevationUtility::AbbreviateNumber(reward));

    leaving_ = false;
    gameObject()->SetActive(true);
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;

    if (reward == 0) {
        SetShown(rewardObject, false);
        SetShown(noRewardObject, true);
        return;
    }
    SetShown(rewardObject, true);
    SetShown(noRewardObject, false);
    if (engine::TextLabel* label = NextLabel(btnNext.get())) engine::DOFade(label, 0, 0);
    SetShown(btnNext, false);
    if (engine::AudioSource* sound = spinSound.get()) sound->Play();
    if (engine::Transform* w = wheel.get()) {
        engine::DOTween::Kill(w, false);
        const Ref<SumupCanvasController> self = this;
        engine::DOLocalRotate(w, engine::Vector3::zero(), 0).OnComplete([self] {
            if (SumupCanvasController* s = self.get()) s->StartSpin();
        });
    }
    StartCoroutine(ShowBtnNext());
}

void SumupCanvasController::StartSpin() {
    engine::Transform* w = wheel.get();
    if (!w) return;
    // FastBeyond360 makes the tween run the full turn; the shortest path from 0 to -360 would not
    // move at all. Both ends look alike, so the restart of each loop shows no jump.
    engine::DORotate(w, {0, 0, -360}, kSpinTime, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

engine::Coroutine SumupCanvasController::ShowBtnNext() {
    co_await engine::WaitForSeconds{kBtnNextDelay};
    SetShown(btnNext, true);
    if (engine::TextLabel* label = NextLabel(btnNext.get())) engine::DOFade(label, 1, 1);
}

void SumupCanvasController::LateUpdate() {
    const engine::Transform* w = wheel.get();
    if (!w) return;
    const int m = RateOf(w->eulerAngles().z) + 1;
    SetLabel(txtClaimReward, AbbrevationUtility::AbbreviateNumber(engine::Mathf::SaturatingMul(reward, m)));
}

void SumupCanvasController::OnBtnClaimClick() {
    if (engine::AudioSource* sound = spinSound.get()) sound->Pause();
    // The angle is taken now because the wheel keeps turning until the grant; a missing wheel
    // counts as 0 and pays rate 1.
    const float a = wheel ? wheel->eulerAngles().z : 0.0f;
    const int rate = RateOf(a);
    const Ref<SumupCanvasController> self = this;
    AdMediationManager::Instance()->ShowRewardAds([self, a, rate] {
        if (SumupCanvasController* s = self.get()) s->ClaimGranted(a, rate);
    });
}

void SumupCanvasController::ClaimGranted(float wheelRotation, int rate) {
    if (engine::Transform* w = wheel.get()) {
        // The spin has to stop first, or its next update would turn the wheel away from the
        // claimed angle.
        engine::DOTween::Kill(w, false);
        w->setRotation(engine::Quaternion::Euler(0, 0, wheelRotation));
    }
    SetLabel(txtReward, AbbrevationUtility::AbbreviateNumber(engine::Mathf::SaturatingMul(reward, rate + 1)));
    // Adds reward * rate, while the label shows rate + 1 times the reward, counting the base
    // amount too: a reward of 100 at rate 3 adds 300 and reads 400.
    GameParam::Money = engine::Mathf::SaturatingAdd(GameParam::Money, engine::Mathf::SaturatingMul(reward, rate));
    engine::Signals::Get<OnUpdateMoneySignal>().Dispatch();
    Leave();
}

void SumupCanvasController::OnBtnNextClick() {
    if (engine::AudioSource* sound = spinSound.get()) sound->Pause();
    Leave();
}

void SumupCanvasController::Leave() {
    if (leaving_ || !gameObject()->activeInHierarchy()) return;
    leaving_ = true;
    StartCoroutine(NextLevel());
}

engine::Coroutine SumupCanvasController::NextLevel() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = false;
    if (reward > 0) {
        if (engine::ParticleSystem* p = goldParticle.get()) p->Play();
        Tavo::Audio::Play(Tavo::AudioList::GetReward, 1);
    }
    co_await engine::WaitForSeconds{kNextLevelDelay};
    // No co_await follows, so the rest runs in this same step although the object is now inactive.
    gameObject()->SetActive(false);
    engine::Transform* parent = transform()->parent();
    engine::Transform* host = parent ? parent->parent() : nullptr;
    if (UIController* loop = host ? host->gameObject()->GetComponent<UIController>() : nullptr) loop->LoadLevel();
}
