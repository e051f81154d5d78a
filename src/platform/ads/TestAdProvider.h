#pragma once
// The built-in provider: no network. Fill follows the configuration (always,
// never, fail N times per unit then fill), each outcome arrives after the
// configured delay of real time, a shown full-screen ad is a labelled test
// placeholder that any input dismisses. Unit ids must be 16 lowercase hex
// digits, as real ones are; anything else fails to load with InvalidAdUnit.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace dusk {

class TestAdProvider final : public AdProvider {
public:
    explicit TestAdProvider(AdConfig config) : config_(std::move(config)) {}

    void initialize(AdSdk& sdk, const std::string& key) override;
    void load(AdSdk& sdk, AdKind kind, const std::string& adUnitId) override;
    void show(AdSdk& sdk, AdKind kind, const std::string& adUnitId) override;
    bool isReady(AdKind kind, const std::string& adUnitId) const override;
    void create(AdSdk& sdk, AdKind kind, const std::string& adUnitId, AdPosition position) override;
    void setVisible(AdSdk& sdk, AdKind kind, const std::string& adUnitId, bool visible) override;
    void setBackground(AdKind kind, const std::string& adUnitId, Color c) override;
    void tick(AdSdk& sdk, double now, bool anyInput) override;
    std::vector<AdPlaceholder> placeholders() const override;

    // A player's click on an ad on screen (the full-screen one being shown, or a
    // visible banner / medium rectangle): reports clicked. False when it is not on screen.
    bool click(AdSdk& sdk, AdKind kind, const std::string& adUnitId);

    static bool validUnitId(const std::string& id);

private:
    using Key = std::pair<AdKind, std::string>;
    struct Pending {
        double due;
        AdKind kind;
        std::string unit;
    };
    struct View {
        AdPosition position = AdPosition::TopCenter;
        Color background = Color::black();
        bool visible = false;
        bool loaded = false;
    };
    AdInfo info(AdKind kind, const std::string& unit) const;
    void resolve(AdSdk& sdk, const Pending& p);

    AdConfig config_;
    double now_ = 0;
    std::vector<Pending> pending_;
    std::set<Key> ready_;
    std::map<Key, int> failures_;
    std::map<Key, View> views_;
    bool showing_ = false;
    Key showingKey_;
    bool shownThisFrame_ = false;
};

// What a missing or bad configuration leaves: every request fails with Disabled.
class DisabledAdProvider final : public AdProvider {
public:
    void initialize(AdSdk& sdk, const std::string& key) override;
    void load(AdSdk& sdk, AdKind kind, const std::string& adUnitId) override;
    void show(AdSdk& sdk, AdKind kind, const std::string& adUnitId) override;
    bool isReady(AdKind, const std::string&) const override { return false; }
    void create(AdSdk& sdk, AdKind kind, const std::string& adUnitId, AdPosition position) override;
    void setVisible(AdSdk&, AdKind, const std::string&, bool) override {}
    void setBackground(AdKind, const std::string&, Color) override {}
    void tick(AdSdk&, double, bool) override {}
    std::vector<AdPlaceholder> placeholders() const override { return {}; }
};

}  // namespace dusk
