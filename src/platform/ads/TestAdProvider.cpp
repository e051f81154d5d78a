/*
 * Simulates ads without a network, answering requests with events posted to the SDK. load and
 * create only queue a request with a due time; tick later resolves the due ones, decides fill or
 * failure, and either marks the banner view loaded or puts the full-screen unit in the ready set.
 * show takes a unit out of that set and makes it the single full-screen ad, which stays until a
 * later tick sees input. State changes at once while events wait for delivery, so isReady can turn
 * true before listeners hear of the load. The disabled provider posts its answers during the call.
 */
#include "platform/ads/TestAdProvider.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace dusk {
namespace {
bool isRewardedKind(AdKind k) { return k == AdKind::Rewarded || k == AdKind::RewardedInterstitial; }
// Real time now: a request made during the frame is timed from the moment it is made.
double clockNow(double fallback) { return Engine::exists() ? Engine::current().time().realtime() : fallback; }
}  // namespace

bool TestAdProvider::validUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

AdInfo TestAdProvider::info(AdKind kind, const std::string& unit) const {
    return {unit, adKindName(kind), "Test", config_.revenue};
}

void TestAdProvider::initialize(AdSdk& sdk, const std::string& key) {
    if (key.empty()) log("ads: initialising the test provider without an SDK key");
    AdEvent ev;
    ev.type = AdEvent::Type::Initialized;
    sdk.post(ev);
}

void TestAdProvider::load(AdSdk&, AdKind kind, const std::string& unit) {
    // With a delay of 0.5, a request made at 10.2 comes due at 10.7. Repeated loads of one unit
    // are not merged: each queues its own entry and gets its own outcome.
    pending_.push_back({clockNow(now_) + config_.delaySeconds, kind, unit});
}

void TestAdProvider::resolve(AdSdk& sdk, const Pending& p) {
    const Key key{p.kind, p.unit};
    AdEvent ev;
    ev.kind = p.kind;
    ev.adUnitId = p.unit;
    ev.info = info(p.kind, p.unit);
    bool fill = false;
    if (!validUnitId(p.unit)) {
        ev.code = AdErrorCode::InvalidAdUnit;
    } else {
        AdConfig::KindFill f{config_.fill, config_.failCount, config_.failCode};
        // An entry for the kind replaces fill, count and code together; nothing from the general
        // settings is mixed in.
        if (auto k = config_.kinds.find(adKindName(p.kind)); k != config_.kinds.end()) f = k->second;
        switch (f.fill) {
            case AdConfig::Fill::Always:
                fill = true;
                break;
            case AdConfig::Fill::Never:
                fill = false;
                break;
            case AdConfig::Fill::FailThenFill:
                // With failCount 2 the counter reads 0 and 1 for the first two loads, which fail,
                // then 2, which fills. It is not reset, so later loads of the same kind and unit
                // keep filling.
                fill = failures_[key]++ >= f.failCount;
                break;
        }
        ev.code = f.failCode;
    }
    if (fill) {
        ev.type = AdEvent::Type::Loaded;
        // Views are told apart from full-screen ads by create having registered the key. One
        // already visible earns its impression here, so Loaded goes out first and the same event
        // is reused as Revenue for the post at the end.
        if (auto v = views_.find(key); v != views_.end()) {
            v->second.loaded = true;
            if (v->second.visible) {
                sdk.post(ev);
                ev.type = AdEvent::Type::Revenue;
            }
        } else {
            ready_.insert(key);
        }
    } else {
        // A failed reload leaves an ad that was already ready in place.
        ev.type = AdEvent::Type::LoadFailed;
    }
    sdk.post(ev);
}

void TestAdProvider::show(AdSdk& sdk, AdKind kind, const std::string& unit) {
    const Key key{kind, unit};
    AdEvent ev;
    ev.kind = kind;
    ev.adUnitId = unit;
    ev.info = info(kind, unit);
    if (showing_ || !ready_.count(key)) {
        ev.type = AdEvent::Type::DisplayFailed;
        ev.code = showing_ ? AdErrorCode::AlreadyShowing : AdErrorCode::NotReady;
        sdk.post(ev);
        return;
    }
    ready_.erase(key);
    showing_ = true;
    showingKey_ = key;
    shownThisFrame_ = true;
    ev.type = AdEvent::Type::Displayed;
    sdk.post(ev);
    ev.type = AdEvent::Type::Revenue;
    sdk.post(ev);
}

bool TestAdProvider::isReady(AdKind kind, const std::string& unit) const { return ready_.count({kind, unit}) > 0; }

void TestAdProvider::create(AdSdk&, AdKind kind, const std::string& unit, AdPosition position) {
    // Creating the same view again keeps its visibility and background but clears loaded, so it
    // leaves the screen until the new request fills.
    View& v = views_[{kind, unit}];
    v.position = position;
    v.loaded = false;
    pending_.push_back({clockNow(now_) + config_.delaySeconds, kind, unit});
}

void TestAdProvider::setVisible(AdSdk& sdk, AdKind kind, const std::string& unit, bool visible) {
    auto it = views_.find({kind, unit});
    if (it == views_.end()) {
        log(std::string("ads: ") + (visible ? "show" : "hide") + " of " + adKindName(kind) + " " + unit +
            " before it was created");
        return;
    }
    // Revenue is due only when a loaded view goes from hidden to visible; showing it twice posts
    // once, and showing it before it loads leaves the impression to resolve.
    const bool appears = visible && !it->second.visible && it->second.loaded;
    it->second.visible = visible;
    if (appears) {
        AdEvent ev;
        ev.type = AdEvent::Type::Revenue;
        ev.kind = kind;
        ev.adUnitId = unit;
        ev.info = info(kind, unit);
        sdk.post(ev);
    }
}

bool TestAdProvider::click(AdSdk& sdk, AdKind kind, const std::string& unit) {
    const Key key{kind, unit};
    bool onScreen = showing_ && showingKey_ == key;
    if (auto it = views_.find(key); it != views_.end())
        onScreen = onScreen || (it->second.visible && it->second.loaded);
    if (!onScreen) {
        log(std::string("ads: click on ") + adKindName(kind) + " " + unit + ", which is not on screen");
        return false;
    }
    AdEvent ev;
    ev.type = AdEvent::Type::Clicked;
    ev.kind = kind;
    ev.adUnitId = unit;
    ev.info = info(kind, unit);
    sdk.post(ev);
    return true;
}

void TestAdProvider::setBackground(AdKind kind, const std::string& unit, Color c) {
    // A colour set before create is dropped, since there is no view to hold it.
    if (auto it = views_.find({kind, unit}); it != views_.end()) it->second.background = c;
}

void TestAdProvider::tick(AdSdk& sdk, double now, bool anyInput) {
    now_ = now;
    // Outcomes in request order among those due (a fixed delay keeps that order).
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now_ + 1e-9) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (const auto& p : due) resolve(sdk, p);

    // The input that showed the ad does not also close it.
    if (showing_ && anyInput && !shownThisFrame_) {
        AdEvent ev;
        ev.kind = showingKey_.first;
        ev.adUnitId = showingKey_.second;
        ev.info = info(ev.kind, ev.adUnitId);
        // Reward goes out before Hidden, so a listener that acts on the close already has the
        // reward.
        if (isRewardedKind(ev.kind)) {
            ev.type = AdEvent::Type::Reward;
            ev.reward = {"test reward", 1};
            sdk.post(ev);
        }
        ev.type = AdEvent::Type::Hidden;
        sdk.post(ev);
        showing_ = false;
    }
    // A show made between ticks 1 and 2 sets the flag, tick 2 ignores input and clears it, and
    // input at tick 3 closes the ad.
    shownThisFrame_ = false;
}

std::vector<AdPlaceholder> TestAdProvider::placeholders() const {
    std::vector<AdPlaceholder> out;
    for (const auto& [key, v] : views_)
        if (v.visible && v.loaded)
            out.push_back({key.first, key.second, std::string("TEST AD - ") + adKindName(key.first), v.position,
                           v.background, false});
    if (showing_)
        out.push_back({showingKey_.first, showingKey_.second,
                       std::string("TEST AD - ") + adKindName(showingKey_.first) + " - press any key or tap to close",
                       AdPosition::Centered, Color{0.1f, 0.1f, 0.1f, 0.95f}, true});
    return out;
}

// Initialisation still reports completion, so a game waiting for it carries on and meets Disabled
// on its requests instead.
void DisabledAdProvider::initialize(AdSdk& sdk, const std::string&) {
    AdEvent ev;
    ev.type = AdEvent::Type::Initialized;
    sdk.post(ev);
}

void DisabledAdProvider::load(AdSdk& sdk, AdKind kind, const std::string& unit) {
    sdk.post({AdEvent::Type::LoadFailed, kind, unit, AdErrorCode::Disabled, {unit, adKindName(kind), "", 0}, {}});
}

void DisabledAdProvider::show(AdSdk& sdk, AdKind kind, const std::string& unit) {
    sdk.post({AdEvent::Type::DisplayFailed, kind, unit, AdErrorCode::Disabled, {unit, adKindName(kind), "", 0}, {}});
}

void DisabledAdProvider::create(AdSdk& sdk, AdKind kind, const std::string& unit, AdPosition) { load(sdk, kind, unit); }

}  // namespace dusk
