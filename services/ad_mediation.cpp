/*
 * Runs the ad cycle of one registered manager: Awake claims the slot, Start subscribes to the SDK
 * and starts it, and the initialised event sets up the banner and the first interstitial and
 * rewarded loads. A show stores the caller's action in OnAdsComplete, hides the banner and hands
 * over to the SDK; later events run the action, bring the banner back and load the next ad. SDK
 * events pass through Subscribe, so the handlers change this state on the main thread.
 */
#include "services/ad_mediation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/main_thread.h"
#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "flow/popups.h"

using namespace engine;

Ref<AdMediationManager> AdMediationManager::_instance;

namespace {
// Clears the static reference on an engine reset, so that Instance() finds or makes a manager
// afresh.
const ResetHook resetInstance([] { AdMediationManager::_instance = nullptr; });
}  // namespace

AdMediationManager* AdMediationManager::Instance() {
    // A manager already marked for removal can still be reached through the reference, so it is
    // passed over here.
    if (AdMediationManager* held = _instance.get(); held && !held->gameObject()->destroyRequested()) return held;
    if (auto* found = FindObjectOfType<AdMediationManager>()) {
        _instance = found;
        return found;
    }
    GameObject* go = GameObject::Create("");
    auto* made = go->AddComponent<AdMediationManager>();
    _instance = made;
    return made;
}

void AdMediationManager::Awake() {
    AdMediationManager* held = _instance.get();
    // A manager marked for removal no longer counts, so this one takes the slot instead of
    // destroying itself.
    if (held && held->gameObject()->destroyRequested()) held = nullptr;
    if (!held) {
        _instance = this;
        DontDestroyOnLoad(gameObject());
        AdNetworkSdk::Initialize();
    } else if (held != this) {
        Destroy(gameObject());
    }
}

// The posted call holds copies of the arguments, because the SDK's references need not outlive its
// callback, and a Ref instead of a bare pointer, so an event still queued when the manager is
// destroyed is dropped. The manager's address is also the owner key by which OnDestroy removes the
// handler.
template <class... Args>
void AdMediationManager::Subscribe(AdEvent<Args...>& event, void (AdMediationManager::*handler)(const Args&...)) {
    Ref<AdMediationManager> self(this);
    // Runs on the SDK's thread: only copies the event over to the main thread.
    event.Add(this, [self, handler](const Args&... args) {
        MainThread::Post([self, handler, args...] {
            if (AdMediationManager* m = self.get()) (m->*handler)(args...);
        });
    });
}

void AdMediationManager::Start() {
    if (_instance.get() != this) return;  // a duplicate on its way out
    // Subscribed before InitializeSdk, or an early initialised event could be missed.
    Subscribe(AdMediationSdk::OnSdkInitializedEvent, &AdMediationManager::OnSdkInitialized);
    AdMediationSdk::SetSdkKey(sdkKey);
    AdMediationSdk::InitializeSdk();
}

void AdMediationManager::OnDestroy() {
    // Handlers are removed by owner, event by event, so a new Subscribe call elsewhere needs a
    // matching line here.
    const void* owner = this;
    AdMediationSdk::OnSdkInitializedEvent.RemoveOwner(owner);
    AdMediationSdk::Interstitial::OnAdLoadedEvent.RemoveOwner(owner);
    AdMediationSdk::Interstitial::OnAdLoadFailedEvent.RemoveOwner(owner);
    AdMediationSdk::Interstitial::OnAdDisplayedEvent.RemoveOwner(owner);
    AdMediationSdk::Interstitial::OnAdClickedEvent.RemoveOwner(owner);
    AdMediationSdk::Interstitial::OnAdHiddenEvent.RemoveOwner(owner);
    AdMediationSdk::Interstitial::OnAdDisplayFailedEvent.RemoveOwner(owner);
    AdMediationSdk::Rewarded::OnAdLoadedEvent.RemoveOwner(owner);
    AdMediationSdk::Rewarded::OnAdLoadFailedEvent.RemoveOwner(owner);
    AdMediationSdk::Rewarded::OnAdDisplayedEvent.RemoveOwner(owner);
    AdMediationSdk::Rewarded::OnAdClickedEvent.RemoveOwner(owner);
    AdMediationSdk::Rewarded::OnAdHiddenEvent.RemoveOwner(owner);
    AdMediationSdk::Rewarded::OnAdDisplayFailedEvent.RemoveOwner(owner);
    AdMediationSdk::Rewarded::OnAdReceivedRewardEvent.RemoveOwner(owner);
    // A successor may have taken the slot while this one waited for removal, so the slot is
    // cleared only if it still points here.
    if (_instance.get() == this) _instance = nullptr;
}

void AdMediationManager::OnSdkInitialized(const AdSdkConfiguration& /*config*/) {
    // The banner has to be created before ShowBanner can show it; the other two calls subscribe
    // first and then request their first ad.
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    AdMediationSdk::ShowBanner(bannerId);
}

void AdMediationManager::InitializeBannerAds() {
    AdMediationSdk::CreateBanner(bannerId, BannerPosition::BottomCenter);
    AdMediationSdk::SetBannerBackgroundColor(bannerId, Color{0, 0, 0, 1});
}

void AdMediationManager::InitializeInterstitialAds() {
    using E = AdMediationSdk::Interstitial;
    Subscribe(E::OnAdLoadedEvent, &AdMediationManager::OnInterstitialLoaded);
    Subscribe(E::OnAdLoadFailedEvent, &AdMediationManager::OnInterstitialLoadFailed);
    Subscribe(E::OnAdDisplayedEvent, &AdMediationManager::OnInterstitialDisplayed);
    Subscribe(E::OnAdClickedEvent, &AdMediationManager::OnInterstitialClicked);
    Subscribe(E::OnAdHiddenEvent, &AdMediationManager::OnInterstitialHidden);
    Subscribe(E::OnAdDisplayFailedEvent, &AdMediationManager::OnInterstitialDisplayFailed);
    LoadInterstitial();
}

void AdMediationManager::InitializeRewardedAds() {
    using E = AdMediationSdk::Rewarded;
    Subscribe(E::OnAdLoadedEvent, &AdMediationManager::OnRewardedLoaded);
    Subscribe(E::OnAdLoadFailedEvent, &AdMediationManager::OnRewardedLoadFailed);
    Subscribe(E::OnAdDisplayedEvent, &AdMediationManager::OnRewardedDisplayed);
    Subscribe(E::OnAdClickedEvent, &AdMediationManager::OnRewardedClicked);
    Subscribe(E::OnAdHiddenEvent, &AdMediationManager::OnRewardedHidden);
    Subscribe(E::OnAdDisplayFailedEvent, &AdMediationManager::OnRewardedDisplayFailed);
    Subscribe(E::OnAdReceivedRewardEvent, &AdMediationManager::OnRewardedReceivedReward);
    LoadRewardedAd();
}

void AdMediationManager::LoadInterstitial() { AdMediationSdk::LoadInterstitial(interId); }
void AdMediationManager::LoadRewardedAd() { AdMediationSdk::LoadRewardedAd(rewardId); }

float AdMediationManager::RetryDelay(std::int32_t attempt) {
    // Attempt 1 gives 2 s, attempt 3 gives 8 s, and from attempt 6 on the wait stays at 64 s.
    return static_cast<float>(std::pow(2.0, static_cast<double>(std::min(6, attempt))));
}

void AdMediationManager::RetryLoad(const char* method, void (AdMediationManager::*load)()) {
    // Counted before the delay is computed, so from a count of 0 the first failure waits 2 s, not
    // 1 s.
    ++retryAttempt;
    Invoke(method, RetryDelay(retryAttempt), [this, load] { (this->*load)(); });
}

void AdMediationManager::ShowRewardAds(std::function<void()> action) {
    OnAdsComplete = std::move(action);
    if (!AdMediationSdk::IsRewardedAdReady(rewardId)) {
        PopupController::Instance()->ShowNoVideosPopup();
        return;
    }
    AdMediationSdk::HideBanner(bannerId);
    AdMediationSdk::ShowRewardedAd(rewardId);
}

void AdMediationManager::ShowInterAds(std::function<void()> action) {
    OnAdsComplete = std::move(action);
    if (AdMediationSdk::IsInterstitialReady(interId)) {
        AdMediationSdk::HideBanner(bannerId);
        AdMediationSdk::ShowInterstitial(interId);
        return;
    }
    // The action is optional, and calling an empty std::function would throw.
    if (OnAdsComplete) {
        // A copy: the action may start another show, which replaces the stored one.
        auto run = OnAdsComplete;
        run();
    }
}

// ---- interstitial events ----

void AdMediationManager::OnInterstitialLoaded(const std::string&, const AdInfo&) { retryAttempt = 0; }
void AdMediationManager::OnInterstitialLoadFailed(const std::string&, const AdErrorInfo&) {
    RetryLoad("LoadInterstitial", &AdMediationManager::LoadInterstitial);
}
void AdMediationManager::OnInterstitialDisplayed(const std::string&, const AdInfo&) {}
void AdMediationManager::OnInterstitialClicked(const std::string&, const AdInfo&) {}
// An interstitial has no reward event, so its closing is what runs the action. The banner hidden
// by ShowInterAds then returns, and the next ad is requested because the shown one is used up.
void AdMediationManager::OnInterstitialHidden(const std::string&, const AdInfo&) {
    if (OnAdsComplete) {
        auto run = OnAdsComplete;
        run();
    }
    AdMediationSdk::ShowBanner(bannerId);
    OnAdsComplete = nullptr;
    LoadInterstitial();
}
void AdMediationManager::OnInterstitialDisplayFailed(const std::string&, const AdErrorInfo&, const AdInfo&) {
    LoadInterstitial();
}

// ---- rewarded events ----

void AdMediationManager::OnRewardedLoaded(const std::string&, const AdInfo&) { retryAttempt = 0; }
void AdMediationManager::OnRewardedLoadFailed(const std::string&, const AdErrorInfo&) {
    RetryLoad("LoadRewardedAd", &AdMediationManager::LoadRewardedAd);
}
void AdMediationManager::OnRewardedDisplayed(const std::string&, const AdInfo&) {}
void AdMediationManager::OnRewardedClicked(const std::string&, const AdInfo&) {}
// The action is dropped here, not run: the reward event runs it, so closing a rewarded ad without
// earning the reward gives nothing. The reward has to be handled before this event to count.
void AdMediationManager::OnRewardedHidden(const std::string&, const AdInfo&) {
    AdMediationSdk::ShowBanner(bannerId);
    OnAdsComplete = nullptr;
    LoadRewardedAd();
}
void AdMediationManager::OnRewardedDisplayFailed(const std::string&, const AdErrorInfo&, const AdInfo&) {
    LoadRewardedAd();
}
void AdMediationManager::OnRewardedReceivedReward(const std::string&, const AdReward&, const AdInfo&) {
    if (OnAdsComplete) {
        auto run = OnAdsComplete;
        run();
    }
}
void AdMediationManager::OnRewardedRevenuePaid(const std::string&, const AdInfo&) {}
