// The ad layer on the test-mode SDK: start-up, the back-off of failed loads,
// handlers subscribed once, the rotator's picks and the timed scheduler.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Log.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// kInter is the interstitial unit in the settings below; the other two appear only in rotation
// lists.
const char* kInter = "0a1b2c3d4e5f6071";
const char* kSecond = "5f60718293a4b5c6";
const char* kThird = "60718293a4b5c6d7";

// Settings with every kind filled in except the rewarded interstitial, whose "-" fails as an
// invalid unit whatever the fill mode. failCount matters to FailThenFill, which fails that many
// loads first.
AdConfig config(AdConfig::Fill fill, int failCount = 0) {
    AdConfig c;
    c.enabled = true;
    c.sdkKey = "key-from-settings";
    c.units = {{"interstitial", kInter},        {"rewarded", "1b2c3d4e5f607182"}, {"rewardedInterstitial", "-"},
               {"appOpen", "2c3d4e5f60718293"}, {"banner", "3d4e5f60718293a4"},   {"mrec", "4e5f60718293a4b5"}};
    c.fill = fill;
    c.failCount = failCount;
    return c;
}

// Counts whole lines that match exactly, so a changed word in a log message gives 0.
size_t count(const std::string& line) {
    const auto& l = LogSink::lines();
    return static_cast<size_t>(std::count(l.begin(), l.end(), line));
}

// The harness is built in the initialiser list because the constructor's body already needs its
// engine.
struct AdRig {
    explicit AdRig(AdConfig c, double frameTime = 0.01) : h(frameTime) {
        // The SDK gets its settings before the object is activated, since activation is what
        // starts the controller.
        AdSdk::get().configure(c);
        GameObject* o = h.engine->create("Loader");
        controller = o->addComponent<AdController>();
        h.engine->activateNow(o);
    }
    test::Harness h;
    AdController* controller = nullptr;
};

TEST(AdController, StartsTheSdkWithTheKeyAndPreparesEveryKindOnce) {
    AdRig rig(config(AdConfig::Fill::Always));
    rig.h.run(0.5);
    AdSdk& sdk = AdSdk::get();
    EXPECT_EQ(sdk.key(), "key-from-settings");
    // The object was created as "Loader"; the controller renames it and makes it persistent.
    EXPECT_EQ(rig.controller->gameObject()->name, "AdController");
    EXPECT_TRUE(rig.controller->gameObject()->persistent);
    EXPECT_EQ(count("Ad SDK initialized"), 1u);
    EXPECT_EQ(count("Interstitial loaded"), 1u);
    EXPECT_EQ(count("Rewarded ad loaded"), 1u);
    // Its unit is a placeholder the settings never fill in, so it fails and keeps retrying.
    EXPECT_EQ(count("Rewarded interstitial ad failed to load with error code: InvalidAdUnit"), 1u);
    // Half a second covers the first failure but not the retry 2 s later, so exactly one attempt
    // is counted.
    EXPECT_EQ(rig.controller->rewardedInterstitialRetryAttempt, 1);
    EXPECT_EQ(count("Banner ad loaded"), 1u);
    EXPECT_EQ(count("MRec ad loaded"), 1u);
    EXPECT_EQ(rig.controller->_adUnitId, kInter);
    EXPECT_TRUE(sdk.isInterstitialReady(kInter));
    // Searches each line for the key as a substring, so a message that merely contains it fails
    // too.
    for (const auto& line : LogSink::lines())
        EXPECT_EQ(line.find("key-from-settings"), std::string::npos) << "the key is never logged: " << line;
}

TEST(AdController, FailedLoadsBackOffTwoToSixtyFourSecondsAndASuccessResets) {
    // Seven failures, then the unit fills.
    AdRig rig(config(AdConfig::Fill::FailThenFill, 7));
    std::vector<double> failedAt;
    // A second handler beside the controller's own notes the game time of each failure. It is
    // added before the first run so that no failure is missed.
    AdSdk::get().events(AdKind::Interstitial).loadFailed.push_back([&](const std::string&, AdErrorCode) {
        failedAt.push_back(engine().time().time());
    });
    // The failures fall near 0, 2, 6, 14, 30, 62 and 126 s and the success near 190 s; the last
    // second leaves room for the load itself.
    rig.h.run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    ASSERT_EQ(failedAt.size(), 7u);
    const double expected[] = {2, 4, 8, 16, 32, 64};
    // Seven failures give six gaps. The tolerance of 0.03 s is three frames of 0.01 s.
    for (size_t i = 0; i + 1 < failedAt.size(); ++i)
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i], 0.03) << "retry after failure " << i + 1;
    EXPECT_EQ(count("Interstitial failed to load with error code: NoFill"), 7u);
    EXPECT_EQ(count("Interstitial loaded"), 1u);
    EXPECT_EQ(rig.controller->interstitialRetryAttempt, 0) << "a success resets the counter";

    // After the reset the next failure waits 2 s again.
    AdSdk::get().configure(config(AdConfig::Fill::Never));
    failedAt.clear();
    // Asks by hand, because after a success no retry is pending.
    rig.controller->LoadInterstitial();
    // Long enough for the retry at 2 s and too short for the one after it, which would come 4 s
    // later.
    rig.h.run(2.5);
    ASSERT_EQ(failedAt.size(), 2u);
    EXPECT_NEAR(failedAt[1] - failedAt[0], 2.0, 0.03);
}

TEST(AdController, RetryDelayTable) {
    // The delay doubles up to the sixth attempt and then stays at 64; 40 shows that a long run of
    // failures neither overflows nor grows.
    const std::pair<int, double> table[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
    for (auto [attempts, seconds] : table) EXPECT_EQ(AdController::retryDelay(attempts), seconds) << attempts;
}

TEST(AdController, RetriesWaitWhilePausedAndKeepTheirTimeAcrossASceneLoad) {
    AdRig rig(config(AdConfig::Fill::Never));
    rig.h.run(0.1);
    EXPECT_EQ(count("Interstitial failed to load with error code: NoFill"), 1u);
    // The retry counts game time, so five real seconds at scale 0 bring it no nearer.
    engine().time().setTimeScale(0);
    rig.h.run(5);
    EXPECT_EQ(count("Interstitial failed to load with error code: NoFill"), 1u) << "paused: no retry";
    engine().time().setTimeScale(1);
    rig.h.run(1);
    // A scene change restarts the clock; the controller's retry still comes 2 s after the failure.
    engine().unloadSceneObjects();
    // The running time adds up to 0.1 + 1 + 0.9 = 2.0 s, just short of the retry because the
    // failure itself came slightly after the start. The next 0.2 s passes it.
    rig.h.run(0.9);
    EXPECT_EQ(count("Interstitial failed to load with error code: NoFill"), 1u);
    rig.h.run(0.2);
    EXPECT_EQ(count("Interstitial failed to load with error code: NoFill"), 2u);
    EXPECT_EQ(AdController::Instance(), rig.controller) << "the controller survives the load";
}

TEST(AdController, InitialisingAgainDoesNotMultiplyTheLogLines) {
    AdRig rig(config(AdConfig::Fill::Always));
    rig.h.run(0.2);
    // Each arrival in the main menu asks again.
    for (int i = 0; i < 3; ++i) {
        rig.controller->InitializeBannerAds();
        rig.controller->InitializeRewardedInterstitialAds();
        rig.h.run(0.2);
    }
    // One load at start and three in the loop make four. If each call subscribed its handlers
    // again, the lines would add up to 1 + 2 + 3 + 4 = 10. The whole test stays under 2 s, so no
    // retry adds to the count.
    EXPECT_EQ(count("Rewarded interstitial ad failed to load with error code: InvalidAdUnit"), 4u)
        << "one line per load, not per subscription";
    EXPECT_EQ(count("Banner ad loaded"), 4u);
}

TEST(AdController, FullScreenAdsReloadWhenDismissedAndShowOnlyWhenReady) {
    AdRig rig(config(AdConfig::Fill::Always));
    AdSdk& sdk = AdSdk::get();
    rig.controller->ShowInterstitial();  // nothing loaded yet: nothing shown
    EXPECT_FALSE(sdk.showingFullScreen());
    rig.h.run(0.2);
    rig.controller->ShowInterstitial();
    rig.h.run(0.1);
    EXPECT_TRUE(sdk.showingFullScreen());
    sdk.notifyInput();  // a tap closes the test ad
    rig.h.run(0.2);
    EXPECT_FALSE(sdk.showingFullScreen());
    EXPECT_EQ(count("Interstitial dismissed"), 1u);
    // The first load came at start-up and the second from the dismissal.
    EXPECT_EQ(count("Interstitial loaded"), 2u) << "loaded again after the dismissal";

    // The app-open ad: shown when ready, else loaded; its dismissal loads it again.
    rig.controller->ShowAdIfReady();
    rig.h.run(0.2);
    EXPECT_TRUE(sdk.isAppOpenAdReady("2c3d4e5f60718293"));
    rig.controller->ShowAdIfReady();
    rig.h.run(0.1);
    EXPECT_TRUE(sdk.showingFullScreen());
    sdk.notifyInput();
    rig.h.run(0.2);
    EXPECT_TRUE(sdk.isAppOpenAdReady("2c3d4e5f60718293")) << "reloaded after being dismissed";
}

// Puts a scheduler and its rotator on top of a running ad controller. The list, the controller
// reference and the clamp are all set before activation, because the scheduler's start step
// already picks a unit and shows an ad.
struct SchedulerRig {
    SchedulerRig(std::vector<std::string> units, bool timed, AdConfig c = config(AdConfig::Fill::Always)) : ads(c) {
        ads.h.run(0.2);  // the controller is up and the first interstitial loaded
        GameObject* o = ads.h.engine->create("Scheduler");
        // A child of the scheduler's object, so activating the parent brings up both.
        GameObject* r = ads.h.engine->create("Rotator", o);
        rotator = r->addComponent<AdDataRotator>();
        rotator->interRotatedData = std::move(units);
        manager = o->addComponent<AdManager>();
        manager->adController = Ref<AdController>(ads.controller);
        manager->useTimedAds = timed;
        // The shortest and longest wait between timed ads, in seconds.
        manager->adsClamp = {10, 20};
        ads.h.engine->activateNow(o);
        ads.h.frames(1);  // the scheduler's start step
    }
    // Declared first so that it is built before the scheduler's objects, which live in its engine.
    AdRig ads;
    AdDataRotator* rotator = nullptr;
    AdManager* manager = nullptr;
};

TEST(AdDataRotator, PicksAlternateWithTwoUnitsStartingWithTheSecond) {
    SchedulerRig rig({kInter, kSecond}, false);
    std::vector<std::string> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(rig.rotator->getMiddleInterData());
    const std::vector<std::string> expected{kInter, kSecond, kInter, kSecond, kInter, kSecond};
    EXPECT_EQ(picks, expected) << "the scheduler's start took the second; then they alternate";
    // Index 1 was logged once by the scheduler's start and three times by the loop; index 0 only
    // by the loop's other three picks.
    EXPECT_EQ(count("current Ad Placement Index1"), 4u);
    EXPECT_EQ(count("current Ad Placement Index0"), 3u);
}

TEST(AdDataRotator, ConsecutivePicksDifferFromALongerList) {
    SchedulerRig rig({kInter, kSecond, kThird}, false);
    int last = rig.rotator->lastIndex;
    EXPECT_NE(last, 0) << "the first pick after start is never entry 0";
    // The picks are random, so the rule is checked over many draws; one repeat of the previous
    // index fails the test.
    for (int i = 0; i < 50; ++i) {
        rig.rotator->getMiddleInterData();
        EXPECT_NE(rig.rotator->lastIndex, last);
        last = rig.rotator->lastIndex;
    }
}

TEST(AdDataRotator, ShortListsGiveTheirOnlyEntryOrNothing) {
    {
        // The inner scope ends this rig before the next is built, as both use the one shared SDK
        // and engine.
        SchedulerRig one({kSecond}, false);
        EXPECT_EQ(one.rotator->getMiddleInterData(), kSecond);
        EXPECT_EQ(one.rotator->getMiddleInterData(), kSecond);
        EXPECT_EQ(one.ads.controller->_adUnitId, kSecond);
    }
    SchedulerRig none({}, false);
    EXPECT_EQ(none.rotator->getMiddleInterData(), "");
    EXPECT_EQ(none.ads.controller->_adUnitId, kInter) << "no pick leaves the unit alone";
    // Runs past both moments at which a scheduler would show an ad, the start and 5 s later.
    none.ads.h.run(6);
    EXPECT_FALSE(AdSdk::get().showingFullScreen()) << "an empty rotation shows nothing";
}

TEST(AdManager, WithTimedAdsOffItStillShowsAtStartAndFiveSecondsLater) {
    // Both entries are the unit the controller has already loaded, so either pick can be shown
    // without waiting for another load.
    SchedulerRig rig({kInter, kInter}, false);
    AdSdk& sdk = AdSdk::get();
    EXPECT_EQ(rig.manager->currentGameState, static_cast<int>(GameState::Playing));
    EXPECT_GE(rig.manager->offset, 10.f);
    EXPECT_LE(rig.manager->offset, 20.f);
    rig.ads.h.run(0.05);
    EXPECT_TRUE(sdk.showingFullScreen()) << "shown at start";
    sdk.notifyInput();
    rig.ads.h.run(1);
    EXPECT_FALSE(sdk.showingFullScreen());
    // 0.05 + 1 + 4 s takes the clock just past the second show at 5 s.
    rig.ads.h.run(4);
    EXPECT_TRUE(sdk.showingFullScreen()) << "shown again 5 s after start";
    sdk.notifyInput();
    // Three times the longest timed wait, so a timed ad could not be missed by chance.
    rig.ads.h.run(60);
    EXPECT_FALSE(sdk.showingFullScreen()) << "no timed ads when they are off";
}

TEST(AdManager, TimedAdsComeWithinTheClampWhilePlayingOnly) {
    SchedulerRig rig({kInter, kInter}, true);
    AdSdk& sdk = AdSdk::get();
    // Counts delivered display events rather than looking at the screen, so an ad that is already
    // closed still counts.
    auto shows = [&] {
        int n = 0;
        for (const auto& e : sdk.delivered())
            if (e.type == AdEvent::Type::Displayed && e.kind == AdKind::Interstitial) ++n;
        return n;
    };
    rig.ads.h.run(0.1);
    sdk.notifyInput();
    // Passes the show at 5 s. The total of about 6.1 s stays below the shortest timed wait of 10
    // s, so only the two starting ads are counted.
    rig.ads.h.run(5.5);
    sdk.notifyInput();
    rig.ads.h.run(0.5);
    const int afterStart = shows();
    EXPECT_EQ(afterStart, 2);
    // Kept before running on, because showing the ad replaces nextAdTime with the following one.
    const float due = rig.manager->nextAdTime;
    // nextAdTime is a moment on the game clock, not a wait, so the time already passed is taken
    // off.
    rig.ads.h.run(due - engine().time().time() + 0.1);
    EXPECT_EQ(shows(), afterStart + 1);
    EXPECT_GE(rig.manager->nextAdTime - due, 10.f - 0.1f);
    EXPECT_LE(rig.manager->nextAdTime - due, 20.f + 0.1f);
    sdk.notifyInput();
    // The open ad is closed first, so that only the End state can hold back the next one.
    rig.manager->endPlaying();
    EXPECT_FALSE(rig.manager->isPlaying());
    rig.ads.h.run(60);
    EXPECT_EQ(shows(), afterStart + 1) << "nothing while the state is End";
}

TEST(AdManager, ASecondSchedulerRemovesItself) {
    SchedulerRig rig({kInter, kSecond}, false);
    GameObject* other = rig.ads.h.engine->create("Scheduler2");
    other->addComponent<AdManager>();
    rig.ads.h.engine->activateNow(other);
    rig.ads.h.run(0.1);
    // The first scheduler stays the instance, and the newcomer's whole object is gone, not just
    // its component.
    EXPECT_EQ(AdManager::_Instance(), rig.manager);
    EXPECT_EQ(rig.ads.h.engine->find("Scheduler2"), nullptr);
}

}  // namespace
}  // namespace dusk
