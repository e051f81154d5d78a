/*
 * Takes the game's ad requests, passes them to a provider and hands the provider's answers back as
 * events. The provider is picked on first use from a JSON config, unless configure() or
 * setProvider() came earlier. Until initialize() has been called, loads, creations and full-screen
 * shows are answered with a NotInitialized failure and do not reach the provider. Answers are
 * queued by post(), and late() ticks the provider and then delivers the queue to the subscribed
 * handlers. The UI is told whenever a full-screen ad starts or stops covering it.
 */
#include "platform/ads/AdSdk.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/ads/TestAdProvider.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/input/InputState.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
// After the UI (80), so a tap on a covering test ad is known before the SDK ticks.
const SystemRegistrar<AdSdk> regAds("ads", 90);

// Reports fresh presses only, not keys or buttons that stay held. Keys start at 1, so the enum's
// value 0 is not asked about.
bool anyInputThisFrame(const InputState& in) {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (in.keyDown(static_cast<Key>(k))) return true;
    for (int b = 0; b < static_cast<int>(VirtualButton::Count); ++b)
        if (in.buttonDown(static_cast<VirtualButton>(b))) return true;
    if (const auto* pad = in.gamepad())
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            if (pad->pressed(static_cast<PadButton>(b))) return true;
    return false;
}

// This split decides the path: full-screen kinds go through load() and show(), the other two
// through create() and setVisible(). A kind added to the enum counts as full-screen unless it is
// excluded here.
bool isFullScreenKind(AdKind k) { return k != AdKind::Banner && k != AdKind::MRec; }
}  // namespace

// parse() accepts these names as the keys of "test.kinds", so renaming one changes which config
// files are valid. The switch has no default, which lets a compiler warn about a kind left out.
const char* adKindName(AdKind k) {
    switch (k) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::RewardedInterstitial:
            return "rewardedInterstitial";
        case AdKind::AppOpen:
            return "appOpen";
        case AdKind::Banner:
            return "banner";
        case AdKind::MRec:
            return "mrec";
    }
    return "?";
}

// The "test.failCode" setting is matched against these names, so they are part of the config
// format. A value outside the enum reads as Unspecified.
const char* adErrorName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified:
            return "Unspecified";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case AdErrorCode::NotInitialized:
            return "NotInitialized";
        case AdErrorCode::InvalidAdUnit:
            return "InvalidAdUnit";
        case AdErrorCode::NotReady:
            return "NotReady";
        case AdErrorCode::AlreadyShowing:
            return "AlreadyShowing";
        case AdErrorCode::Disabled:
            return "Disabled";
    }
    return "Unspecified";
}

const char* adEventName(AdEvent::Type t) {
    switch (t) {
        case AdEvent::Type::Initialized:
            return "initialized";
        case AdEvent::Type::Loaded:
            return "loaded";
        case AdEvent::Type::LoadFailed:
            return "loadFailed";
        case AdEvent::Type::DisplayFailed:
            return "displayFailed";
        case AdEvent::Type::Displayed:
            return "displayed";
        case AdEvent::Type::Clicked:
            return "clicked";
        case AdEvent::Type::Hidden:
            return "hidden";
        case AdEvent::Type::Reward:
            return "reward";
        case AdEvent::Type::Revenue:
            return "revenue";
    }
    return "?";
}

// ---------------------------------------------------------------- configuration

std::string AdConfig::unit(std::string_view name) const {
    // An unknown name gives an empty id, just as a unit configured with an empty string does;
    // callers can't tell the two apart.
    auto it = units.find(std::string(name));
    return it == units.end() ? std::string() : it->second;
}

// Checks the form only: the exact length, then each character. The cast keeps isalnum defined for
// bytes above 127.
bool AdConfig::validSdkKey(std::string_view key) {
    if (key.size() != sdkKeyLength) return false;
    for (char ch : key)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') return false;
    return true;
}

// Settings gather in a local config and reach `out` only when the whole text is good, so a failure
// leaves the caller's config as it was. Unknown settings are errors, so a misspelt name is
// reported instead of being passed over.
bool AdConfig::parse(std::string_view text, AdConfig& out, std::string& error) {
    using nlohmann::json;
    json j;
    try {
        j = parseJson(text);
    } catch (const JsonBadText&) {
        error = "not valid JSON";
        return false;
    } catch (const std::exception& e) {
        error = e.what();  // a key twice, or nested too deep
        return false;
    }
    if (!j.is_object()) {
        error = "expected an object at the top";
        return false;
    }
    AdConfig c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "enabled") {
            // The comma operator sets the message and then yields false as the return value; the
            // same form is used for the errors below.
            if (!v.is_boolean()) return error = "\"enabled\" must be true or false", false;
            c.enabled = v.get<bool>();
        } else if (k == "sdkKey") {
            if (!v.is_string()) return error = "\"sdkKey\" must be a string", false;
            c.sdkKey = v.get<std::string>();
        } else if (k == "units") {
            if (!v.is_object()) return error = "\"units\" must be an object of names to unit ids", false;
            for (auto u = v.begin(); u != v.end(); ++u) {
                if (!u.value().is_string()) return error = "unit \"" + u.key() + "\" must be a string", false;
                c.units[u.key()] = u.value().get<std::string>();
            }
        } else if (k == "test") {
            if (!v.is_object()) return error = "\"test\" must be an object", false;
            for (auto t = v.begin(); t != v.end(); ++t) {
                const std::string& tk = t.key();
                const json& tv = t.value();
                if (tk == "fill") {
                    // A value that is not a string becomes "", which matches none of the names and
                    // so ends in the same error.
                    const std::string f = tv.is_string() ? tv.get<std::string>() : "";
                    if (f == "always")
                        c.fill = Fill::Always;
                    else if (f == "never")
                        c.fill = Fill::Never;
                    else if (f == "failThenFill")
                        c.fill = Fill::FailThenFill;
                    else
                        return error = "\"test.fill\" must be \"always\", \"never\" or \"failThenFill\"", false;
                } else if (tk == "failCount") {
                    // The number must be written as an integer: 2 passes, but 2.0 is parsed as
                    // floating point and refused.
                    if (!tv.is_number_integer() || tv.get<int>() < 0)
                        return error = "\"test.failCount\" must be a whole number >= 0", false;
                    c.failCount = tv.get<int>();
                } else if (tk == "delaySeconds") {
                    if (!tv.is_number() || tv.get<double>() < 0)
                        return error = "\"test.delaySeconds\" must be a number >= 0", false;
                    c.delaySeconds = tv.get<double>();
                } else if (tk == "failCode") {
                    bool found = false;
                    const std::string name = tv.is_string() ? tv.get<std::string>() : "";
                    // Only these four codes can be simulated. NotReady, for one, is a valid
                    // AdErrorCode but is refused here.
                    for (AdErrorCode code : {AdErrorCode::NoFill, AdErrorCode::NetworkError,
                                             AdErrorCode::NetworkTimeout, AdErrorCode::Unspecified})
                        if (name == adErrorName(code)) {
                            c.failCode = code;
                            found = true;
                        }
                    if (!found)
                        return error =
                                   "\"test.failCode\" must be \"NoFill\", \"NetworkError\", \"NetworkTimeout\" or "
                                   "\"Unspecified\"",
                               false;
                } else if (tk == "revenue") {
                    if (!tv.is_number() || tv.get<double>() < 0)
                        return error = "\"test.revenue\" must be a number >= 0", false;
                    c.revenue = tv.get<double>();
                } else if (tk == "kinds") {
                    if (!tv.is_object()) return error = "\"test.kinds\" must be an object of ad kinds", false;
                    for (auto kd = tv.begin(); kd != tv.end(); ++kd) {
                        bool known = false;
                        for (int i = 0; i < kAdKindCount; ++i) known = known || kd.key() == adKindName(AdKind(i));
                        const std::string at = "\"test.kinds." + kd.key() + "\"";
                        if (!known) return error = at + ": no such ad kind", false;
                        if (!kd.value().is_object()) return error = at + " must be an object", false;
                        // A kind starts from the general test settings and overrides what it
                        // names: with a general failCount of 2, a kind that sets only "fill" keeps
                        // the 2. This relies on nlohmann::json visiting keys in sorted order, so
                        // "failCode", "failCount" and "fill" are read before "kinds" wherever they
                        // stand in the file.
                        KindFill f{c.fill, c.failCount, c.failCode};
                        for (auto s = kd.value().begin(); s != kd.value().end(); ++s) {
                            // Each condition tests the key together with its value, so an unknown
                            // key and a bad value both end in the one error that lists what is
                            // allowed.
                            const json& sv = s.value();
                            const std::string name = sv.is_string() ? sv.get<std::string>() : "";
                            if (s.key() == "fill" && (name == "always" || name == "never" || name == "failThenFill"))
                                f.fill = name == "always"  ? Fill::Always
                                         : name == "never" ? Fill::Never
                                                           : Fill::FailThenFill;
                            else if (s.key() == "failCount" && sv.is_number_integer() && sv.get<int>() >= 0)
                                f.failCount = sv.get<int>();
                            else if (s.key() == "failCode" && (name == "NoFill" || name == "NetworkError" ||
                                                               name == "NetworkTimeout" || name == "Unspecified"))
                                f.failCode = name == "NoFill"           ? AdErrorCode::NoFill
                                             : name == "NetworkError"   ? AdErrorCode::NetworkError
                                             : name == "NetworkTimeout" ? AdErrorCode::NetworkTimeout
                                                                        : AdErrorCode::Unspecified;
                            else
                                return error = at + ": bad setting \"" + s.key() +
                                               "\" (fill: always/never/failThenFill, failCount: a whole number "
                                               ">= 0, failCode: NoFill/NetworkError/NetworkTimeout/Unspecified)",
                                       false;
                        }
                        c.kinds[kd.key()] = f;
                    }
                } else {
                    return error = "unknown setting \"test." + tk + "\"", false;
                }
            }
        } else {
            return error = "unknown setting \"" + k + "\"", false;
        }
    }
    // Checked after the loop, once both "enabled" and "sdkKey" have been read. A config with ads
    // off may leave the key out or hold a malformed one.
    if (c.enabled) {
        // The key itself never goes into a message.
        if (c.sdkKey.empty()) return error = "\"sdkKey\" is missing", false;
        if (!validSdkKey(c.sdkKey))
            return error = "\"sdkKey\" must be " + std::to_string(sdkKeyLength) +
                           " letters, digits, hyphens or underscores",
                   false;
    }
    out = std::move(c);
    return true;
}

// A failure is logged and answered with a default AdConfig, not passed to the caller. The messages
// hold only as long as a default config has ads off.
AdConfig AdConfig::load(const std::string& path) {
    std::string text, error;
    switch (readFileText(path, text, error)) {
        case ReadResult::Missing:
            log("ads: cannot read " + path + "; ads are disabled");
            return {};
        case ReadResult::Error:
            log("ads: " + error + "; ads are disabled");
            return {};
        case ReadResult::Ok:
            break;
    }
    AdConfig c;
    if (!parse(text, c, error)) {
        log("ads: " + path + ": " + error + "; ads are disabled");
        return {};
    }
    return c;
}

// Tries the working directory, then the environment variable, then the directory compiled in. Only
// the first is checked for existence; a missing file at the others is reported by load(). Passing
// an error_code keeps exists() from throwing on a file system error.
std::string AdConfig::defaultPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("config/ads.json", ec)) return "config/ads.json";
    if (const char* dir = std::getenv("DUSK_SOURCE_DIR")) return std::string(dir) + "/config/ads.json";
#ifdef DUSK_SOURCE_DIR
    return std::string(DUSK_SOURCE_DIR) + "/config/ads.json";
#else
    return "config/ads.json";
#endif
}

// ---------------------------------------------------------------- SDK

AdSdk::AdSdk() = default;

// An engine that has no ads system also falls through to the static instance. That instance shares
// no state with an engine's own and lives until the program ends.
AdSdk& AdSdk::get() {
    if (Engine::exists())
        if (auto* s = Engine::current().system<AdSdk>()) return *s;
    static AdSdk fallback;  // only without an engine; keeps callers from crashing
    return fallback;
}

void AdSdk::ensureConfigured() {
    // The file is read once at most, and not at all if a config or provider was set beforehand.
    if (!configured_) configure(AdConfig::load(AdConfig::defaultPath()));
}

// Replaces the provider but keeps the queue and the initialisation flags. Call it before
// initialize(), because a repeated initialize() does not reach a new provider.
void AdSdk::configure(const AdConfig& config) {
    config_ = config;
    configured_ = true;
    if (config_.enabled)
        provider_ = std::make_unique<TestAdProvider>(config_);
    else
        provider_ = std::make_unique<DisabledAdProvider>();
    tellUI();
}

void AdSdk::setProvider(std::unique_ptr<AdProvider> provider) {
    // Marking it configured stops ensureConfigured() from replacing this provider with one built
    // from the file. The provider must not be null, as the requests call it unchecked.
    configured_ = true;
    provider_ = std::move(provider);
    tellUI();
}

void AdSdk::initialize() {
    ensureConfigured();
    // One initialisation per run. Asking again while it runs reports nothing new; asking
    // once it is done answers again, so a handler subscribed after the first report still hears it.
    if (initRequested_) {
        if (initialized_) {
            AdEvent again;
            again.type = AdEvent::Type::Initialized;
            // Queued like any other event, so the handlers hear it from late() and not inside this
            // call.
            post(again);
        }
        return;
    }
    initRequested_ = true;
    provider_->initialize(*this, key_);
}

void AdSdk::load(AdKind kind, const std::string& u) {
    ensureConfigured();
    // Counted before any check, so refused requests show up in the tally too.
    ++requests_[static_cast<int>(kind)].loads;
    if (!initRequested_) {
        // The refusal takes the same route as a provider's failure, so a caller's loadFailed
        // handler covers both.
        post({AdEvent::Type::LoadFailed, kind, u, AdErrorCode::NotInitialized, {u, adKindName(kind), "", 0}, {}});
        return;
    }
    if (!isFullScreenKind(kind)) {
        log(std::string("ads: load is for full-screen ads; create the ") + adKindName(kind) + " instead");
        return;
    }
    provider_->load(*this, kind, u);
}

void AdSdk::show(AdKind kind, const std::string& u) {
    ensureConfigured();
    // Banners and MRecs are turned visible instead. Returning before the tally below matters,
    // because setVisible() counts the show itself.
    if (!isFullScreenKind(kind)) {
        setVisible(kind, u, true);
        return;
    }
    ++requests_[static_cast<int>(kind)].shows;
    if (!initRequested_) {
        post({AdEvent::Type::DisplayFailed, kind, u, AdErrorCode::NotInitialized, {u, adKindName(kind), "", 0}, {}});
        return;
    }
    provider_->show(*this, kind, u);
    // The provider may put the ad up during show(), so the UI is told now instead of at the end of
    // the frame.
    tellUI();
}

// Being const, this can't load the config; until something else does, nothing is ready.
bool AdSdk::isReady(AdKind kind, const std::string& u) const { return provider_ && provider_->isReady(kind, u); }

void AdSdk::create(AdKind kind, const std::string& u, AdPosition p) {
    ensureConfigured();
    // Creating is how a banner or MRec is requested, so it counts as a load.
    ++requests_[static_cast<int>(kind)].loads;
    if (!initRequested_) {
        post({AdEvent::Type::LoadFailed, kind, u, AdErrorCode::NotInitialized, {u, adKindName(kind), "", 0}, {}});
        return;
    }
    provider_->create(*this, kind, u, p);
}

void AdSdk::setVisible(AdKind kind, const std::string& u, bool visible) {
    ensureConfigured();
    // The conditional yields a reference to one of the two counters, so the increment changes the
    // stored value.
    ++(visible ? requests_[static_cast<int>(kind)].shows : requests_[static_cast<int>(kind)].hides);
    provider_->setVisible(*this, kind, u, visible);
}

void AdSdk::setBannerBackgroundColor(const std::string& u, Color c) {
    ensureConfigured();
    provider_->setBackground(AdKind::Banner, u, c);
}

// Does not trigger configuration: before the first request there is no provider and the list is
// empty.
std::vector<AdPlaceholder> AdSdk::visiblePlaceholders() {
    const AdSdk& s = get();
    return s.provider_ ? s.provider_->placeholders() : std::vector<AdPlaceholder>{};
}

bool AdSdk::showingFullScreen() const {
    if (!provider_) return false;
    // Worked out from the provider's placeholders on each call, so there is no separate flag that
    // could drift from what is shown.
    for (const auto& p : provider_->placeholders())
        if (p.fullScreen) return true;
    return false;
}

// Only queues, so a provider can post from inside a request or its tick without handlers running
// in the middle of it.
void AdSdk::post(AdEvent event) { queue_.push_back(std::move(event)); }

void AdSdk::deliver(const AdEvent& ev) {
    // Recorded before the handlers run, and also when no handler is subscribed.
    delivered_.push_back(ev);
    if (ev.type == AdEvent::Type::Initialized) {
        initialized_ = true;
        // Loops over a copy, so a handler that subscribes another can't invalidate the iteration.
        // The newcomer is not called for this event.
        auto hs = onInitialized;
        for (auto& h : hs)
            if (h) h();
        return;
    }
    // Copies: a handler may subscribe more handlers (first-time initialisation of a kind).
    const AdEvents e = events(ev.kind);
    // The arguments differ by event: failures carry the code, a reward carries the reward, and
    // LoadFailed is the one handed over without ad info.
    switch (ev.type) {
        case AdEvent::Type::Loaded:
            for (auto& h : e.loaded) h(ev.adUnitId, ev.info);
            break;
        case AdEvent::Type::LoadFailed:
            for (auto& h : e.loadFailed) h(ev.adUnitId, ev.code);
            break;
        case AdEvent::Type::DisplayFailed:
            for (auto& h : e.displayFailed) h(ev.adUnitId, ev.code, ev.info);
            break;
        case AdEvent::Type::Displayed:
            for (auto& h : e.displayed) h(ev.adUnitId, ev.info);
            break;
        case AdEvent::Type::Clicked:
            for (auto& h : e.clicked) h(ev.adUnitId, ev.info);
            break;
        case AdEvent::Type::Hidden:
            for (auto& h : e.hidden) h(ev.adUnitId, ev.info);
            break;
        case AdEvent::Type::Reward:
            for (auto& h : e.reward) h(ev.adUnitId, ev.reward, ev.info);
            break;
        case AdEvent::Type::Revenue:
            for (auto& h : e.revenue) h(ev.adUnitId, ev.info);
            break;
        // Dealt with before the switch; the case is here so that each type is named without a
        // default.
        case AdEvent::Type::Initialized:
            break;
    }
}

// The order matters: input is gathered first because the tick needs it, events posted by the tick
// go out in the same frame, and the UI hears last, after handlers may have shown another ad.
void AdSdk::late(Engine& e) {
    UISystem* ui = UISystem::get();
    // Called outside the chain of conditions below, where an earlier true would skip the call.
    const bool tappedOnAd = ui && ui->takeCoverTap();
    const bool input = inputSeen_ || tappedOnAd || anyInputThisFrame(e.input());
    // Cleared once used, so input noted between two passes counts in one of them only.
    inputSeen_ = false;
    if (provider_) provider_->tick(*this, e.time().realtime(), input);
    // Events posted by handlers (a failed show) are delivered in the same pass, in order.
    while (!queue_.empty()) {
        // Taken off the queue before delivery, because a handler may post more events and so
        // change the queue while this one is still in use.
        AdEvent ev = std::move(queue_.front());
        queue_.pop_front();
        deliver(ev);
    }
    tellUI();
}

void AdSdk::tellUI() {
    // Told on a change only: the UI's cover may be set by others while no ad shows.
    const bool covers = showingFullScreen();
    // Compares with what the UI was last told, so repeated calls cost nothing and don't override a
    // cover set elsewhere.
    if (covers == toldCovering_) return;
    // The new state is remembered only once a UI has received it. Without one, the next call tries
    // again.
    if (UISystem* ui = UISystem::get()) {
        ui->setCovered(covers);
        toldCovering_ = covers;
    }
}

}  // namespace dusk
