#pragma once
// Ads: the mediation SDK (banner, interstitial and rewarded ads) and the ad network under it.
//
// Calls are made on the main thread and answer at once (ready checks included). Events are raised
// on the SDK's own thread, never on the main thread: a subscriber that touches game state hands
// the event over itself (MainThread::Post) and its handler then runs at the next frame's drain.
//
// The desktop backend, LocalAds, is a local network: a load answers after a configurable delay, a
// shown ad fills the screen with a countdown and then closes itself (granting the reward of a
// rewarded ad), and fill and failures are configurable for tests. Its clock is the world's
// unscaled clock, advanced once a frame by a frame hook (AdMediationSdk::Tick): the hook waits
// until the SDK's thread has raised everything due, so a run stays repeatable.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"

namespace engine {

class TextLabel;
class Button;

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };
enum class BannerPosition { TopCenter = 0, BottomCenter = 1 };

struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Rewarded;
    std::string networkName;
    double revenue = 0;
};
struct AdErrorInfo {
    int code = 0;
    std::string message;
};
struct AdReward {
    std::string label;
    int amount = 0;
};
struct AdSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
};

// Error codes the local network reports.
inline constexpr int kAdErrorNoFill = 204;
inline constexpr int kAdErrorNetwork = -1009;
inline constexpr int kAdErrorNotReady = -5201;
inline constexpr int kAdErrorAlreadyShowing = -23;

// A multicast event that any thread may raise. Handlers run on the raising thread, in the order
// they were added; one added or removed during a raise takes effect from the next raise.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    void Add(const void* owner, Handler fn) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::make_shared<Entry>(Entry{owner, std::move(fn)}));
    }
    void RemoveOwner(const void* owner) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [owner](const auto& e) { return e->owner == owner; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void Raise(const Args&... args) const {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (const auto& e : snapshot) e->fn(args...);
    }

private:
    struct Entry {
        const void* owner;
        Handler fn;
    };
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> handlers_;
};

// What a full-screen ad shows: the overlay the app draws on top of everything.
struct AdOverlayState {
    bool showing = false;
    AdFormat format = AdFormat::Rewarded;
    std::string adUnitId;
    float secondsLeft = 0;
};

struct BannerState {
    bool created = false;
    bool shown = false;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::clear();
};

// The operations a mediation backend provides. Main thread only, apart from the events.
class AdMediationBackend {
public:
    virtual ~AdMediationBackend() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual BannerState Banner(const std::string& adUnitId) const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // The full-screen ad on show, for the overlay; and the player closing it (before its
    // countdown ends, a rewarded ad pays nothing).
    virtual AdOverlayState Overlay() const = 0;
    virtual void CloseAd() = 0;

    // Once a frame on the main thread, with the frame's unscaled time; returns once the events
    // due by then have been raised.
    virtual void Tick(double seconds) = 0;
};

// The mediation SDK the game calls: forwards to the backend (the local network unless one was
// set) and holds the events.
class AdMediationSdk {
public:
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();

    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static BannerState Banner(const std::string& adUnitId);

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);

    static AdOverlayState Overlay();
    static void CloseAd();
    static void Tick(double seconds);

    // Null restores the local network. The backend must outlive its use.
    static void SetBackend(AdMediationBackend* backend);
    static AdMediationBackend& Backend();

    static inline AdEvent<AdSdkConfiguration> OnSdkInitializedEvent;

    struct Interstitial {
        static inline AdEvent<std::string, AdInfo> OnAdLoadedEvent;
        static inline AdEvent<std::string, AdErrorInfo> OnAdLoadFailedEvent;
        static inline AdEvent<std::string, AdInfo> OnAdDisplayedEvent;
        static inline AdEvent<std::string, AdInfo> OnAdClickedEvent;
        static inline AdEvent<std::string, AdInfo> OnAdHiddenEvent;
        static inline AdEvent<std::string, AdErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    };
    struct Rewarded {
        static inline AdEvent<std::string, AdInfo> OnAdLoadedEvent;
        static inline AdEvent<std::string, AdErrorInfo> OnAdLoadFailedEvent;
        static inline AdEvent<std::string, AdInfo> OnAdDisplayedEvent;
        static inline AdEvent<std::string, AdInfo> OnAdClickedEvent;
        static inline AdEvent<std::string, AdInfo> OnAdHiddenEvent;
        static inline AdEvent<std::string, AdErrorInfo, AdInfo> OnAdDisplayFailedEvent;
        static inline AdEvent<std::string, AdReward, AdInfo> OnAdReceivedRewardEvent;
        static inline AdEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
    };

    // Drops every subscriber of every event (run by the world reset).
    static void ClearEvents();
};

// Settings of the local network.
struct LocalAdSettings {
    double initDelay = 0.25;  // seconds from InitializeSdk to its event
    double loadDelay = 1.0;   // seconds from a load call to its loaded or failed event
    double adLength = 5.0;    // the full-screen countdown
    bool fill = true;         // false: every load fails with no fill
    int failNextLoads = 0;    // this many further loads fail with a network error
    int failNextShows = 0;    // this many further shows of a ready ad fail to display
    bool autoClose = true;    // the ad closes itself when its countdown ends
    AdReward reward{"Reward", 1};
};

// The desktop backend. Its own thread raises every event.
class LocalAds final : public AdMediationBackend {
public:
    static LocalAds& Instance();

    void Configure(const LocalAdSettings& settings);
    LocalAdSettings settings() const;
    // Back to a fresh, uninitialised network with the default settings; pending work is dropped.
    void Reset();
    // Load requests made so far, per format (for tests and the log).
    int loadRequests(AdFormat format) const;
    // The thread events are raised on.
    std::thread::id eventThread() const;

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    BannerState Banner(const std::string& adUnitId) const override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    AdOverlayState Overlay() const override;
    void CloseAd() override;
    void Tick(double seconds) override;

    ~LocalAds() override;

private:
    LocalAds();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The ad network under the mediation: one initialise call, safe to repeat.
class AdNetworkBackend {
public:
    virtual ~AdNetworkBackend() = default;
    virtual void Initialize() = 0;
};

class AdNetworkSdk {
public:
    static void Initialize();
    // Calls so far (the local network only counts them and logs the first).
    static int initializeCalls();
    // Null restores the local network.
    static void SetBackend(AdNetworkBackend* backend);
};

// Draws the mediation's full-screen ad and banner on an interface canvas: shows `fullScreen`
// (which should cover the screen and take every touch) while an ad is on show, with its
// countdown in `countdown`, and `banner` (which, like a phone's banner view over the game, should
// take every touch on it) while any banner created is shown. `closeButton`
// closes the ad early.
class AdOverlay : public Behaviour {
public:
    Ref<GameObject> fullScreen;
    Ref<TextLabel> countdown;
    Ref<GameObject> banner;
    Ref<Button> closeButton;
    std::string bannerId;

    ENGINE_FIELDS_WITH_BASE(Behaviour, fullScreen, countdown, banner, closeButton, bannerId)

    void Start() override;
    void LateUpdate() override;
    // Puts the children in step with the SDK now.
    void Refresh();
};

}  // namespace engine
