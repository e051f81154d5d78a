/*
 * Decides which interstitial unit the ad controller holds and when it is asked to show it. The
 * scheduler pulls a unit from the rotator, writes it into the controller's shared _adUnitId, then
 * calls the controller to prepare and show. The start-up, mid-game and timed paths draw from the
 * rotation, while the level paths put in a fixed unit. Start-up must make the first pick, because
 * the timed and mid-game paths show the unit already held and only then pick the next.
 */
#include "ads/AdManager.h"

#include "ads/AdController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dusk {
namespace {
const TypeRegistrar<AdManager> regAdManager("AdManager");
const TypeRegistrar<AdDataRotator> regAdDataRotator("AdDataRotator");

Ref<AdManager>& registered() {
    static Ref<AdManager> instance;
    return instance;
}

constexpr float firstRepeatDelay = 5;  // the start-up interstitial is tried once more after this
}  // namespace

// --- Rotator ---

void AdDataRotator::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("interRotatedData", interRotatedData);
    v("levelStartInter", levelStartInter);
    v("levelWinInter", levelWinInter);
    v("levelLooseInter", levelLooseInter);
    v("lastIndex", lastIndex);
}

// With lastIndex at 0, the first pick from a list of two or more skips entry 0.
void AdDataRotator::start() { lastIndex = 0; }

int AdDataRotator::randomIndex(int start, int end) { return engine().random().range(start, end); }

std::optional<std::string> AdDataRotator::nextPick() {
    const int n = static_cast<int>(interRotatedData.size());
    if (n == 0) return std::nullopt;
    // One entry cannot differ from itself: it is the pick every time.
    int index = 0;
    // Redraws until the index changes. With three entries and lastIndex 0, a draw of 0 is repeated
    // and 1 or 2 is kept. The draw must stay below n, since it indexes the list.
    if (n > 1) {
        do index = randomIndex(0, n);
        while (index == lastIndex);
    }
    lastIndex = index;
    log("current Ad Placement Index" + std::to_string(index));
    return interRotatedData[static_cast<size_t>(index)];
}

// More than a getter: it moves lastIndex, so the scheduler's next pick avoids the unit returned
// here.
std::string AdDataRotator::getMiddleInterData() { return nextPick().value_or(std::string()); }

// --- Scheduler ---

AdManager* AdManager::_Instance() { return registered().get(); }

void AdManager::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("adRotator", adRotator);
    v("adController", adController);
    v("useTimedAds", useTimedAds);
    v("adsClamp", adsClamp);
    v("offset", offset);
    v("nextAdTime", nextAdTime);
    v("currentGameState", currentGameState);
    v.operation("startPlay", [this] { startPlay(); });
    v.operation("endPlaying", [this] { endPlaying(); });
    v.operation("showMidInterAd", [this] { showMidInterAd(); });
    v.operation("showLevelStartInter", [this] { showLevelStartInter(); });
    v.operation("showLevelLooseInter", [this] { showLevelLooseInter(); });
    v.operation("showLevelWinInter", [this] { showLevelWinInter(); });
}

void AdManager::awake() {
    auto& reg = registered();
    if (!reg.get()) {
        reg = Ref<AdManager>(this);
        return;
    }
    if (reg.get() != this) {
        // start() and update() test this flag, so a second scheduler shows nothing even if they
        // still run on it.
        duplicate_ = true;
        engine().destroy(gameObject());
    }
}

// On an empty rotation the controller keeps the unit it had.
bool AdManager::takeNextPick() {
    auto pick = adRotator->nextPick();
    if (!pick) return false;
    adController->_adUnitId = *pick;
    return true;
}

void AdManager::start() {
    if (duplicate_) return;
    if (!adRotator.get())
        if (auto* r = gameObject()->getComponentInChildren<AdDataRotator>(true)) adRotator = Ref<AdDataRotator>(r);
    if (!adController.get())
        if (auto* c = gameObject()->getComponentInChildren<AdController>(true)) adController = Ref<AdController>(c);
    offset = engine().random().range(adsClamp.x, adsClamp.y);
    currentGameState = static_cast<int>(GameState::Playing);
    // The stored nextAdTime acts as an extra first delay: 30 stored, clock at 2 and offset 80 give
    // 112. Later rounds in update() drop it.
    nextAdTime = nextAdTime + static_cast<float>(engine().time().time()) + offset;
    const bool picked = takeNextPick();
    adController->InitializeRewardedInterstitialAds();
    // An empty rotation has nothing to show.
    if (!picked) return;
    adController->ShowInterstitial();
    invoke(firstRepeatDelay, [this] { firstGameInvoke(); });
}

// Makes no new pick, so it shows whichever unit the controller holds by then.
void AdManager::firstGameInvoke() { adController->ShowInterstitial(); }

void AdManager::update() {
    // Time spent outside Playing still counts, so an overdue ad comes on the first update after
    // startPlay().
    if (duplicate_ || !useTimedAds || !isPlaying() || engine().time().time() <= nextAdTime) return;
    offset = engine().random().range(adsClamp.x, adsClamp.y);
    nextAdTime = static_cast<float>(engine().time().time()) + offset;
    adController->ShowInterstitial();
    takeNextPick();
    adController->InitializeRewardedInterstitialAds();
}

// Leaves nextAdTime alone, so a timed ad may follow soon after.
void AdManager::showMidInterAd() {
    adController->ShowInterstitial();
    takeNextPick();
    adController->InitializeRewardedInterstitialAds();
}

// The level's unit stays in the controller afterwards, until a later pick or level call replaces
// it.
void AdManager::showLevelInter(const std::string& unit) {
    adController->_adUnitId = unit;
    adController->InitializeRewardedInterstitialAds();
    adController->ShowInterstitial();
}

void AdManager::showLevelStartInter() { showLevelInter(adRotator->levelStartInter); }
void AdManager::showLevelLooseInter() { showLevelInter(adRotator->levelLooseInter); }
void AdManager::showLevelWinInter() { showLevelInter(adRotator->levelWinInter); }

std::string AdManager::getMiddleInterData() { return adRotator->getMiddleInterData(); }
std::string AdManager::getLevelStartInterData() { return adRotator->_getLevelStartInter(); }
std::string AdManager::getLevelLooseInterData() { return adRotator->_getLevelLooseInter(); }
std::string AdManager::getLevelWinInterData() { return adRotator->_getLevelWinInter(); }

}  // namespace dusk
