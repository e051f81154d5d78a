#pragma once
// The one ad controller: made in the loader and kept across scene loads. It
// starts the ad SDK, prepares the six ad kinds, reloads full-screen ads when
// they close, retries failed loads with a back-off and logs every SDK event.
// The key and the unit ids come from the ad settings file, never from code.
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/core/Component.h"

namespace dusk {

class AdController : public Behaviour {
public:
    // The one controller: found among the loaded objects on first use, then kept.
    static AdController* Instance();

    std::string _adUnitId;  // the interstitial unit that loads and shows use
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;

    void reflect(FieldVisitor& v) override;
    void awake() override;
    void start() override;

    void InitializeBannerAds();
    void InitializeRewardedInterstitialAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeMRecAds();
    void OnSdkInitialized();

    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadRewardedInterstitialAd();

    void ShowInterstitial();
    void showinters();
    void showrewared();
    void ShowRewardedInterstitialAd();
    void ShowAdIfReady();
    void loadappopen();
    void showbanner();
    void hidebanner();
    void showmrec();
    void hidemrec();
    void setMidInterAdUnitId(const std::string& adUnit);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const AdInfo& info);

    // The delay before the next retry after `attempts` consecutive failures.
    static double retryDelay(int attempts);

private:
    std::string unit(const char* kind) const;
    void subscribeFullScreen(AdKind kind, const char* label, int AdController::*attempts,
                             void (AdController::*reload)());
    std::string defaultInterstitialUnit_;
    bool subscribed_[kAdKindCount] = {};
    bool initSubscribed_ = false;
};

}  // namespace dusk
