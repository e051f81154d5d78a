/*
 * Drives the ad SDK for the game: it starts the SDK, creates the banner views, and loads and shows
 * the full-screen ads. awake and start both set the key and initialize, and the SDK's initialized
 * event then runs the Initialize methods, which add their event handlers once and request the
 * first ads. From there the handlers keep interstitial and rewarded ads coming, loading again
 * after a dismissal or a failure. Handlers that call back into the controller hold a Ref, not a
 * raw pointer, because the SDK's handler lists can outlive it. Unit ids come from the SDK
 * configuration, except that the interstitial one can be replaced.
 */
#include "ads/AdController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dusk {
namespace {
const TypeRegistrar<AdController> regAdController("AdController");

// Stand-in for the controller's cached instance: a handle that reads empty once it is gone.
Ref<AdController>& cachedInstance() {
    static Ref<AdController> instance;
    return instance;
}

constexpr int maxBackoffExponent = 6;  // 2, 4, 8, 16, 32, then 64 s

AdSdk& sdk() { return AdSdk::get(); }
}  // namespace

// Returns the cached controller, or else searches the engine's objects, passing over those about
// to be destroyed, and remembers the first match. Null means there is no engine or no controller;
// a miss is not cached, so the next call searches again.
AdController* AdController::Instance() {
    auto& cached = cachedInstance();
    if (AdController* c = cached.get()) return c;
    if (!Engine::exists()) return nullptr;
    for (auto& o : engine().allObjects())
        if (auto* c = o->getComponent<AdController>(); c && !o->destroyPending()) {
            cached = Ref<AdController>(c);
            return c;
        }
    return nullptr;
}

// The caller raises the count before asking, so the first failure waits 2 s: 1 gives 2, 3 gives 8,
// 6 gives 64, and 10 still gives 64.
double AdController::retryDelay(int attempts) { return std::pow(2.0, std::min(maxBackoffExponent, attempts)); }

// A visitor knows these fields and operations by their strings, so renaming a C++ member does not
// change the name seen outside.
void AdController::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("_adUnitId", _adUnitId);
    v("interstitialRetryAttempt", interstitialRetryAttempt);
    v("rewardedRetryAttempt", rewardedRetryAttempt);
    v("rewardedInterstitialRetryAttempt", rewardedInterstitialRetryAttempt);
    v.operation("InitializeBannerAds", [this] { InitializeBannerAds(); });
    v.operation("InitializeRewardedInterstitialAds", [this] { InitializeRewardedInterstitialAds(); });
    v.operation("loadappopen", [this] { loadappopen(); });
    v.operation("ShowAdIfReady", [this] { ShowAdIfReady(); });
    v.operation("showbanner", [this] { showbanner(); });
    v.operation("hidebanner", [this] { hidebanner(); });
    v.operation("showmrec", [this] { showmrec(); });
    v.operation("hidemrec", [this] { hidemrec(); });
    v.operation("ShowInterstitial", [this] { ShowInterstitial(); });
    v.operation("showinters", [this] { showinters(); });
    v.operation("showrewared", [this] { showrewared(); });
    v.operation("ShowRewardedInterstitialAd", [this] { ShowRewardedInterstitialAd(); });
    v.operation("LoadInterstitial", [this] { LoadInterstitial(); });
    v.operation("LoadRewardedAd", [this] { LoadRewardedAd(); });
    v.operation("LoadRewardedInterstitialAd", [this] { LoadRewardedInterstitialAd(); });
}

std::string AdController::unit(const char* kind) const { return AdSdk::get().config().unit(kind); }

void AdController::awake() {
    // Kept apart from _adUnitId, which may already hold a value or be changed later; showinters
    // uses this one.
    defaultInterstitialUnit_ = unit("interstitial");
    if (_adUnitId.empty()) _adUnitId = defaultInterstitialUnit_;
    sdk().setKey(sdk().config().sdkKey);
    sdk().initialize();
    gameObject()->name = "AdController";
    gameObject()->persistent = true;
}

// The flag keeps a repeated start from adding a second handler, which would run OnSdkInitialized
// twice for one event.
void AdController::start() {
    if (!initSubscribed_) {
        initSubscribed_ = true;
        Ref<AdController> self(this);
        sdk().onInitialized.push_back([self] {
            if (AdController* c = self.get()) c->OnSdkInitialized();
        });
    }
    sdk().setKey(sdk().config().sdkKey);
    sdk().initialize();
}

// App open ads are not requested here. Their first load comes from loadappopen or ShowAdIfReady.
void AdController::OnSdkInitialized() {
    log("Ad SDK initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeRewardedInterstitialAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// The handlers every full-screen kind shares; the interstitial takes a subset.
void AdController::subscribeFullScreen(AdKind kind, const char* label, int AdController::*attempts,
                                       void (AdController::*reload)()) {
    // The counter and the load method arrive as member pointers, so one set of handlers serves
    // each kind: for the interstitial, c->*attempts is interstitialRetryAttempt and reload is
    // LoadInterstitial. Each call adds handlers again, so callers must guard it with subscribed_.
    Ref<AdController> self(this);
    auto& ev = sdk().events(kind);
    const std::string name = label;
    const bool all = kind != AdKind::Interstitial;
    // A successful load resets the count, so the next failure starts again from the 2 s wait.
    ev.loaded.push_back([self, name, attempts](const std::string&, const AdInfo&) {
        log(name + " loaded");
        if (AdController* c = self.get()) c->*attempts = 0;
    });
    // Counts the failure and schedules another load after the backoff. The handle is read once now
    // and again when the delay ends, since the controller may be gone by then.
    ev.loadFailed.push_back([self, name, attempts, reload](const std::string&, AdErrorCode code) {
        log(name + " failed to load with error code: " + adErrorName(code));
        AdController* c = self.get();
        if (!c) return;
        c->*attempts += 1;
        c->invoke(static_cast<float>(retryDelay(c->*attempts)), [self, reload] {
            if (AdController* again = self.get()) (again->*reload)();
        });
    });
    // A display failure loads again at once and leaves the count alone; the backoff applies only
    // if that load fails too.
    ev.displayFailed.push_back([self, name, reload](const std::string&, AdErrorCode code, const AdInfo&) {
        log(name + " failed to display with error code: " + adErrorName(code));
        if (AdController* c = self.get()) (c->*reload)();
    });
    if (all) {
        ev.displayed.push_back([name](const std::string&, const AdInfo&) { log(name + " displayed"); });
        ev.clicked.push_back([name](const std::string&, const AdInfo&) { log(name + " clicked"); });
    }
    // Requests the next ad as soon as this one is closed, so that it can be ready before the next
    // show.
    ev.hidden.push_back([self, name, reload](const std::string&, const AdInfo&) {
        log(name + " dismissed");
        if (AdController* c = self.get()) (c->*reload)();
    });
    if (all)
        ev.reward.push_back(
            [name](const std::string&, const AdReward&, const AdInfo&) { log(name + " received reward"); });
    ev.revenue.push_back([name](const std::string&, const AdInfo&) { log(name + " revenue paid"); });
}

void AdController::InitializeInterstitialAds() {
    // Must be a reference: with a copy, setting it would not reach subscribed_ and each call would
    // add the handlers again.
    auto& done = subscribed_[static_cast<int>(AdKind::Interstitial)];
    if (!done) {
        done = true;
        Ref<AdController> self(this);
        // App open ads have no Initialize method of their own, so their dismissal handler is added
        // under the interstitial's guard.
        sdk().events(AdKind::AppOpen).hidden.push_back([self](const std::string& u, const AdInfo& info) {
            if (AdController* c = self.get()) c->OnAppOpenDismissedEvent(u, info);
        });
        subscribeFullScreen(AdKind::Interstitial, "Interstitial", &AdController::interstitialRetryAttempt,
                            &AdController::LoadInterstitial);
    }
    LoadInterstitial();
}

void AdController::InitializeRewardedAds() {
    auto& done = subscribed_[static_cast<int>(AdKind::Rewarded)];
    if (!done) {
        done = true;
        subscribeFullScreen(AdKind::Rewarded, "Rewarded ad", &AdController::rewardedRetryAttempt,
                            &AdController::LoadRewardedAd);
    }
    LoadRewardedAd();
}

// Also exposed as an operation, so it may run more than once; later runs only request another
// load.
void AdController::InitializeRewardedInterstitialAds() {
    auto& done = subscribed_[static_cast<int>(AdKind::RewardedInterstitial)];
    if (!done) {
        done = true;
        subscribeFullScreen(AdKind::RewardedInterstitial, "Rewarded interstitial ad",
                            &AdController::rewardedInterstitialRetryAttempt, &AdController::LoadRewardedInterstitialAd);
    }
    LoadRewardedInterstitialAd();
}

namespace {
// Banner and medium rectangle: logged only, no retry.
void subscribeView(AdKind kind, const std::string& name) {
    // These handlers capture just the name and never touch the controller, so they need no handle.
    auto& ev = AdSdk::get().events(kind);
    ev.loaded.push_back([name](const std::string&, const AdInfo&) { log(name + " loaded"); });
    ev.loadFailed.push_back([name](const std::string&, AdErrorCode code) {
        log(name + " failed to load with error code: " + adErrorName(code));
    });
    ev.clicked.push_back([name](const std::string&, const AdInfo&) { log(name + " clicked"); });
    ev.revenue.push_back([name](const std::string&, const AdInfo&) { log(name + " revenue paid"); });
}
}  // namespace

void AdController::InitializeBannerAds() {
    auto& done = subscribed_[static_cast<int>(AdKind::Banner)];
    if (!done) {
        done = true;
        subscribeView(AdKind::Banner, "Banner ad");
    }
    // Creation sits outside the guard and is requested on every call. The colour must be set on
    // the same unit that was created.
    const std::string u = unit("banner");
    sdk().createBanner(u, AdPosition::TopCenter);
    sdk().setBannerBackgroundColor(u, Color{0, 0, 0, 1});
}

void AdController::InitializeMRecAds() {
    auto& done = subscribed_[static_cast<int>(AdKind::MRec)];
    if (!done) {
        done = true;
        subscribeView(AdKind::MRec, "MRec ad");
    }
    sdk().createMRec(unit("mrec"), AdPosition::BottomCenter);
}

// Reads _adUnitId at the time of the call, so retries and reloads follow a unit changed in
// between.
void AdController::LoadInterstitial() { sdk().loadInterstitial(_adUnitId); }
void AdController::LoadRewardedAd() { sdk().loadRewardedAd(unit("rewarded")); }
void AdController::LoadRewardedInterstitialAd() { sdk().loadRewardedInterstitialAd(unit("rewardedInterstitial")); }

// Does nothing when no ad is ready for the current unit, and starts no load either; loading is
// left to the event handlers.
void AdController::ShowInterstitial() {
    if (sdk().isInterstitialReady(_adUnitId)) sdk().showInterstitial(_adUnitId);
}
// Unlike ShowInterstitial, this asks for the configured unit without checking readiness, and
// setMidInterAdUnitId does not affect it.
void AdController::showinters() { sdk().showInterstitial(defaultInterstitialUnit_); }
void AdController::showrewared() { sdk().showRewardedAd(unit("rewarded")); }
void AdController::ShowRewardedInterstitialAd() {
    const std::string u = unit("rewardedInterstitial");
    if (sdk().isRewardedInterstitialAdReady(u)) sdk().showRewardedInterstitialAd(u);
}
// When no ad is ready this only starts a load and shows nothing, so the caller has to ask again
// later.
void AdController::ShowAdIfReady() {
    const std::string u = unit("appOpen");
    if (sdk().isAppOpenAdReady(u))
        sdk().showAppOpenAd(u);
    else
        sdk().loadAppOpenAd(u);
}
void AdController::loadappopen() { sdk().loadAppOpenAd(unit("appOpen")); }
void AdController::showbanner() { sdk().showBanner(unit("banner")); }
void AdController::hidebanner() { sdk().hideBanner(unit("banner")); }
void AdController::showmrec() { sdk().showMRec(unit("mrec")); }
void AdController::hidemrec() { sdk().hideMRec(unit("mrec")); }
// Only stores the id. Nothing is loaded for the new unit until the next LoadInterstitial.
void AdController::setMidInterAdUnitId(const std::string& adUnit) { _adUnitId = adUnit; }
// Keeps app open ads going after each dismissal. A failed load is not retried, since hidden is the
// only app open event handled here.
void AdController::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) { loadappopen(); }

}  // namespace dusk
