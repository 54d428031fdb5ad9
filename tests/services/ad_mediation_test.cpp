// The ad mediation manager on the local ad network: start-up, the hand-over of the SDK's events to
// the main thread, the load back-off, rewarded and interstitial shows, and the single instance.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/sdk/ads.h"
#include "flow/popups.h"
#include "services/ad_mediation.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;

class AdManagerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // With zero delays, start-up and loads finish within a few frames. A one-second ad is
        // still running after Advance(0.5), and the 120-frame loops below see it out.
        LocalAdSettings s;
        s.initDelay = 0;
        s.loadDelay = 0;
        s.adLength = 1.0;
        LocalAds::Instance().Configure(s);
        GameObject* host = GameObject::Create("Popups");
        popups = host->AddComponent<PopupController>();
        GameObject* noVideos = GameObject::Create("NoVideosPopup");
        noVideos->transform()->SetParent(host->transform(), false);
        // Starts inactive, so a later activeSelf() of true can only come from a request to show
        // it.
        noVideos->SetActive(false);
        popups->noVideosPopup = noVideos;
    }

    AdMediationManager* MakeManager(const char* name = "Ads") {
        auto* m = GameObject::Create(name)->AddComponent<AdMediationManager>();
        // The ids are filled in after AddComponent but before the first Step, which runs Start.
        // The tests query the SDK with these same strings.
        m->sdkKey = "key";
        m->interId = "inter";
        m->rewardId = "reward";
        m->bannerId = "banner";
        return m;
    }

    // Frames until the SDK is up, the banner shows and both formats are loaded.
    void BootAds() {
        // Capped at ten frames, so a manager that never gets ready fails the checks below instead
        // of hanging the run.
        for (int i = 0; i < 10 && !(AdMediationSdk::IsRewardedAdReady("reward") &&
                                    AdMediationSdk::IsInterstitialReady("inter") && Banner().shown);
             ++i)
            Step();
        ASSERT_TRUE(AdMediationSdk::IsRewardedAdReady("reward"));
        ASSERT_TRUE(AdMediationSdk::IsInterstitialReady("inter"));
        ASSERT_TRUE(Banner().shown);
        Step();  // the loaded events raised with the ready flags reach their handlers
    }

    static BannerState Banner() { return AdMediationSdk::Banner("banner"); }
    // Counts requests whether or not they were filled, so a retry after a failed load shows up as
    // 2.
    static int Loads(AdFormat f) { return LocalAds::Instance().loadRequests(f); }

    PopupController* popups = nullptr;
};

TEST_F(AdManagerTest, EventsReachTheHandlersOnlyAtTheNextFramesDrainOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // The handler below runs on the SDK's event thread. It sets this flag last, so once the main
    // thread reads true, the two plain variables beside it are safely visible too.
    std::atomic<bool> raised{false};
    std::thread::id raisedOn;
    bool bannerAtRaise = true;
    // Added straight to the SDK event, without the manager's hand-over, so it records the raising
    // thread and the state before the manager has reacted.
    AdMediationSdk::OnSdkInitializedEvent.Add(this, [&](const AdSdkConfiguration&) {
        raisedOn = std::this_thread::get_id();
        bannerAtRaise = AdMediationSdk::Banner("banner").created;
        raised = true;
    });

    AdMediationManager* m = MakeManager();
    // This SDK is initialised while the component is being added, before any frame has run.
    EXPECT_EQ(AdNetworkSdk::initializeCalls(), 1);
    Step();  // Start: the SDK is asked to initialise; its event comes at the end of the frame
    ASSERT_TRUE(raised);
    EXPECT_NE(raisedOn, mainThread);
    EXPECT_EQ(raisedOn, LocalAds::Instance().eventThread());
    EXPECT_FALSE(bannerAtRaise);
    // Raised and handed over, but not handled yet: the manager's handler waits for the drain.
    EXPECT_GT(MainThread::Pending(), 0u);
    EXPECT_FALSE(Banner().created);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 0);

    // Draining alone, without a whole Step, shows that the queued handler itself creates the
    // banner and requests both loads.
    MainThread::Drain();  // what the next frame does first
    EXPECT_TRUE(Banner().created);
    EXPECT_TRUE(Banner().shown);
    EXPECT_EQ(Banner().position, BannerPosition::BottomCenter);
    EXPECT_EQ(Banner().background, (Color{0, 0, 0, 1}));
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
    EXPECT_EQ(m->retryAttempt, 0);
}

TEST_F(AdManagerTest, RetryDelaysDoubleUpToSixtyFourSeconds) {
    // Two to the power of the attempt, held at 64: attempt 5 gives 32, attempt 6 gives 64, and
    // attempt 7 stays at 64 instead of 128.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64};
    for (int attempt = 1; attempt <= 9; ++attempt)
        EXPECT_EQ(AdMediationManager::RetryDelay(attempt), expected[attempt - 1]) << attempt;
}

TEST_F(AdManagerTest, FailedLoadsShareOneCounterAndASuccessResetsIt) {
    // Configure takes a whole settings object, so the change starts from the current one to keep
    // the fixture's delays and ad length.
    LocalAdSettings s = LocalAds::Instance().settings();
    s.fill = false;
    LocalAds::Instance().Configure(s);
    AdMediationManager* m = MakeManager();
    for (int i = 0; i < 10 && m->retryAttempt < 2; ++i) Step();
    // The interstitial failed first (2 s), then the rewarded ad (4 s).
    ASSERT_EQ(m->retryAttempt, 2);
    // Both waits are measured from here, just after the second failure was counted.
    const double t0 = Time::timeAsDouble();
    double interAt = -1, rewardAt = -1;
    for (int i = 0; i < 60 * 6 && rewardAt < 0; ++i) {
        Step();
        if (interAt < 0 && Loads(AdFormat::Interstitial) == 2) interAt = Time::timeAsDouble() - t0;
        if (rewardAt < 0 && Loads(AdFormat::Rewarded) == 2) rewardAt = Time::timeAsDouble() - t0;
    }
    // Retries can only land on a frame, hence a tolerance of one and a half frames at 60 per
    // second.
    EXPECT_NEAR(interAt, 2.0, 1.5 / 60);
    EXPECT_NEAR(rewardAt, 4.0, 1.5 / 60);

    // The network recovers: the next successful load puts the counter back to 0.
    s.fill = true;
    LocalAds::Instance().Configure(s);
    // The interstitial's retry at 2 s failed as attempt 3, so its next is due near 10 s; the
    // rewarded one at 4 s failed as attempt 4, due near 20 s. Twenty more seconds reach about 24 s
    // and cover both.
    for (int i = 0; i < 60 * 20 && !AdMediationSdk::IsRewardedAdReady("reward"); ++i) Step();
    ASSERT_TRUE(AdMediationSdk::IsRewardedAdReady("reward"));
    Step(2);
    EXPECT_EQ(m->retryAttempt, 0);
}

TEST_F(AdManagerTest, ARewardedAdWatchedToTheEndRunsTheActionOnceAndLoadsTheNext) {
    AdMediationManager* m = MakeManager();
    BootAds();
    int paid = 0;
    m->ShowRewardAds([&] { ++paid; });
    // The banner goes and the overlay comes within the call itself, with no frame in between.
    EXPECT_FALSE(Banner().shown);
    EXPECT_TRUE(AdMediationSdk::Overlay().showing);
    EXPECT_FALSE(popups->noVideosPopup->activeSelf());
    Advance(0.5);
    EXPECT_EQ(paid, 0);
    EXPECT_GT(AdMediationSdk::Overlay().secondsLeft, 0.0f);
    for (int i = 0; i < 120 && AdMediationSdk::Overlay().showing; ++i) Step();
    // The overlay's end is only the SDK's side; the reward and close events still have to be
    // drained before the manager acts on them.
    Step(2);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(Banner().shown);
    // The stored action is cleared once it has run, so a later event has nothing left to pay.
    EXPECT_FALSE(m->OnAdsComplete);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
    Step(2);
    EXPECT_TRUE(AdMediationSdk::IsRewardedAdReady("reward"));
    EXPECT_EQ(paid, 1);
}

TEST_F(AdManagerTest, NoRewardedAdReadyShowsTheNoVideosPopupAndNeverPays) {
    LocalAdSettings s = LocalAds::Instance().settings();
    s.fill = false;
    LocalAds::Instance().Configure(s);
    AdMediationManager* m = MakeManager();
    // BootAds would fail here because it insists on loaded ads; the banner shows even when no load
    // is filled.
    for (int i = 0; i < 10 && !Banner().shown; ++i) Step();
    int paid = 0;
    m->ShowRewardAds([&] { ++paid; });
    EXPECT_TRUE(popups->noVideosPopup->activeSelf());
    EXPECT_TRUE(Banner().shown);
    EXPECT_TRUE(m->OnAdsComplete);  // stored all the same
    // Later loads succeed, yet the earlier request never pays.
    s.fill = true;
    LocalAds::Instance().Configure(s);
    // Longer than the 64 s cap, so a pending retry comes due whatever the attempt count has
    // reached.
    Advance(70);
    EXPECT_TRUE(AdMediationSdk::IsRewardedAdReady("reward"));
    EXPECT_EQ(paid, 0);
}

TEST_F(AdManagerTest, AnAdClosedEarlyOrRewardedAfterItsClosePaysNothing) {
    AdMediationManager* m = MakeManager();
    BootAds();
    int paid = 0;
    m->ShowRewardAds([&] { ++paid; });
    Advance(0.3);
    AdMediationSdk::CloseAd();  // the player leaves before the countdown ends
    Step(3);
    EXPECT_FALSE(AdMediationSdk::Overlay().showing);
    EXPECT_TRUE(Banner().shown);
    EXPECT_FALSE(m->OnAdsComplete);
    // Twice the ad's length, so a countdown that went on after the close would show up as a
    // payment.
    Advance(2);
    EXPECT_EQ(paid, 0);

    // A network that reports the reward after the close: the close already dropped the action.
    m->ShowRewardAds([&] { ++paid; });
    // Raising the events by hand fixes their order, close before reward. The join makes sure both
    // have been raised before the next frame handles them.
    std::thread sdk([] {
        const AdInfo info{"reward", AdFormat::Rewarded, "Test", 0};
        AdMediationSdk::Rewarded::OnAdHiddenEvent.Raise("reward", info);
        AdMediationSdk::Rewarded::OnAdReceivedRewardEvent.Raise("reward", AdReward{"Reward", 1}, info);
    });
    sdk.join();
    EXPECT_EQ(paid, 0);  // nothing runs on the SDK's thread
    // A single frame keeps the ad shown above far from its own end, so it cannot be what pays.
    Step();
    EXPECT_EQ(paid, 0);
}

TEST_F(AdManagerTest, ADisplayFailureReloadsAtOnceAndKeepsTheBannerHidden) {
    AdMediationManager* m = MakeManager();
    BootAds();
    LocalAdSettings s = LocalAds::Instance().settings();
    // Only the next show fails; loads are still filled.
    s.failNextShows = 1;
    LocalAds::Instance().Configure(s);
    int paid = 0;
    m->ShowRewardAds([&] { ++paid; });
    Step(2);
    // The second request arrives within two frames, while the shortest back-off is 2 s, so a
    // failed display does not go through the retry delay.
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
    EXPECT_FALSE(Banner().shown);
    // No close event follows a failed display, so the action stays stored, and loading the next ad
    // does not run it.
    EXPECT_TRUE(m->OnAdsComplete);
    EXPECT_EQ(m->retryAttempt, 0);
    Advance(2);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdManagerTest, InterstitialsRunTheActionOnCloseOrAtOnceWhenNoneIsReady) {
    AdMediationManager* m = MakeManager();
    int done = 0;
    // No frame has run yet, so Start has not either. Unlike a rewarded request, which would show
    // the popup, this one runs its action inside the call.
    m->ShowInterAds([&] { ++done; });  // nothing loaded yet
    EXPECT_EQ(done, 1);
    m->ShowInterAds();  // no action: nothing to run

    BootAds();
    m->ShowInterAds([&] { ++done; });
    EXPECT_FALSE(Banner().shown);
    // Still 1 from the first call: with an ad on screen, the action waits for the close.
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 120 && AdMediationSdk::Overlay().showing; ++i) Step();
    Step(2);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(Banner().shown);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
}

TEST_F(AdManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsItsState) {
    AdMediationManager* first = MakeManager("First");
    BootAds();
    // Recognisable values that a takeover or a reset by the second manager would disturb.
    first->retryAttempt = 3;
    first->OnAdsComplete = [] {};
    EXPECT_EQ(AdMediationManager::Instance(), first);

    // A Ref turns false once its object is destroyed, so it can be tested after the Step where a
    // raw pointer would dangle.
    Ref<GameObject> second = MakeManager("Second")->gameObject();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AdMediationManager::Instance(), first);
    EXPECT_EQ(first->retryAttempt, 3);
    EXPECT_TRUE(first->OnAdsComplete);
    // Still one call, so the second manager gave way before initialising the SDK again.
    EXPECT_EQ(AdNetworkSdk::initializeCalls(), 1);
}

TEST_F(AdManagerTest, InstanceFindsOrMakesAManager) {
    // No manager exists yet, so this call creates one on a new, unnamed object.
    AdMediationManager* made = AdMediationManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "");
    EXPECT_EQ(AdMediationManager::Instance(), made);
    Ref<AdMediationManager> madeRef(made);
    Destroy(made->gameObject());
    Step();
    EXPECT_FALSE(madeRef);
    // Not compared with the old pointer, since a new object may be given the same address.
    Ref<AdMediationManager> again(AdMediationManager::Instance());
    ASSERT_TRUE(again);
    EXPECT_EQ(AdMediationManager::Instance(), again.get());
}

}  // namespace
