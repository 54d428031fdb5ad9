// The summary screen on the shipped gameplay scene: the win's level advance, a lost boss level's
// share and its percentage, the wheel's multiplier, the claim through a rewarded ad and the way on
// to the next level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/signal.h"
#include "engine/sdk/ads.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "flow/signals.h"
#include "flow/sumup_canvas.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "services/ad_mediation.h"
#include "support/board_fixture.h"

namespace {

using namespace engine;
using testing_support::BoardTest;

constexpr const char* kBoard = "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0";

struct Counter {
    explicit Counter(Signal& s) : signal(s) { signal.AddListener(this, [this] { ++count; }); }
    ~Counter() { signal.RemoveListeners(this); }
    Signal& signal;
    int count = 0;
};

class SumupTest : public BoardTest {
protected:
    void Load(int level) {
        LoadScene(kBoard, level);
        sumup = ui->sumupCanvas.get();
        ASSERT_NE(sumup, nullptr);
    }
    // Ends the fight with this result and kill reward and shows the summary at once.
    void ShowWith(GameState state, std::int64_t killReward) {
        GameParam::gameState = state;
        BotsManager::Instance()->reward = killReward;
        sumup->Show();
    }
    // A lost boss level whose enemies started with `enemyHp` and keep `hpLeft` between them.
    void LoseBossWith(int enemyHp, int hpLeft) {
        BotsManager* registry = BotsManager::Instance();
        ASSERT_FALSE(registry->listEnemy.empty());
        registry->enemyHP = enemyHp;
        for (auto& e : registry->listEnemy) e->hp = 0;
        registry->listEnemy.front()->hp = hpLeft;
        ShowWith(LOSE, 0);
    }
    bool AcceptsTaps() const { return sumup->GetComponent<CanvasGroup>()->blocksRaycasts; }
    static bool Shown(const Ref<GameObject>& go) { return go->activeSelf(); }
    // Stops the wheel at an angle, as if it were there when tapped.
    void StopWheelAt(float angle) {
        DOTween::Kill(sumup->wheel.get(), false);
        sumup->wheel->setRotation(Quaternion::Euler(0, 0, angle));
    }

    SumupCanvasController* sumup = nullptr;
};

TEST_F(SumupTest, AWinAdvancesAndStoresTheLevelAndMarksABossWin) {
    struct Case {
        int level;
        bool bonus;
    };
    for (const Case c : {Case{4, true}, Case{3, false}, Case{9, true}}) {
        Restart();
        Load(c.level);
        const std::int64_t money = GameParam::Money;
        ShowWith(WIN, 3);
        EXPECT_TRUE(Shown(sumup->winObject)) << c.level;
        EXPECT_FALSE(Shown(sumup->loseObject)) << c.level;
        EXPECT_EQ(Shown(sumup->txtBonus), c.bonus) << c.level;
        EXPECT_EQ(GameParam::Level, c.level + 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), c.level + 1);
        EXPECT_EQ(sumup->txtReward->GetText(), "3");
        EXPECT_EQ(GameParam::Money, money) << "kills were paid during the fight";
        EXPECT_TRUE(Shown(sumup->rewardObject));
        EXPECT_FALSE(Shown(sumup->noRewardObject));
        EXPECT_TRUE(sumup->gameObject()->activeSelf());
        EXPECT_TRUE(AcceptsTaps());
    }
}

TEST_F(SumupTest, ALostBossLevelPaysTheShareOfHealthRemovedRoundedHalfToEven) {
    struct Case {
        int level, enemyHp, hpLeft;
        std::int64_t share;
        float slider;
        const char* label;
    };
    const Case cases[] = {
        {4, 100, 30, 4, 67, "67%"},  // round(0.7 x 6) = 4; round(4 x 100 / 6) = 67
        {4, 4, 1, 4, 67, "67%"},     // 0.75 x 6 = 4.5 goes to the even 4
        {9, 8, 7, 1, 12, "12%"},     // 1 x 100 / 8 = 12.5 goes to the even 12
        {4, 100, 100, 0, 0, "0%"},   // the boss took no damage
        {4, 100, 130, 0, 0, "0%"},   // healed above its start: no negative pay
    };
    for (const Case& c : cases) {
        Restart();
        Load(c.level);
        ASSERT_EQ(GameParam::GetReward(), c.level == 4 ? 6 : 8);
        const std::int64_t money = GameParam::Money;
        Counter moneySignal(Signals::Get<OnUpdateMoneySignal>());
        LoseBossWith(c.enemyHp, c.hpLeft);
        EXPECT_EQ(sumup->reward, c.share) << c.enemyHp << "/" << c.hpLeft;
        EXPECT_EQ(GameParam::Money, money + c.share);
        EXPECT_EQ(moneySignal.count, 1);
        EXPECT_EQ(sumup->sliderEnemyHp->value(), c.slider);
        EXPECT_EQ(sumup->txtEnemyHp->GetText(), c.label);
        EXPECT_EQ(GameParam::Level, c.level) << "a loss keeps the level";
        EXPECT_TRUE(Shown(sumup->loseObject));
        EXPECT_FALSE(Shown(sumup->winObject));
        EXPECT_EQ(Shown(sumup->rewardObject), c.share > 0);
        EXPECT_EQ(Shown(sumup->noRewardObject), c.share == 0);
        EXPECT_TRUE(AcceptsTaps());
    }
}

TEST_F(SumupTest, AnOrdinaryLossShowsThePercentageCappedAt99OnTheLabel) {
    Load(0);
    ASSERT_EQ(GameParam::GetReward(), 2);
    const std::int64_t money = GameParam::Money;
    ShowWith(LOSE, 10);  // kills earned five times the level reward
    EXPECT_EQ(sumup->reward, 10);
    EXPECT_EQ(GameParam::Money, money) << "only a boss level's share is paid here";
    EXPECT_EQ(sumup->txtEnemyHp->GetText(), "99%");
    EXPECT_EQ(sumup->sliderEnemyHp->normalizedValue(), 1.0f);

    ShowWith(LOSE, 1);
    EXPECT_EQ(sumup->txtEnemyHp->GetText(), "50%");
    EXPECT_EQ(sumup->sliderEnemyHp->value(), 50.0f);
}

TEST(SumupWheel, TheAngleTableDecidesInOrderWithEveryBoundIncluded) {
    struct Case {
        float angle;
        int multiplier;
    };
    const Case cases[] = {{157.5f, 5}, {180, 5},   {202.5f, 5}, {112.5f, 4}, {135, 4},   {157.4f, 4},
                          {292.5f, 4}, {337.5f, 4}, {22.5f, 3},  {45, 3},     {67.5f, 3}, {202.6f, 3},
                          {247.5f, 3}, {0, 2},      {90, 2},     {270, 2},    {22.4f, 2}, {337.6f, 2},
                          {359.9f, 2}, {-180, 5},   {540, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(SumupCanvasController::RateOf(c.angle) + 1, c.multiplier) << c.angle;
}

TEST_F(SumupTest, TheClaimLabelFollowsTheWheelAndTheWheelSpinsBackwards) {
    Load(0);
    ShowWith(WIN, 10);
    Step(10);  // the spin is running
    const float a0 = sumup->wheel->eulerAngles().z;
    Step(6);
    const float a1 = sumup->wheel->eulerAngles().z;
    // Turning towards negative angles: the reported angle falls (through 360 at the wrap).
    EXPECT_TRUE(a1 < a0 || a1 > a0 + 300) << a0 << " -> " << a1;

    for (const auto& [angle, text] : {std::pair{180.0f, "50"}, std::pair{45.0f, "30"}, std::pair{135.0f, "40"},
                                     std::pair{90.0f, "20"}}) {
        StopWheelAt(angle);
        Step();
        EXPECT_EQ(sumup->txtClaimReward->GetText(), text) << angle;
    }
}

TEST_F(SumupTest, TheNextButtonShowsAfterTwoSecondsAndLeadsOnOneSecondAfterItsTap) {
    Load(0);
    ShowWith(WIN, 5);
    EXPECT_FALSE(Shown(sumup->btnNext));
    EXPECT_TRUE(sumup->spinSound->isPlaying());
    Advance(1.9);
    EXPECT_FALSE(Shown(sumup->btnNext));
    Advance(0.2);
    EXPECT_TRUE(Shown(sumup->btnNext));

    GameParam::gameState = WIN;  // still the summary's state until the next level loads
    Counter mapSignal(Signals::Get<OnUpdateMapSignal>());
    sumup->OnBtnNextClick();
    EXPECT_FALSE(sumup->spinSound->isPlaying());
    EXPECT_FALSE(AcceptsTaps());
    EXPECT_TRUE(sumup->goldParticle->isPlaying());
    sumup->OnBtnNextClick();  // a second tap does not lead on twice
    Advance(0.9);
    EXPECT_TRUE(sumup->gameObject()->activeSelf());
    EXPECT_EQ(GameParam::gameState, WIN);
    Advance(0.2);
    EXPECT_FALSE(sumup->gameObject()->activeSelf());
    EXPECT_EQ(GameParam::gameState, PREPARING);
    EXPECT_EQ(ui->txtLevel->GetText(), "LEVEL 2");
}

TEST_F(SumupTest, AZeroRewardSummaryAcceptsTapsAfterAnEarlierOneLeft) {
    Load(0);
    ShowWith(WIN, 5);
    sumup->OnBtnNextClick();
    Advance(1.1);
    ASSERT_FALSE(sumup->gameObject()->activeSelf());
    ShowWith(LOSE, 0);
    EXPECT_TRUE(Shown(sumup->noRewardObject));
    EXPECT_FALSE(Shown(sumup->rewardObject));
    EXPECT_TRUE(AcceptsTaps());
    sumup->OnBtnNextClick();  // the zero-reward view's way on
    Advance(1.1);
    EXPECT_FALSE(sumup->gameObject()->activeSelf());
    EXPECT_EQ(GameParam::gameState, PREPARING);
}

TEST_F(SumupTest, TutorialStepsTwoAndFiveAdvanceAfterAnyFight) {
    struct Case {
        int stored;
        GameState state;
        int after;
        int signals;
    };
    for (const Case c : {Case{2, WIN, 3, 1}, Case{2, LOSE, 3, 1}, Case{5, LOSE, 6, 1}, Case{3, WIN, 3, 0},
                         Case{6, WIN, 6, 0}}) {
        Restart();
        PlayerPrefs::SetInt("Tutorial", c.stored);
        Load(0);
        Counter tut(Signals::Get<OnUpdateTutStep>());
        ShowWith(c.state, 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), c.after) << c.stored;
        EXPECT_EQ(tut.count, c.signals) << c.stored;
    }
}

// The claim through the local ad network.
class SumupClaimTest : public SumupTest {
protected:
    void SetUp() override {
        SumupTest::SetUp();
        LocalAdSettings s;
        s.initDelay = 0;
        s.loadDelay = 0;
        s.adLength = 0.5;
        LocalAds::Instance().Configure(s);
    }
    void StartAds(bool fill) {
        LocalAdSettings s = LocalAds::Instance().settings();
        s.fill = fill;
        LocalAds::Instance().Configure(s);
        ads = GameObject::Create("Ads")->AddComponent<AdMediationManager>();
        ads->sdkKey = "key";
        ads->interId = "inter";
        ads->rewardId = "reward";
        ads->bannerId = "banner";
        for (int i = 0; i < 10 && fill && !AdMediationSdk::IsRewardedAdReady("reward"); ++i) Step();
        Step(2);
        ASSERT_EQ(AdMediationSdk::IsRewardedAdReady("reward"), fill);
    }
    AdMediationManager* ads = nullptr;
};

TEST_F(SumupClaimTest, AGrantedClaimPaysTheMultiplierAndLeadsOnWithoutTheNextButton) {
    Load(0);
    StartAds(true);
    ShowWith(WIN, 10);
    Step(3);
    StopWheelAt(45);  // x3
    const std::int64_t money = GameParam::Money;
    Counter moneySignal(Signals::Get<OnUpdateMoneySignal>());
    sumup->OnBtnClaimClick();
    EXPECT_FALSE(sumup->spinSound->isPlaying());
    EXPECT_EQ(GameParam::Money, money) << "nothing before the ad grants";
    EXPECT_TRUE(AdMediationSdk::Overlay().showing);
    for (int i = 0; i < 120 && GameParam::Money == money; ++i) Step();
    EXPECT_EQ(GameParam::Money, money + 20);
    EXPECT_EQ(moneySignal.count, 1);
    EXPECT_EQ(sumup->txtReward->GetText(), "30");
    EXPECT_NEAR(sumup->wheel->eulerAngles().z, 45, 0.01);
    EXPECT_FALSE(Shown(sumup->btnNext)) << "the claim came before the next button";
    EXPECT_FALSE(AcceptsTaps());
    Advance(1.1);
    EXPECT_FALSE(sumup->gameObject()->activeSelf());
    EXPECT_EQ(GameParam::gameState, PREPARING);
}

// What a frame shows of the wheel: the claim label and the wheel's angle under the pointer, both
// as they stand once the frame is done (what is drawn).
struct WheelFrame {
    std::string label;
    float angle;
};

TEST_F(SumupTest, EveryFrameOfASpinLabelsTheMultiplierUnderThePointer) {
    Load(0);
    ShowWith(WIN, 10);
    // Two turns: every sector passes the pointer twice, each crossing on some frame.
    for (int frame = 1; frame <= 120; ++frame) {
        Step();
        const WheelFrame shown{sumup->txtClaimReward->GetText(), sumup->wheel->eulerAngles().z};
        const int multiplier = SumupCanvasController::RateOf(shown.angle) + 1;
        EXPECT_EQ(shown.label, std::to_string(10 * multiplier)) << "frame " << frame << " at " << shown.angle;
    }
}

TEST_F(SumupClaimTest, AClaimPaysTheMultiplierTheFrameBeforeTheTapShowed) {
    Load(0);
    StartAds(true);
    // Moments through one turn, a few of them on the frame a sector boundary passes the pointer;
    // each claim leads on to the next level, whose summary is shown at once.
    for (int frames = 2; frames <= 64; frames += 3) {
        ASSERT_TRUE(AdMediationSdk::IsRewardedAdReady("reward"));
        ShowWith(WIN, 10);
        Step(frames);
        const WheelFrame shown{sumup->txtClaimReward->GetText(), sumup->wheel->eulerAngles().z};
        const std::int64_t money = GameParam::Money;
        sumup->OnBtnClaimClick();  // the tap, read before the next frame turns the wheel
        for (int i = 0; i < 120 && GameParam::Money == money; ++i) Step();
        EXPECT_EQ(std::to_string(GameParam::Money - money + 10), shown.label) << "after " << frames << " frames";
        EXPECT_EQ(sumup->txtReward->GetText(), shown.label) << "after " << frames << " frames";
        EXPECT_NEAR(sumup->wheel->eulerAngles().z, shown.angle, 0.01) << "the wheel stops where it was shown";
        Advance(1.1);
        ASSERT_EQ(GameParam::gameState, PREPARING);
    }
}

TEST_F(SumupClaimTest, AClaimWithoutAReadyAdShowsNoVideosAndChangesNothing) {
    Load(0);
    StartAds(false);
    ShowWith(WIN, 10);
    Step(3);
    const std::int64_t money = GameParam::Money;
    sumup->OnBtnClaimClick();
    Advance(3);
    EXPECT_EQ(GameParam::Money, money);
    EXPECT_TRUE(popups->noVideosPopup->activeSelf());
    EXPECT_FALSE(popups->CanMergeCheck());
    EXPECT_EQ(sumup->txtReward->GetText(), "10");
    EXPECT_TRUE(sumup->gameObject()->activeSelf());
    EXPECT_TRUE(AcceptsTaps());
    EXPECT_TRUE(DOTween::IsTweening(sumup->wheel.get())) << "the wheel keeps turning";
}

TEST_F(SumupClaimTest, AnAdClosedBeforeItsRewardPaysNothing) {
    Load(0);
    StartAds(true);
    ShowWith(WIN, 10);
    Step(3);
    const std::int64_t money = GameParam::Money;
    sumup->OnBtnClaimClick();
    Step(2);
    AdMediationSdk::CloseAd();
    Advance(2);
    EXPECT_EQ(GameParam::Money, money);
    EXPECT_TRUE(sumup->gameObject()->activeSelf());
    EXPECT_TRUE(AcceptsTaps());
}

}  // namespace
