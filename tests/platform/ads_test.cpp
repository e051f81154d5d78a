// The ad SDK and its test-mode provider: fill by configuration, events in order
// on the main thread, placeholders dismissed by input, settings from a file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "platform/ads/TestAdProvider.h"
#include "platform/ui/UI.h"
#include "support/Harness.h"

namespace dusk {
namespace {

// The three ids differ in their first four characters, the part Recorder prints for a revenue
// event, so "revenue 0011" can be traced to kBanner.
const char* kInter = "0123456789abcdef";
const char* kRewarded = "fedcba9876543210";
const char* kBanner = "00112233445566aa";

// Fills the struct directly rather than through AdConfig::parse, so the short key does not meet
// the 86-character check that parse makes. With the default arguments a load is answered without
// delay, in the next frame.
AdConfig config(AdConfig::Fill fill, int failCount = 0, double delay = 0) {
    AdConfig c;
    c.enabled = true;
    c.sdkKey = "key";
    c.fill = fill;
    c.failCount = failCount;
    c.delaySeconds = delay;
    return c;
}

// Records every event of every kind as "kind event[ code]"; retries failed loads up to `retries` times.
struct Recorder {
    std::vector<std::string> events;
    // Grows together with events, so at[i] belongs to events[i] until a test clears one of them.
    std::vector<double> at;  // real time of each delivery
    // Shared by all kinds and counted in reloads, not loads: with 2, a unit that keeps failing is
    // loaded three times.
    int retries = 0;
    // Subscribes with callbacks that hold the address of this object, so a Recorder must not be
    // copied or moved and has to live as long as events can be delivered. Create it before the
    // first frame runs, because an event delivered earlier is not recorded.
    explicit Recorder(AdSdk& sdk) {
        sdk.onInitialized.push_back([this] { add("sdk initialized"); });
        for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial, AdKind::AppOpen,
                         AdKind::Banner, AdKind::MRec}) {
            // Captured by value below, because this variable is gone by the time an event arrives.
            const std::string n = adKindName(k);
            AdEvents& e = sdk.events(k);
            e.loaded.push_back([this, n](const std::string&, const AdInfo&) { add(n + " loaded"); });
            // Records the failure first and then reloads from inside the callback, so the SDK has
            // to accept a load while it is delivering events. The new request is answered in a
            // later round, after the other events already waiting.
            e.loadFailed.push_back([this, n, k, &sdk](const std::string& unit, AdErrorCode code) {
                add(n + " loadFailed " + adErrorName(code));
                if (retries-- > 0) sdk.load(k, unit);
            });
            e.displayFailed.push_back([this, n](const std::string&, AdErrorCode code, const AdInfo&) {
                add(n + " displayFailed " + adErrorName(code));
            });
            e.displayed.push_back([this, n](const std::string&, const AdInfo&) { add(n + " displayed"); });
            e.clicked.push_back([this, n](const std::string&, const AdInfo&) { add(n + " clicked"); });
            e.hidden.push_back([this, n](const std::string&, const AdInfo&) { add(n + " hidden"); });
            e.reward.push_back([this, n](const std::string&, const AdReward& r, const AdInfo&) {
                add(n + " reward " + r.label + " " + std::to_string(r.amount));
            });
            e.revenue.push_back(
                [this, n](const std::string&, const AdInfo& i) { add(n + " revenue " + i.adUnitId.substr(0, 4)); });
        }
    }
    void add(std::string s) {
        events.push_back(std::move(s));
        at.push_back(engine().time().realtime());
    }
};

using Fill = AdConfig::Fill;
struct FillCase {
    const char* name;
    Fill fill;
    int failCount;
    int retries;
    std::vector<std::string> expected;
};
// Cases print by name in test listings.
inline void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class AdFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(AdFill, LoadOutcomesInOrder) {
    const FillCase& c = GetParam();
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(c.fill, c.failCount));
    Recorder rec(sdk);
    rec.retries = c.retries;
    sdk.setKey("key");
    sdk.initialize();
    sdk.loadInterstitial(kInter);
    h.run(0.5);
    EXPECT_EQ(rec.events, c.expected);
    // Derives the expected readiness from the last event: a case that ends in "loaded" must leave
    // an ad ready, and one that ends in a failure must not.
    EXPECT_EQ(sdk.isInterstitialReady(kInter), c.expected.back() == "interstitial loaded");
}

// With "never", one load and 2 retries give three failures. "failTwiceThenFill" fails loads 1 and
// 2, fills load 3 and leaves 3 of its 5 retries unspent. "failThenFillWithoutRetry" stops after
// one failure, which shows that the SDK does not reload by itself.
INSTANTIATE_TEST_SUITE_P(
    Table, AdFill,
    ::testing::Values(FillCase{"always", Fill::Always, 0, 0, {"sdk initialized", "interstitial loaded"}},
                      FillCase{"never",
                               Fill::Never,
                               0,
                               2,
                               {"sdk initialized", "interstitial loadFailed NoFill", "interstitial loadFailed NoFill",
                                "interstitial loadFailed NoFill"}},
                      FillCase{"failTwiceThenFill",
                               Fill::FailThenFill,
                               2,
                               5,
                               {"sdk initialized", "interstitial loadFailed NoFill", "interstitial loadFailed NoFill",
                                "interstitial loaded"}},
                      FillCase{"failThenFillWithoutRetry",
                               Fill::FailThenFill,
                               1,
                               0,
                               {"sdk initialized", "interstitial loadFailed NoFill"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One kind can be made to fail N times while the others fill, as a scenario's settings file says.
TEST(Ads, FillSettingsPerKind) {
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    AdConfig c;
    std::string error;
    // Parsed from text this time, so the key needs its 86 characters to be accepted with ads
    // enabled. App open has no entry under "kinds" and falls back to the outer "always"; rewarded
    // names no failCode and reports NoFill.
    ASSERT_TRUE(AdConfig::parse(std::string(R"({"enabled": true, "sdkKey": ")") + std::string(86, 'k') +
                                    R"(", "test": {"fill": "always", "delaySeconds": 0,
          "kinds": {"interstitial": {"fill": "failThenFill", "failCount": 2, "failCode": "NetworkError"},
                    "rewarded": {"fill": "never"}}}})",
                                c, error))
        << error;
    sdk.configure(c);
    Recorder rec(sdk);
    // The 5 retries are spent across kinds. Failures of interstitial, rewarded, interstitial,
    // rewarded and rewarded again take the count from 5 to 0, and the fourth rewarded failure
    // finds none left.
    rec.retries = 5;
    sdk.initialize();
    sdk.loadInterstitial(kInter);
    sdk.loadRewardedAd(kRewarded);
    sdk.loadAppOpenAd(kBanner);
    h.run(0.5);
    // The answers come in rounds, because a retry made during one round is answered in the next:
    // interstitial, rewarded and app open first, then interstitial and rewarded, then the same two
    // again, and last rewarded alone.
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              "sdk initialized", "interstitial loadFailed NetworkError", "rewarded loadFailed NoFill",
                              "appOpen loaded", "interstitial loadFailed NetworkError", "rewarded loadFailed NoFill",
                              "interstitial loaded", "rewarded loadFailed NoFill", "rewarded loadFailed NoFill"}));
    EXPECT_EQ(sdk.requests(AdKind::Interstitial).loads, 3);
    EXPECT_EQ(sdk.requests(AdKind::Rewarded).loads, 4);

    for (const char* bad :
         {R"({"test": {"kinds": {"banners": {}}}})", R"({"test": {"kinds": {"banner": {"fill": "some"}}}})",
          R"({"test": {"kinds": {"banner": {"failCount": -1}}}})"}) {
        AdConfig ignored;
        EXPECT_FALSE(AdConfig::parse(bad, ignored, error)) << bad;
        EXPECT_NE(error.find("test.kinds."), std::string::npos) << error;
    }
}

// Shows that a call queues its answer for the frame loop, and that the configured delay holds back
// loads but not the report of initialisation, which arrives in the first frame.
TEST(Ads, EventsWaitForTheFrameAndTheConfiguredDelay) {
    test::Harness h(0.01);
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(Fill::Always, 0, 0.5));
    Recorder rec(sdk);
    sdk.initialize();
    sdk.initialize();  // asked twice at start-up: one initialisation
    EXPECT_TRUE(rec.events.empty()) << "nothing is delivered outside the frame";
    h.frames(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"sdk initialized"}));
    EXPECT_TRUE(sdk.isInitialized());
    const double asked = h.now();
    sdk.loadRewardedAd(kRewarded);
    // 0.4 s is short of the 0.5 s delay, so nothing new may arrive; the next 0.2 s bring the total
    // to 0.6 s and take in the delivery.
    h.run(0.4);
    EXPECT_EQ(rec.events.size(), 1u);
    h.run(0.2);
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[1], "rewarded loaded");
    // A load can be delivered up to one frame after it is due, so the tolerance is one 0.01 s step
    // and a little for rounding.
    EXPECT_NEAR(rec.at[1] - asked, 0.5, 0.011);
}

// Once initialisation has been reported, a further initialize() produces a report of its own to
// both old and new subscribers. This differs from two calls before the first report, which are
// merged into one.
TEST(Ads, AskingAgainAfterInitialisationReportsItToLateSubscribers) {
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(Fill::Always));
    int early = 0, late = 0;
    sdk.onInitialized.push_back([&] { ++early; });
    sdk.initialize();
    h.frames(1);
    ASSERT_EQ(early, 1);
    // A controller that subscribes only after the report asks again, as it does at start.
    sdk.onInitialized.push_back([&] { ++late; });
    sdk.initialize();
    sdk.initialize();  // twice in one frame: still one more report each
    h.frames(1);
    EXPECT_EQ(late, 2);
    EXPECT_EQ(early, 3);
    EXPECT_TRUE(sdk.isInitialized());
    h.frames(2);
    EXPECT_EQ(late, 2) << "nothing more unless asked";
}

TEST(Ads, ClicksOnAdsOnScreenAreReported) {
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(Fill::Always));
    Recorder rec(sdk);
    // click() is called on the test provider and not on AdSdk, so the test needs the concrete
    // type. The check below ends the test when another provider is active, before the pointer is
    // used.
    auto* test = dynamic_cast<TestAdProvider*>(sdk.provider());
    ASSERT_NE(test, nullptr);
    sdk.initialize();
    sdk.createBanner(kBanner, AdPosition::TopCenter);
    sdk.loadRewardedAd(kRewarded);
    h.frames(1);
    rec.events.clear();
    EXPECT_FALSE(test->click(sdk, AdKind::Banner, kBanner)) << "created but hidden";
    EXPECT_FALSE(test->click(sdk, AdKind::Rewarded, kRewarded)) << "loaded but not shown";
    sdk.showBanner(kBanner);
    sdk.showRewardedAd(kRewarded);
    h.frames(1);
    EXPECT_TRUE(test->click(sdk, AdKind::Banner, kBanner));
    EXPECT_TRUE(test->click(sdk, AdKind::Rewarded, kRewarded));
    // The rewarded ad is on screen with this id, so a refusal here shows that kind and unit must
    // both match.
    EXPECT_FALSE(test->click(sdk, AdKind::Interstitial, kRewarded)) << "another kind with the same unit";
    h.frames(1);
    // Set slightly ahead of the current time so that the press falls in a later frame than the
    // clicks; it closes the rewarded ad while the banner stays.
    h.input.press(h.now() + 0.05, Key::Enter);
    h.run(0.2);
    EXPECT_FALSE(test->click(sdk, AdKind::Rewarded, kRewarded)) << "closed";
    // The reward comes when the ad is closed and just before "hidden", so a listener for "hidden"
    // can already know whether a reward was granted. Revenue is reported on showing, for the
    // banner without a "displayed" event.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"banner revenue 0011", "rewarded displayed",
                                                    "rewarded revenue fedc", "banner clicked", "rewarded clicked",
                                                    "rewarded reward test reward 1", "rewarded hidden"}));
    EXPECT_TRUE(h.logged("ads: click on rewarded fedcba9876543210, which is not on screen"));
}

struct ShowCase {
    const char* name;
    AdKind kind;
    const char* unit;
    std::vector<std::string> expected;
};
// Cases print by name in test listings.
inline void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class AdShow : public ::testing::TestWithParam<ShowCase> {};

// Uses the general load, isReady and show calls, so one body covers the three kinds in the table.
// The ad must survive the input that opened it and go away at the next press.
TEST_P(AdShow, ShownAdIsAPlaceholderUntilAnyInput) {
    const ShowCase& c = GetParam();
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(Fill::Always));
    Recorder rec(sdk);
    sdk.initialize();
    sdk.load(c.kind, c.unit);
    h.frames(1);
    ASSERT_TRUE(sdk.isReady(c.kind, c.unit));
    sdk.show(c.kind, c.unit);
    h.input.press(h.now(), Key::Enter);  // the press that asked for the ad
    h.frames(2);
    auto shown = AdSdk::visiblePlaceholders();
    ASSERT_EQ(shown.size(), 1u) << "the input that showed it does not close it";
    EXPECT_TRUE(shown[0].fullScreen);
    EXPECT_EQ(shown[0].adUnitId, c.unit);
    EXPECT_NE(shown[0].label.find("TEST AD"), std::string::npos);
    EXPECT_FALSE(sdk.isReady(c.kind, c.unit)) << "a shown ad is used up";
    h.input.press(h.now() + 0.05, Key::W);
    h.run(0.2);
    EXPECT_TRUE(AdSdk::visiblePlaceholders().empty());
    EXPECT_EQ(rec.events, c.expected);
}

// Interstitial and app open end with "revenue" and "hidden", and the rewarded ad adds its reward
// between the two. The app open row reuses kInter, so the id alone does not decide the kind.
INSTANTIATE_TEST_SUITE_P(Table, AdShow,
                         ::testing::Values(ShowCase{"interstitial",
                                                    AdKind::Interstitial,
                                                    kInter,
                                                    {"sdk initialized", "interstitial loaded", "interstitial displayed",
                                                     "interstitial revenue 0123", "interstitial hidden"}},
                                           ShowCase{"rewarded",
                                                    AdKind::Rewarded,
                                                    kRewarded,
                                                    {"sdk initialized", "rewarded loaded", "rewarded displayed",
                                                     "rewarded revenue fedc", "rewarded reward test reward 1",
                                                     "rewarded hidden"}},
                                           ShowCase{"appOpen",
                                                    AdKind::AppOpen,
                                                    kInter,
                                                    {"sdk initialized", "appOpen loaded", "appOpen displayed",
                                                     "appOpen revenue 0123", "appOpen hidden"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ads, FailuresOfShowAndOfBadUnits) {
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(Fill::Always));
    Recorder rec(sdk);
    sdk.loadInterstitial(kInter);  // before initialising
    sdk.initialize();
    // initialize() has been called but not yet reported, and the error is already NotReady instead
    // of NotInitialized, so the SDK accepts requests from that call on.
    sdk.showInterstitial(kInter);  // nothing loaded
    sdk.loadRewardedInterstitialAd("not-configured");
    h.frames(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"interstitial loadFailed NotInitialized", "sdk initialized",
                                                    "interstitial displayFailed NotReady",
                                                    "rewardedInterstitial loadFailed InvalidAdUnit"}));
    rec.events.clear();
    sdk.loadInterstitial(kInter);
    sdk.loadRewardedAd(kRewarded);
    h.frames(1);
    sdk.showInterstitial(kInter);
    sdk.showRewardedAd(kRewarded);  // one full-screen ad at a time
    h.frames(1);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"interstitial loaded", "rewarded loaded", "interstitial displayed",
                                        "interstitial revenue 0123", "rewarded displayFailed AlreadyShowing"}));
}

// Banners and medium rectangles follow other rules than full-screen ads: creating one also loads
// it, it stays hidden until shown, and it leaves the screen by a hide call and not by input.
TEST(Ads, BannerAndMediumRectangleShowAndHide) {
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(Fill::Always));
    Recorder rec(sdk);
    sdk.initialize();
    sdk.createBanner(kBanner, AdPosition::TopCenter);
    sdk.setBannerBackgroundColor(kBanner, Color::black());
    sdk.createMRec(kInter, AdPosition::BottomCenter);
    h.frames(1);
    EXPECT_TRUE(AdSdk::visiblePlaceholders().empty()) << "created hidden";
    sdk.showBanner(kBanner);
    h.frames(1);
    auto shown = AdSdk::visiblePlaceholders();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, AdKind::Banner);
    EXPECT_EQ(shown[0].position, AdPosition::TopCenter);
    EXPECT_EQ(shown[0].background, Color::black());
    EXPECT_FALSE(shown[0].fullScreen);
    h.input.press(h.now() + 0.05, Key::Space);
    h.run(0.2);
    EXPECT_EQ(AdSdk::visiblePlaceholders().size(), 1u) << "input does not close a banner";
    sdk.hideBanner(kBanner);
    sdk.showMRec("ffffffffffffffff");  // never created
    h.frames(1);
    EXPECT_TRUE(AdSdk::visiblePlaceholders().empty());
    EXPECT_TRUE(h.logged("ads: show of mrec ffffffffffffffff before it was created"));
    // No "banner hidden" follows hideBanner and no "displayed" follows showBanner; the unknown
    // medium rectangle leaves a log line and no event.
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"sdk initialized", "banner loaded", "mrec loaded", "banner revenue 0011"}));
}

TEST(Ads, CoveringAdTakesTheInputFromTheUI) {
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(Fill::Always));
    Recorder rec(sdk);
    GameObject* canvas = engine().create("Canvas");
    GameObject* play = engine().create("Play", canvas);
    play->addComponent<RectTransform>();
    int clicks = 0;
    play->addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    // With the focus here, Enter would press this button if no ad were in the way, which gives the
    // later check on clicks its meaning.
    UISystem::setSelected(play);
    sdk.initialize();
    sdk.loadAppOpenAd(kInter);
    h.frames(1);
    sdk.showAppOpenAd(kInter);
    h.frames(1);
    h.input.press(h.now() + 0.05, Key::Enter);
    h.run(0.2);
    EXPECT_EQ(clicks, 0) << "the Enter that closes the ad does not press the focused button";
    EXPECT_EQ(rec.events.back(), "appOpen hidden");
    UISystem::pointerClick({0, 0});
    h.frames(1);
    EXPECT_EQ(clicks, 1) << "with the ad gone the UI has its input back";
}

// A disabled SDK still reports initialisation, so code that waits for it can go on, and it answers
// loads and shows with the code Disabled. showBanner after the failed create adds no further
// event.
TEST(Ads, DisabledProviderFailsEverythingWithoutCrashing) {
    test::Harness h;
    AdSdk& sdk = AdSdk::get();
    sdk.configure(AdConfig{});  // what a missing file leaves
    Recorder rec(sdk);
    sdk.initialize();
    sdk.loadInterstitial(kInter);
    sdk.showInterstitial(kInter);
    sdk.createBanner(kBanner, AdPosition::TopCenter);
    sdk.showBanner(kBanner);
    h.frames(2);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"sdk initialized", "interstitial loadFailed Disabled",
                                        "interstitial displayFailed Disabled", "banner loadFailed Disabled"}));
    EXPECT_TRUE(AdSdk::visiblePlaceholders().empty());
}

struct ParseCase {
    const char* name;
    const char* json;
    const char* error;  // "" when valid
};

TEST(AdConfig, ParseTable) {
    // The valid key is six runs of 14 characters and two more, 6 * 14 + 2 = 86. "keyBadCharacter"
    // has the same length and differs at its end, so it fails on the character and not on the
    // count.
    const ParseCase cases[] = {
        {"full",
         R"({"enabled":true,"sdkKey":"Ab-_0123456789Ab-_0123456789Ab-_0123456789Ab-_0123456789Ab-_0123456789Ab-_0123456789ab",)"
         R"("units":{"banner":"00112233445566aa"},)"
         R"("test":{"fill":"failThenFill","failCount":3,"delaySeconds":1.5,"failCode":"NetworkError"}})",
         ""},
        {"empty", "{}", ""},
        {"notJson", "{enabled", "not valid JSON"},
        {"array", "[]", "expected an object at the top"},
        {"unknown", R"({"enabeld":true})", "unknown setting \"enabeld\""},
        {"badFill", R"({"test":{"fill":"sometimes"}})",
         "\"test.fill\" must be \"always\", \"never\" or \"failThenFill\""},
        {"negativeCount", R"({"test":{"failCount":-1}})", "\"test.failCount\" must be a whole number >= 0"},
        {"unitNotString", R"({"units":{"banner":5}})", "unit \"banner\" must be a string"},
        {"enabledString", R"({"enabled":"yes"})", "\"enabled\" must be true or false"},
        {"keyMissing", R"({"enabled":true})", "\"sdkKey\" is missing"},
        {"keyShort", R"({"enabled":true,"sdkKey":"k"})",
         "\"sdkKey\" must be 86 letters, digits, hyphens or underscores"},
        {"keyBadCharacter",
         R"({"enabled":true,"sdkKey":"Ab-_0123456789Ab-_0123456789Ab-_0123456789Ab-_0123456789Ab-_0123456789Ab-_0123456789a!"})",
         "\"sdkKey\" must be 86 letters, digits, hyphens or underscores"},
        {"keyNotNeededWhenOff", R"({"enabled":false,"sdkKey":"k"})", ""},
    };
    for (const auto& c : cases) {
        AdConfig out;
        std::string error;
        // *c.error is the first character of the expected message, zero when no message is
        // expected, so the error column also gives the expected result. On success the message
        // must stay blank as well.
        EXPECT_EQ(AdConfig::parse(c.json, out, error), !*c.error) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    AdConfig out;
    std::string error;
    // Reads the "full" row by its index, so that row has to stay first in the table.
    ASSERT_TRUE(AdConfig::parse(cases[0].json, out, error));
    EXPECT_TRUE(out.enabled);
    EXPECT_EQ(out.fill, Fill::FailThenFill);
    EXPECT_EQ(out.failCount, 3);
    EXPECT_DOUBLE_EQ(out.delaySeconds, 1.5);
    EXPECT_EQ(out.failCode, AdErrorCode::NetworkError);
    EXPECT_EQ(out.unit("banner"), "00112233445566aa");
    EXPECT_EQ(out.unit("mrec"), "");
}

// load() does not fail outright: it logs the path with the reason and returns a configuration with
// ads off, so the caller still has something to work with.
TEST(AdConfig, MissingOrBadFileLogsItsNameAndDisables) {
    test::Harness h;
    test::TempDir dir;
    const std::string missing = (dir.path() / "nope.json").string();
    EXPECT_FALSE(AdConfig::load(missing).enabled);
    EXPECT_TRUE(h.logged("ads: cannot read " + missing + "; ads are disabled"));
    const std::string bad = (dir.path() / "bad.json").string();
    // The stream is a temporary that is destroyed at the end of this statement, which closes the
    // file before load reads it. "enabled" is true ahead of the broken part, so the next check
    // shows that nothing read before the error is kept.
    std::ofstream(bad) << R"({"enabled": true, "units": [)";
    EXPECT_FALSE(AdConfig::load(bad).enabled);
    EXPECT_TRUE(h.logged("ads: " + bad + ": not valid JSON; ads are disabled"));
}

TEST(AdShow, AFullScreenAdCoversTheUIAndATapOnItClosesItPressingNothing) {
    test::Harness h;
    GameObject* canvas = engine().create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* o = engine().create("Play", canvas);
    // With a size of 80 by 40 at (100, 100), the taps at that point below fall on the button, so
    // the cover alone keeps the first one from it.
    o->localPosition = {100, 100, 0};
    o->addComponent<RectTransform>()->size = {80, 40};
    auto* button = o->addComponent<Button>();
    int presses = 0;
    button->onClick.addListener([&presses] { ++presses; });
    AdSdk& sdk = AdSdk::get();
    sdk.configure(config(Fill::Always));
    sdk.initialize();
    sdk.load(AdKind::Interstitial, kInter);
    h.frames(1);
    UISystem& ui = *UISystem::get();
    EXPECT_FALSE(ui.covered());
    // show() tells the UI system during the call. Waiting for the next frame would leave a gap in
    // which an input could still reach the UI.
    sdk.show(AdKind::Interstitial, kInter);
    EXPECT_TRUE(ui.covered()) << "told as soon as it shows, before the UI's next pass";
    // The input of the showing frame does not close an ad, so this frame has to pass before the
    // tap.
    h.frames(1);  // the frame that showed it
    EXPECT_TRUE(ui.covered());
    UISystem::pointerClick({100, 100});
    h.frames(1);
    EXPECT_EQ(presses, 0) << "the tap was the ad's";
    EXPECT_FALSE(sdk.showingFullScreen()) << "and it closed the ad";
    EXPECT_FALSE(ui.covered());
    UISystem::pointerClick({100, 100});
    h.frames(1);
    EXPECT_EQ(presses, 1) << "the next tap reaches the button";
}

TEST(AdConfig, ShippedSettingsAreWellFormed) {
    test::Harness h;
    const AdConfig c = AdConfig::load(AdConfig::defaultPath());
    ASSERT_TRUE(c.enabled) << AdConfig::defaultPath();
    EXPECT_EQ(c.sdkKey.size(), 86u);
    for (const char* kind : {"interstitial", "rewarded", "appOpen", "banner", "mrec"})
        EXPECT_TRUE(TestAdProvider::validUnitId(c.unit(kind))) << kind;
    EXPECT_FALSE(TestAdProvider::validUnitId(c.unit("rewardedInterstitial"))) << "left unset on purpose";
    // The SDK picks the file up on first use.
    Recorder rec(AdSdk::get());
    // No configure() was called, so the matching key below shows that the SDK read the default
    // file itself.
    AdSdk::get().initialize();
    h.frames(1);
    EXPECT_EQ(AdSdk::get().config().sdkKey, c.sdkKey);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"sdk initialized"}));
}

}  // namespace
}  // namespace dusk
