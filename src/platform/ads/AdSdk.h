#pragma once
// The ad mediation SDK as the game sees it: a key, initialisation, full-screen
// ads (interstitial, rewarded, rewarded interstitial, app-open) loaded and
// shown by unit id, a banner and a medium rectangle, and per-kind events.
//
// Events are queued by the provider and delivered on the main thread in the
// frame's late phase, in the order they happened. A provider that stands in
// for a network (TestAdProvider) is the built-in one; settings (key, unit ids,
// test fill behaviour) come from config/ads.json.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace dusk {

enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner, MRec };
constexpr int kAdKindCount = 6;
const char* adKindName(AdKind k);  // "interstitial", "rewarded", "rewardedInterstitial", "appOpen", "banner", "mrec"

enum class AdPosition { TopCenter, BottomCenter, TopLeft, TopRight, BottomLeft, BottomRight, Centered };

enum class AdErrorCode {
    Unspecified = -1,
    NoFill = 204,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NotInitialized = -5601,
    InvalidAdUnit = -5602,
    NotReady = -24,
    AlreadyShowing = -23,
    Disabled = -5700,
};
// The code's name ("NoFill"), as written into log lines.
const char* adErrorName(AdErrorCode code);

struct AdInfo {
    std::string adUnitId;
    std::string format;  // the kind's name
    std::string networkName;
    double revenue = 0;  // per impression, in dollars
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdEvents {
    using Info = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
    using Failed = std::function<void(const std::string& adUnitId, AdErrorCode code)>;
    using DisplayFailed = std::function<void(const std::string& adUnitId, AdErrorCode code, const AdInfo& info)>;
    using Reward = std::function<void(const std::string& adUnitId, const AdReward& reward, const AdInfo& info)>;
    std::vector<Info> loaded;
    std::vector<Failed> loadFailed;
    std::vector<DisplayFailed> displayFailed;
    std::vector<Info> displayed;
    std::vector<Info> clicked;
    std::vector<Info> hidden;
    std::vector<Reward> reward;
    std::vector<Info> revenue;
};

// What a provider reports; the SDK queues it and delivers it in the late phase.
struct AdEvent {
    enum class Type { Initialized, Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Hidden, Reward, Revenue };
    Type type = Type::Loaded;
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    AdErrorCode code = AdErrorCode::Unspecified;
    AdInfo info;
    AdReward reward;
};
const char* adEventName(AdEvent::Type t);

// A test-mode ad on screen: the desktop renderer draws it as a labelled box.
struct AdPlaceholder {
    AdKind kind;
    std::string adUnitId;
    std::string label;  // e.g. "TEST AD - interstitial - tap or press any key to close"
    AdPosition position;
    Color background;
    bool fullScreen;
};

// Settings read from config/ads.json.
struct AdConfig {
    bool enabled = false;
    std::string sdkKey;
    std::map<std::string, std::string> units;  // "interstitial", "rewarded", ... and any extra names
    // Test provider behaviour.
    enum class Fill { Always, Never, FailThenFill };
    Fill fill = Fill::Always;
    int failCount = 0;        // FailThenFill: failures per unit before the first fill
    double delaySeconds = 0;  // from a load request to its outcome (real time)
    AdErrorCode failCode = AdErrorCode::NoFill;
    // Per ad kind ("interstitial", "banner" ...), in place of the three above:
    // "test": {"kinds": {"interstitial": {"fill": "failThenFill", "failCount": 2}}}.
    struct KindFill {
        Fill fill = Fill::Always;
        int failCount = 0;
        AdErrorCode failCode = AdErrorCode::NoFill;
    };
    std::map<std::string, KindFill> kinds;
    double revenue = 0.001;

    std::string unit(std::string_view name) const;  // "" when absent
    static constexpr size_t sdkKeyLength = 86;
    // 86 letters, digits, hyphens or underscores.
    static bool validSdkKey(std::string_view key);
    // Parses JSON text; false with a reason on bad data.
    static bool parse(std::string_view json, AdConfig& out, std::string& error);
    // Reads a file; a missing or bad file logs one line naming it and gives a disabled config.
    static AdConfig load(const std::string& path);
    static std::string defaultPath();  // <source dir>/config/ads.json
};

class AdSdk;

class AdProvider {
public:
    virtual ~AdProvider() = default;
    virtual void initialize(AdSdk& sdk, const std::string& key) = 0;
    virtual void load(AdSdk& sdk, AdKind kind, const std::string& adUnitId) = 0;
    virtual void show(AdSdk& sdk, AdKind kind, const std::string& adUnitId) = 0;
    virtual bool isReady(AdKind kind, const std::string& adUnitId) const = 0;
    // Banner and medium rectangle.
    virtual void create(AdSdk& sdk, AdKind kind, const std::string& adUnitId, AdPosition position) = 0;
    virtual void setVisible(AdSdk& sdk, AdKind kind, const std::string& adUnitId, bool visible) = 0;
    virtual void setBackground(AdKind kind, const std::string& adUnitId, Color c) = 0;
    // Once per frame, real seconds since the last; anyInput: a key, button or tap this frame.
    virtual void tick(AdSdk& sdk, double now, bool anyInput) = 0;
    virtual std::vector<AdPlaceholder> placeholders() const = 0;
};

class AdSdk : public System {
public:
    // Through the current engine.
    static AdSdk& get();

    void setKey(std::string key) { key_ = std::move(key); }
    const std::string& key() const { return key_; }
    // Asked again after it completed, the initialised event is reported once more.
    void initialize();
    bool isInitialized() const { return initialized_; }
    std::vector<std::function<void()>> onInitialized;

    AdEvents& events(AdKind kind) { return events_[static_cast<int>(kind)]; }

    void load(AdKind kind, const std::string& adUnitId);
    void show(AdKind kind, const std::string& adUnitId);
    bool isReady(AdKind kind, const std::string& adUnitId) const;
    void loadInterstitial(const std::string& u) { load(AdKind::Interstitial, u); }
    void showInterstitial(const std::string& u) { show(AdKind::Interstitial, u); }
    bool isInterstitialReady(const std::string& u) const { return isReady(AdKind::Interstitial, u); }
    void loadRewardedAd(const std::string& u) { load(AdKind::Rewarded, u); }
    void showRewardedAd(const std::string& u) { show(AdKind::Rewarded, u); }
    bool isRewardedAdReady(const std::string& u) const { return isReady(AdKind::Rewarded, u); }
    void loadRewardedInterstitialAd(const std::string& u) { load(AdKind::RewardedInterstitial, u); }
    void showRewardedInterstitialAd(const std::string& u) { show(AdKind::RewardedInterstitial, u); }
    bool isRewardedInterstitialAdReady(const std::string& u) const { return isReady(AdKind::RewardedInterstitial, u); }
    void loadAppOpenAd(const std::string& u) { load(AdKind::AppOpen, u); }
    void showAppOpenAd(const std::string& u) { show(AdKind::AppOpen, u); }
    bool isAppOpenAdReady(const std::string& u) const { return isReady(AdKind::AppOpen, u); }

    void createBanner(const std::string& u, AdPosition p) { create(AdKind::Banner, u, p); }
    void setBannerBackgroundColor(const std::string& u, Color c);
    void showBanner(const std::string& u) { setVisible(AdKind::Banner, u, true); }
    void hideBanner(const std::string& u) { setVisible(AdKind::Banner, u, false); }
    void createMRec(const std::string& u, AdPosition p) { create(AdKind::MRec, u, p); }
    void showMRec(const std::string& u) { setVisible(AdKind::MRec, u, true); }
    void hideMRec(const std::string& u) { setVisible(AdKind::MRec, u, false); }

    // Test placeholders on screen now (the desktop renderer draws them).
    static std::vector<AdPlaceholder> visiblePlaceholders();
    // A full-screen test ad covers the game (it takes the next input); the UI is told.
    bool showingFullScreen() const;

    // The settings (config/ads.json unless replaced) and the provider they made.
    const AdConfig& config() {
        ensureConfigured();
        return config_;
    }
    // Replaces the settings and the provider (a TestAdProvider, or a disabled one).
    void configure(const AdConfig& config);
    void setProvider(std::unique_ptr<AdProvider> provider);
    AdProvider* provider() const { return provider_.get(); }

    // Providers report here; delivered in the late phase.
    void post(AdEvent event);
    // Delivered events, oldest first (tests, logs).
    const std::vector<AdEvent>& delivered() const { return delivered_; }
    // What the game asked for, per kind (a banner's create counts as a load).
    struct Requests {
        int loads = 0, shows = 0, hides = 0;
    };
    const Requests& requests(AdKind kind) const { return requests_[static_cast<int>(kind)]; }
    // A tap that the UI saw; a full-screen test ad takes it.
    void notifyInput() { inputSeen_ = true; }

    AdSdk();
    void late(Engine& e) override;

private:
    void create(AdKind kind, const std::string& u, AdPosition p);
    void setVisible(AdKind kind, const std::string& u, bool visible);
    void deliver(const AdEvent& ev);
    // The UI learns whether a full-screen ad covers it, whenever that may have changed.
    void tellUI();
    bool toldCovering_ = false;
    std::string key_;
    bool initialized_ = false;
    bool initRequested_ = false;
    AdEvents events_[kAdKindCount];
    Requests requests_[kAdKindCount];
    AdConfig config_;
    std::unique_ptr<AdProvider> provider_;
    std::deque<AdEvent> queue_;
    std::vector<AdEvent> delivered_;
    bool inputSeen_ = false;
    bool configured_ = false;
    void ensureConfigured();
};

}  // namespace dusk
