#include "engine/sdk/ads.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <utility>

#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

// ---- the local network ----

namespace {
// Null until LocalAds::Instance() first runs. Tick and the reset hook look here instead of calling
// Instance(), which would start the worker thread.
LocalAds* localCreated = nullptr;
// Null means the local network is used. Neither backend pointer is owned here, so an installed
// backend must live until it is replaced or the reset hook clears it.
AdMediationBackend* mediationBackend = nullptr;
AdNetworkBackend* networkBackend = nullptr;

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "ad";
}
}  // namespace

struct LocalAds::Impl {
    // The two flags are never both true: a load clears ready when it starts and sets it only when
    // it ends well, and a show uses the ad up.
    struct Unit {
        bool loading = false;
        bool ready = false;
    };
    // The time is in seconds of the network's clock; seq settles ties, so timers due at the same
    // moment run in the order they were set.
    struct Timer {
        double at;
        long seq;
        std::function<void()> fn;
    };

    // Everything below is guarded by `m`; jobs and timers run on the worker with `m` released.
    mutable std::mutex m;
    // Wakes the worker, for a new job or for stop.
    std::condition_variable wake;
    // Tells waiting threads that the worker has started or that its queue has run dry.
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    // True while a job runs with the lock released. The queue may already be empty then, so
    // WaitIdle has to check both.
    bool busy = false;
    bool stop = false;

    LocalAdSettings settings;
    std::string sdkKey;
    bool initialized = false;
    std::map<std::string, BannerState> banners;
    std::map<std::pair<AdFormat, std::string>, Unit> units;
    AdOverlayState overlay;
    // Clock time at which the ad on show has run its length; set on the worker by the job Show
    // posts.
    double adEnd = 0;
    bool rewardGranted = false;
    // Indexed by the numeric value of AdFormat, so its values must stay within 0 to 2.
    int loads[3] = {0, 0, 0};
    // Seconds added up from Tick, not wall time, so delays pass only as fast as the caller ticks.
    double now = 0;
    std::vector<Timer> timers;
    long seq = 0;

    std::thread worker;
    std::thread::id workerId;

    // Waits until the worker has stored its id, so eventThread() can read it later without the
    // lock.
    Impl() {
        worker = std::thread([this] { Run(); });
        std::unique_lock lk(m);
        idle.wait(lk, [this] { return workerId != std::thread::id(); });
    }
    // Jobs already queued still run before the join returns, because Run leaves only on an empty
    // queue; timers still pending are dropped.
    ~Impl() {
        {
            std::lock_guard lk(m);
            stop = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    void Run() {
        std::unique_lock lk(m);
        workerId = std::this_thread::get_id();
        idle.notify_all();
        for (;;) {
            wake.wait(lk, [this] { return stop || !jobs.empty(); });
            // The wait ends for a job or for stop, so an empty queue here means stop.
            if (jobs.empty()) return;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            // Jobs take the lock themselves and raise events whose handlers may call back into the
            // SDK; running them with the lock held would deadlock.
            lk.unlock();
            // An exception leaving the thread function would end the process, so an error from a
            // handler is logged and the worker goes on.
            try {
                job();
            } catch (const std::exception& e) {
                Log::Error(std::string("Ad network: ") + e.what());
            }
            lk.lock();
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
    }

    // Takes the lock itself, so callers must have released it first. Jobs may post further jobs.
    void Post(std::function<void()> job) {
        {
            std::lock_guard lk(m);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }
    // Must not be called from a job or an event handler on the worker: busy stays true until that
    // job returns, so the wait would never end. Pending timers don't count as work here.
    void WaitIdle() {
        std::unique_lock lk(m);
        idle.wait(lk, [this] { return jobs.empty() && !busy; });
    }
    // Worker side: runs `fn` once `delay` seconds of the network's clock have passed.
    void After(double delay, std::function<void()> fn) {
        std::lock_guard lk(m);
        timers.push_back({now + delay, ++seq, std::move(fn)});
    }

    static AdInfo Info(AdFormat f, const std::string& id) { return {id, f, "Local", 0.0}; }

    // Like the other Raise helpers, treats any format but Interstitial as Rewarded; Load and Show
    // are called with just those two, as banners take their own path. Call it without the lock, as
    // handlers may call the SDK again.
    void RaiseLoaded(AdFormat f, const std::string& id) {
        const AdInfo info = Info(f, id);
        if (f == AdFormat::Interstitial) AdMediationSdk::Interstitial::OnAdLoadedEvent.Raise(id, info);
        else AdMediationSdk::Rewarded::OnAdLoadedEvent.Raise(id, info);
    }
    void RaiseLoadFailed(AdFormat f, const std::string& id, const AdErrorInfo& e) {
        if (f == AdFormat::Interstitial) AdMediationSdk::Interstitial::OnAdLoadFailedEvent.Raise(id, e);
        else AdMediationSdk::Rewarded::OnAdLoadFailedEvent.Raise(id, e);
    }
    void RaiseDisplayed(AdFormat f, const std::string& id) {
        const AdInfo info = Info(f, id);
        if (f == AdFormat::Interstitial) AdMediationSdk::Interstitial::OnAdDisplayedEvent.Raise(id, info);
        else AdMediationSdk::Rewarded::OnAdDisplayedEvent.Raise(id, info);
    }
    void RaiseDisplayFailed(AdFormat f, const std::string& id, const AdErrorInfo& e) {
        const AdInfo info = Info(f, id);
        if (f == AdFormat::Interstitial) AdMediationSdk::Interstitial::OnAdDisplayFailedEvent.Raise(id, e, info);
        else AdMediationSdk::Rewarded::OnAdDisplayFailedEvent.Raise(id, e, info);
    }
    void RaiseHidden(AdFormat f, const std::string& id) {
        const AdInfo info = Info(f, id);
        if (f == AdFormat::Interstitial) AdMediationSdk::Interstitial::OnAdHiddenEvent.Raise(id, info);
        else AdMediationSdk::Rewarded::OnAdHiddenEvent.Raise(id, info);
    }

    // Outcome and delay are fixed at the time of the call, but delivered later: a load whose job
    // runs at clock time 10 with a delay of 2 sets a timer for 12, and the unit changes state in
    // the Advance that reaches it.
    void Load(AdFormat f, const std::string& id) {
        AdErrorInfo error;
        double delay = 0;
        {
            std::lock_guard lk(m);
            // Counted before the check below, so a request ignored because a load is running still
            // shows in loadRequests().
            ++loads[static_cast<int>(f)];
            Unit& u = units[{f, id}];
            if (u.loading) return;  // one load at a time per ad unit
            u.loading = true;
            // Loading again gives up an ad that was ready, until the new load succeeds.
            u.ready = false;
            // No fill comes first and doesn't use up one of the failNextLoads.
            if (!settings.fill) {
                error = {kAdErrorNoFill, "No fill"};
            } else if (settings.failNextLoads > 0) {
                --settings.failNextLoads;
                error = {kAdErrorNetwork, "Network error"};
            }
            delay = settings.loadDelay;
        }
        Post([this, f, id, error, delay] {
            After(delay, [this, f, id, error] {
                {
                    // The unit is updated before the event is raised, so a handler that asks
                    // whether the ad is ready, or shows it straight away, sees the new state.
                    std::lock_guard lk(m);
                    Unit& u = units[{f, id}];
                    u.loading = false;
                    u.ready = error.code == 0;
                }
                if (error.code == 0) RaiseLoaded(f, id);
                else RaiseLoadFailed(f, id, error);
            });
        });
    }

    // Looks the unit up without creating an entry, so an id never loaded is simply not ready.
    bool Ready(AdFormat f, const std::string& id) const {
        std::lock_guard lk(m);
        auto it = units.find({f, id});
        return it != units.end() && it->second.ready;
    }

    // The checks run on the caller's thread and mark the overlay as showing at once, so a second
    // Show fails even before the worker has raised the displayed event. All the events, failures
    // included, come from the worker.
    void Show(AdFormat f, const std::string& id) {
        AdErrorInfo error;
        double length = 0;
        {
            std::lock_guard lk(m);
            Unit& u = units[{f, id}];
            // A unit refused because another ad is on show keeps its loaded ad; the simulated
            // display failure below uses it up.
            if (overlay.showing) {
                error = {kAdErrorAlreadyShowing, "Another ad is on show"};
            } else if (!u.ready) {
                error = {kAdErrorNotReady, "No ad ready"};
            } else if (settings.failNextShows > 0) {
                --settings.failNextShows;
                u.ready = false;
                error = {kAdErrorNetwork, "The ad failed to display"};
            } else {
                u.ready = false;
                overlay = {true, f, id, static_cast<float>(settings.adLength)};
                rewardGranted = false;
                length = settings.adLength;
            }
        }
        if (error.code != 0) {
            Post([this, f, id, error] { RaiseDisplayFailed(f, id, error); });
            return;
        }
        Post([this, f, id, length] {
            {
                std::lock_guard lk(m);
                adEnd = now + length;
            }
            RaiseDisplayed(f, id);
        });
    }

    // Worker side: ends the ad on show, if any.
    void Close() {
        AdFormat f;
        std::string id;
        {
            // The overlay is cleared before the hidden event, so a handler can show the next ad
            // from inside it, and a second Close finds nothing to end. Closing a rewarded ad
            // before its time is up skips the reward, since Advance grants it only while the ad is
            // showing.
            std::lock_guard lk(m);
            if (!overlay.showing) return;
            overlay.showing = false;
            overlay.secondsLeft = 0;
            f = overlay.format;
            id = overlay.adUnitId;
        }
        RaiseHidden(f, id);
    }

    // Worker side: the clock moves on by `seconds`.
    void Advance(double seconds) {
        {
            std::lock_guard lk(m);
            now += seconds;
        }
        // Takes one timer per pass and runs it unlocked, searching afresh each time because its
        // function may add more. With the clock at 2, timers (at 2, seq 5), (at 2, seq 6) and (at
        // 1, seq 7) run as 7, 5, 6.
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard lk(m);
                auto due = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
                    return a.at != b.at ? a.at < b.at : a.seq < b.seq;
                });
                // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less
                // than 1 and would otherwise miss a timer set for 1.
                if (due == timers.end() || due->at > now + 1e-9) break;
                fn = std::move(due->fn);
                timers.erase(due);
            }
            fn();
        }
        bool grant = false, close = false;
        AdFormat f = AdFormat::Rewarded;
        std::string id;
        AdReward reward;
        {
            std::lock_guard lk(m);
            if (!overlay.showing) return;
            overlay.secondsLeft = static_cast<float>(std::max(0.0, adEnd - now));
            if (now + 1e-9 < adEnd) return;
            f = overlay.format;
            id = overlay.adUnitId;
            // With autoClose off, a finished ad stays on show and each later Advance comes through
            // here again; rewardGranted keeps the reward to one per show.
            grant = f == AdFormat::Rewarded && !rewardGranted;
            rewardGranted = true;
            reward = settings.reward;
            close = settings.autoClose;
        }
        // The reward is raised before Close, so handlers hear of it before the ad is reported
        // hidden.
        if (grant) AdMediationSdk::Rewarded::OnAdReceivedRewardEvent.Raise(id, reward, Info(f, id));
        if (close) Close();
    }

    // Reads shared state without locking; the caller must hold the lock.
    bool NothingToDo() const { return jobs.empty() && !busy && timers.empty() && !overlay.showing; }
};

LocalAds::LocalAds() : impl_(std::make_unique<Impl>()) {}
// Clears the global pointer so that a later Tick or reset doesn't reach a destroyed object.
LocalAds::~LocalAds() {
    if (localCreated == this) localCreated = nullptr;
}

LocalAds& LocalAds::Instance() {
    static LocalAds ads;
    localCreated = &ads;
    return ads;
}

// Loads and shows already asked for keep the delay, outcome and length they took; the reward and
// autoClose are read when an ad ends, so changes to those reach an ad already on show.
void LocalAds::Configure(const LocalAdSettings& settings) {
    std::lock_guard lk(impl_->m);
    impl_->settings = settings;
}
LocalAdSettings LocalAds::settings() const {
    std::lock_guard lk(impl_->m);
    return impl_->settings;
}

// Waits first, so no job is halfway through the state being cleared, which also means it can't be
// called from the worker. Timers are dropped unrun: the loads or initialisation they stood for
// never report back.
void LocalAds::Reset() {
    impl_->WaitIdle();
    std::lock_guard lk(impl_->m);
    Impl& s = *impl_;
    s.settings = LocalAdSettings{};
    s.sdkKey.clear();
    s.initialized = false;
    s.banners.clear();
    s.units.clear();
    s.overlay = AdOverlayState{};
    s.adEnd = 0;
    s.rewardGranted = false;
    std::fill(std::begin(s.loads), std::end(s.loads), 0);
    s.now = 0;
    s.timers.clear();
}

int LocalAds::loadRequests(AdFormat format) const {
    std::lock_guard lk(impl_->m);
    return impl_->loads[static_cast<int>(format)];
}
std::thread::id LocalAds::eventThread() const { return impl_->workerId; }

void LocalAds::SetSdkKey(const std::string& key) {
    std::lock_guard lk(impl_->m);
    impl_->sdkKey = key;
}

void LocalAds::InitializeSdk() {
    double delay;
    {
        std::lock_guard lk(impl_->m);
        if (impl_->sdkKey.empty()) Log::Warning("Ad mediation: initialising without an SDK key");
        delay = impl_->settings.initDelay;
    }
    // The bare pointer stays valid in jobs and timers because Impl's destructor joins the worker
    // before the state goes away.
    Impl* s = impl_.get();
    s->Post([s, delay] {
        s->After(delay, [s] {
            {
                std::lock_guard lk(s->m);
                s->initialized = true;
            }
            AdMediationSdk::OnSdkInitializedEvent.Raise(AdSdkConfiguration{true, "ZZ"});
        });
    });
}

bool LocalAds::IsInitialized() const {
    std::lock_guard lk(impl_->m);
    return impl_->initialized;
}

// Creating a banner again moves it but keeps its background and whether it is shown.
void LocalAds::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    std::lock_guard lk(impl_->m);
    BannerState& b = impl_->banners[adUnitId];
    b.created = true;
    b.position = position;
}
void LocalAds::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    std::lock_guard lk(impl_->m);
    // May run before CreateBanner and then makes an entry that isn't created yet, which is why
    // ShowBanner checks created and not just that the entry exists.
    impl_->banners[adUnitId].background = color;
}
void LocalAds::ShowBanner(const std::string& adUnitId) {
    std::lock_guard lk(impl_->m);
    auto it = impl_->banners.find(adUnitId);
    if (it == impl_->banners.end() || !it->second.created) {
        Log::Warning("Ad mediation: banner \"" + adUnitId + "\" shown before it was created");
        return;
    }
    it->second.shown = true;
}
void LocalAds::HideBanner(const std::string& adUnitId) {
    std::lock_guard lk(impl_->m);
    auto it = impl_->banners.find(adUnitId);
    if (it != impl_->banners.end()) it->second.shown = false;
}
BannerState LocalAds::Banner(const std::string& adUnitId) const {
    std::lock_guard lk(impl_->m);
    auto it = impl_->banners.find(adUnitId);
    return it == impl_->banners.end() ? BannerState{} : it->second;
}

void LocalAds::LoadInterstitial(const std::string& id) { impl_->Load(AdFormat::Interstitial, id); }
bool LocalAds::IsInterstitialReady(const std::string& id) const { return impl_->Ready(AdFormat::Interstitial, id); }
void LocalAds::ShowInterstitial(const std::string& id) { impl_->Show(AdFormat::Interstitial, id); }
void LocalAds::LoadRewardedAd(const std::string& id) { impl_->Load(AdFormat::Rewarded, id); }
bool LocalAds::IsRewardedAdReady(const std::string& id) const { return impl_->Ready(AdFormat::Rewarded, id); }
void LocalAds::ShowRewardedAd(const std::string& id) { impl_->Show(AdFormat::Rewarded, id); }

AdOverlayState LocalAds::Overlay() const {
    std::lock_guard lk(impl_->m);
    return impl_->overlay;
}

// Posted so that the hidden event comes from the worker like the others; the overlay may still
// read as showing until the job has run.
void LocalAds::CloseAd() {
    Impl* s = impl_.get();
    s->Post([s] { s->Close(); });
}

// Waits for the worker, so events due within this step have been raised by the time it returns.
// When nothing is pending it just moves the clock and spares the switch of threads. Not to be
// called from an event handler on the worker, because of that wait.
void LocalAds::Tick(double seconds) {
    Impl* s = impl_.get();
    {
        std::lock_guard lk(s->m);
        if (s->NothingToDo()) {
            s->now += seconds;
            return;
        }
    }
    s->Post([s, seconds] { s->Advance(seconds); });
    s->WaitIdle();
}

// ---- the SDK facade ----

AdMediationBackend& AdMediationSdk::Backend() {
    // An installed backend wins; otherwise the first call creates the local network.
    if (mediationBackend) return *mediationBackend;
    return LocalAds::Instance();
}
void AdMediationSdk::SetBackend(AdMediationBackend* backend) { mediationBackend = backend; }

void AdMediationSdk::SetSdkKey(const std::string& key) { Backend().SetSdkKey(key); }
void AdMediationSdk::InitializeSdk() { Backend().InitializeSdk(); }
bool AdMediationSdk::IsInitialized() { return Backend().IsInitialized(); }
void AdMediationSdk::CreateBanner(const std::string& id, BannerPosition p) { Backend().CreateBanner(id, p); }
void AdMediationSdk::SetBannerBackgroundColor(const std::string& id, Color c) {
    Backend().SetBannerBackgroundColor(id, c);
}
void AdMediationSdk::ShowBanner(const std::string& id) { Backend().ShowBanner(id); }
void AdMediationSdk::HideBanner(const std::string& id) { Backend().HideBanner(id); }
BannerState AdMediationSdk::Banner(const std::string& id) { return Backend().Banner(id); }
void AdMediationSdk::LoadInterstitial(const std::string& id) { Backend().LoadInterstitial(id); }
bool AdMediationSdk::IsInterstitialReady(const std::string& id) { return Backend().IsInterstitialReady(id); }
void AdMediationSdk::ShowInterstitial(const std::string& id) { Backend().ShowInterstitial(id); }
void AdMediationSdk::LoadRewardedAd(const std::string& id) { Backend().LoadRewardedAd(id); }
bool AdMediationSdk::IsRewardedAdReady(const std::string& id) { return Backend().IsRewardedAdReady(id); }
void AdMediationSdk::ShowRewardedAd(const std::string& id) { Backend().ShowRewardedAd(id); }
AdOverlayState AdMediationSdk::Overlay() { return Backend().Overlay(); }
void AdMediationSdk::CloseAd() { Backend().CloseAd(); }

void AdMediationSdk::Tick(double seconds) {
    // The local network's thread starts with its first use, not with every world.
    if (mediationBackend) mediationBackend->Tick(seconds);
    else if (localCreated) localCreated->Tick(seconds);
}

// An event added to the SDK has to be added here too, or its handlers would outlive a world reset.
void AdMediationSdk::ClearEvents() {
    OnSdkInitializedEvent.Clear();
    Interstitial::OnAdLoadedEvent.Clear();
    Interstitial::OnAdLoadFailedEvent.Clear();
    Interstitial::OnAdDisplayedEvent.Clear();
    Interstitial::OnAdClickedEvent.Clear();
    Interstitial::OnAdHiddenEvent.Clear();
    Interstitial::OnAdDisplayFailedEvent.Clear();
    Rewarded::OnAdLoadedEvent.Clear();
    Rewarded::OnAdLoadFailedEvent.Clear();
    Rewarded::OnAdDisplayedEvent.Clear();
    Rewarded::OnAdClickedEvent.Clear();
    Rewarded::OnAdHiddenEvent.Clear();
    Rewarded::OnAdDisplayFailedEvent.Clear();
    Rewarded::OnAdReceivedRewardEvent.Clear();
    Rewarded::OnAdRevenuePaidEvent.Clear();
}

// ---- the ad network ----

namespace {
int networkCalls = 0;

class LocalAdNetwork final : public AdNetworkBackend {
public:
    void Initialize() override {
        // Relies on the facade raising the count before it calls the backend: the message appears
        // on the first call and not on repeats.
        if (networkCalls == 1) Log::Info("Ad network initialised");
    }
};
LocalAdNetwork localNetwork;

const ResetHook resetAds([] {
    // Handlers go first: Reset waits for queued jobs, and an event those still raise must not
    // reach handlers from the old world.
    AdMediationSdk::ClearEvents();
    if (localCreated) localCreated->Reset();
    mediationBackend = nullptr;
    networkBackend = nullptr;
    networkCalls = 0;
});
}  // namespace

void AdNetworkSdk::Initialize() {
    ++networkCalls;
    (networkBackend ? *networkBackend : static_cast<AdNetworkBackend&>(localNetwork)).Initialize();
}
int AdNetworkSdk::initializeCalls() { return networkCalls; }
void AdNetworkSdk::SetBackend(AdNetworkBackend* backend) { networkBackend = backend; }

// ---- the overlay ----

void AdOverlay::Start() {
    if (Button* b = closeButton.get()) b->onClick.AddListener([] { AdMediationSdk::CloseAd(); });
    // Sets the right visibility at once instead of leaving the scene's initial state until the
    // first LateUpdate.
    Refresh();
}

void AdOverlay::LateUpdate() { Refresh(); }

// Works from a copy of the overlay state and switches objects only when their visibility differs.
// Without an installed backend, asking for that state creates the local network.
void AdOverlay::Refresh() {
    const AdOverlayState state = AdMediationSdk::Overlay();
    if (GameObject* f = fullScreen.get(); f && f->activeSelf() != state.showing) f->SetActive(state.showing);
    if (TextLabel* label = countdown.get()) {
        // Rounds up, so 4.2 seconds reads 5, and the number disappears only when the time is
        // really over.
        const int left = static_cast<int>(std::ceil(state.secondsLeft));
        const std::string kind = FormatName(state.format);
        label->SetText(left > 0 ? "Local " + kind + " ad\n" + std::to_string(left) : "Local " + kind + " ad");
    }
    if (GameObject* b = banner.get()) {
        // The banner makes way while a full-screen ad is showing and returns by itself afterwards.
        const bool shown = !state.showing && !bannerId.empty() && AdMediationSdk::Banner(bannerId).shown;
        if (b->activeSelf() != shown) b->SetActive(shown);
    }
}

}  // namespace engine
