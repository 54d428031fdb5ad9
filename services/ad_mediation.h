#pragma once
// The one way the game shows ads: starts the mediation SDK, keeps a banner up and one
// interstitial and one rewarded ad loaded (reloading after every show, retrying failed loads
// with a growing delay), and runs the screens' actions when an ad is done.
//
// The SDK raises its events on a thread of its own; every handler here runs on the main thread,
// handed over through MainThread::Post, because the screens' actions change money, the board and
// stored preferences.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/sdk/ads.h"

class AdMediationManager : public engine::Behaviour {
public:
    std::string sdkKey;
    std::string interId;
    std::string rewardId;
    std::string bannerId;
    std::int32_t retryAttempt = 0;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, sdkKey, interId, rewardId, bannerId, retryAttempt)

    // The registered manager.
    static engine::Ref<AdMediationManager> _instance;

    // The action of the ad being shown; absent when none.
    std::function<void()> OnAdsComplete;
    // Declared for symmetry; nothing sets or reads it.
    std::function<void()> OnAdsNotComplete;

    // The registered manager; else the first one in the loaded scenes; else a new one on an
    // unnamed object of its own.
    static AdMediationManager* Instance();

    // Registers the first manager (which then survives scene loads and starts the ad network);
    // a later one destroys its own object.
    void Awake() override;
    // Starts the mediation SDK.
    void Start() override;
    void OnDestroy() override;

    // `action` runs when the player has earned the reward; with no rewarded ad ready the
    // no-videos popup shows and the action never runs.
    void ShowRewardAds(std::function<void()> action);
    // `action` runs when the interstitial closes, or at once when none is ready.
    void ShowInterAds(std::function<void()> action = nullptr);

    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    // The wait before the next load after `retryAttempt` failures in a row: 2, 4, ... 64 s.
    static float RetryDelay(std::int32_t attempt);

private:
    void LoadInterstitial();
    void LoadRewardedAd();
    void RetryLoad(const char* method, void (AdMediationManager::*load)());

    void OnSdkInitialized(const engine::AdSdkConfiguration& config);

    void OnInterstitialLoaded(const std::string& adUnitId, const engine::AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const engine::AdErrorInfo& error);
    void OnInterstitialDisplayed(const std::string& adUnitId, const engine::AdInfo& info);
    void OnInterstitialClicked(const std::string& adUnitId, const engine::AdInfo& info);
    void OnInterstitialHidden(const std::string& adUnitId, const engine::AdInfo& info);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const engine::AdErrorInfo& error,
                                     const engine::AdInfo& info);

    void OnRewardedLoaded(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedLoadFailed(const std::string& adUnitId, const engine::AdErrorInfo& error);
    void OnRewardedDisplayed(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedClicked(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedHidden(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const engine::AdErrorInfo& error,
                                 const engine::AdInfo& info);
    void OnRewardedReceivedReward(const std::string& adUnitId, const engine::AdReward& reward,
                                  const engine::AdInfo& info);
    // Revenue is not tracked; kept unsubscribed.
    void OnRewardedRevenuePaid(const std::string& adUnitId, const engine::AdInfo& info);

    // Subscribes `handler` to `event` so that it runs on the main thread.
    template <class... Args>
    void Subscribe(engine::AdEvent<Args...>& event, void (AdMediationManager::*handler)(const Args&...));
};
