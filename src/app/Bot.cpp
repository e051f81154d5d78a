#include "app/Bot.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "farming/itemGen.h"
#include "farming/plantCrop.h"
#include "farming/recycler.h"
#include "farming/takeStick.h"
#include "platform/audio/Audio.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/SceneList.h"
#include "platform/scenes/StateDump.h"
#include "platform/ui/UI.h"
#include "player/moneyCount.h"
#include "player/playerController.h"
#include "shop/shopManager.h"
#include "story/engine.h"
#include "story/wakeUpEvent.h"
#include "threats/candleMonster.h"
#include "threats/clown1.h"
#include "threats/clownController.h"
#include "threats/enemyController.h"
#include "threats/loop1.h"
#include "threats/wendigoController.h"
#include "world/lightCycle.h"
#include "world/openDoor.h"

namespace dusk {
namespace {

// Where the bot stands to use things (inside each one's trigger, clear of its solid part).
constexpr Vec3 kWellSpot{10.0f, 0, 7.65f};
constexpr Vec3 kRecyclerSpot{10.6f, 0, 10.5f};
constexpr Vec3 kWorkbenchSpot{-3.9f, 0, 7.0f};
constexpr Vec3 kEngineSpot{12.4f, 0, -2.0f};
constexpr Vec3 kBoardingSpot{15.0f, 0, -3.6f};
constexpr Vec3 kHideSpot{-4.6f, 0, 8.4f};
constexpr Vec3 kIdleSpot{4.0f, 0, 4.4f};
// The deer walks on to where it last saw the player, the doorway, and senses through walls:
// the corner farthest from the door is out of its reach.
// Where the deer is led, away from the boat, and the part of the farm the bot keeps to then.
constexpr Vec3 kLureSpot{-12.0f, 0, -1.5f};
constexpr Vec3 kFarmMin{-16.5f, 0, -8.5f};
constexpr Vec3 kFarmMax{20.0f, 0, 17.5f};
constexpr Vec3 kDeerHideSpot{-8.55f, 0, 10.6f};
constexpr Vec3 kGateSpot{-12.0f, 0, -8.3f};
constexpr Vec3 kCabinDoorOut{-6.0f, 0, 4.2f};
// The run's last errands are the crying clown of the first night and the deer, out at 714 s on the
// clock; the bot boards by this time on the clock whatever happened.
constexpr float kBoardBy = 820.0f;
constexpr float kDeerDue = 704.0f;
// Candle time below which the cabin is left (the shadow monster rises at 0).
constexpr float kCandlesLow = 10.0f;
// The engine's stages run from its starting level to the final one, which leaves it at 4.
constexpr int kEngineDone = 4;
// Give up a run that has not ended after this much game time.
constexpr double kMaxRunSeconds = 3 * 3600.0;

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// How near p comes to the straight way from a to b, on the ground.
float segmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    return flat(p, {a.x + dx * t, 0, a.z + dz * t});
}

template <class T>
T* componentAt(Engine& e, const char* path) {
    GameObject* o = e.find(path);
    return o ? o->getComponent<T>() : nullptr;
}

bool colliderOn(GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* c = o->getComponent<BoxCollider>();
    return c && c->enabled();
}

std::string hashOf(Engine& e) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : dumpState(e).dump()) h = (h ^ ch) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

Bot::Bot(std::FILE* out) : out_(out), trace_(std::getenv("DUSK_BOT_TRACE") != nullptr) {}

void Bot::milestone(const std::string& text) {
    char line[256];
    std::snprintf(line, sizeof line, "%9.2f  %s", now_, text.c_str());
    milestones_.emplace_back(line);
    if (out_) {
        std::fprintf(out_, "%s\n", line);
        std::fflush(out_);
    }
}

void Bot::finish(int code, const std::string& text) {
    if (finished_) return;
    milestone("farm work: " + std::to_string(harvests_) + " harvests, " + std::to_string(sold_) + " items sold, " +
              std::to_string(motorsBought_) + " motors bought");
    milestone(text);
    finished_ = true;
    exitCode_ = code;
}

bool Bot::bind(Engine& e) {
    player_ = e.find("Player");
    pc_ = player_ ? player_->getComponent<playerController>() : nullptr;
    money_ = componentAt<moneyCount>(e, "GameManager");
    shop_ = componentAt<shopManager>(e, "Cabin/Workbench");
    boatEngine_ = componentAt<story::engine>(e, "BoatEngine");
    wake_ = componentAt<wakeUpEvent>(e, "WakeUp");
    firstSeeds_ = e.find("FirstSeeds");
    startTrigger_ = e.find("StartTrigger");
    tension_ = componentAt<AudioSource>(e, "StartTrigger/Tension");
    ghoulObj_ = e.find("Ghoul");
    ghoul_ = ghoulObj_ ? ghoulObj_->getComponent<enemyController>() : nullptr;
    visits_ = componentAt<loop1>(e, "GhoulVisits");
    candles_ = componentAt<candleMonster>(e, "CabinInterior");
    wendigoObj_ = e.find("Wendigo");
    wendigo_ = wendigoObj_ ? wendigoObj_->getComponent<wendigoController>() : nullptr;
    shadowObj_ = e.find("ShadowMonster");
    balloonClownObj_ = e.find("Clowns/BalloonClown");
    balloonClown_ = balloonClownObj_ ? balloonClownObj_->getComponent<clown1>() : nullptr;
    cryingClownObj_ = e.find("Clowns/CryingClown");
    cryingClown_ = cryingClownObj_ ? cryingClownObj_->getComponent<clown2>() : nullptr;
    clowns_ = componentAt<clownController>(e, "Clowns");
    dayNight_ = componentAt<lightCycle>(e, "DayNight");
    recycler_ = componentAt<recycler>(e, "Recycler");
    itemSpot_ = componentAt<itemGen>(e, "ItemSpot");
    boatDoor_ = e.find("Boat/DoorCollider");
    gate_ = e.find("Gates/Gate1_2");
    deerWaypoint_ = e.find("DeerWaypoint");
    map_ = componentAt<NavSurface>(e, "WalkableMap");
    plots_.clear();
    // The kind-1 row in the farm, and the second kind's behind the south-west gate.
    for (const char* p : {"Field/Plots/Plot1_1", "Field/Plots/Plot1_2", "Field/Plots/Plot1_3", "Field/Plots/Plot1_4"})
        if (auto* plot = componentAt<plantCrop>(e, p)) plots_.push_back(plot);
    for (const char* p : {"Field/Plots/Plot2_4", "Field/Plots/Plot2_3", "Field/Plots/Plot2_2", "Field/Plots/Plot2_1"})
        if (auto* plot = componentAt<plantCrop2>(e, p)) plots_.push_back(plot);
    sticks_.clear();
    for (const auto& o : e.allObjects())
        if (auto* s = o->getComponent<takeStick>()) sticks_.push_back(s);
    const bool ok = player_ && pc_ && money_ && shop_ && boatEngine_ && map_ && !plots_.empty();
    if (!ok) finish(1, "the game scene lacks what the bot plays with (player, money, shop, engine, map, plots)");
    return ok;
}

bool Bot::nearCabin(Vec3 p) const { return p.x > -10.0f && p.x < -2.0f && p.z > 5.0f && p.z < 12.0f; }

bool Bot::inCabin(Vec3 p) const { return p.x > -9.0f && p.x < -3.0f && p.z > 6.1f && p.z < 11.0f; }

int Bot::motorsNeeded() const { return std::max(0, kEngineDone - boatEngine_->engineLevel); }

void Bot::watchGhoul() {
    // The warning (the tension sound of the first visit, the coming sound of the later ones) says
    // a visit is under way until the ghoul has shown up and gone again.
    AudioSource* coming = visits_ ? visits_->monsterComing.get() : nullptr;
    if ((tension_ && tension_->isPlaying()) || (coming && coming->isPlaying())) {
        if (!ghoulExpected_) expectedSince_ = now_;
        ghoulExpected_ = true;
    }
    const bool shown = ghoulObj_ && ghoulObj_->activeInHierarchy();
    if (shown) ghoulSeen_ = true;
    if (ghoulSeen_ && !shown) ghoulExpected_ = ghoulSeen_ = false;
    // A ghoul on its way out counts while near, with some room so as not to come and go at the edge.
    // One that stands still on its way out (stuck short of its marker) is only kept clear of.
    if (shown && now_ >= ghoulCheckAt_) {
        ghoulStalled_ = ghoul_->goHome && flat(ghoulObj_->position(), ghoulLastPos_) < 0.3f;
        if (ghoulStalled_ && !stallSaid_) {
            stallSaid_ = true;
            milestone("the ghoul stands still on its way out; keeping clear of it");
        }
        ghoulLastPos_ = ghoulObj_->position();
        ghoulCheckAt_ = now_ + 3.0;
    }
    if (!shown) ghoulStalled_ = false;
    const float d = shown ? flat(ghoulObj_->position(), player_->position()) : 1e9f;
    const float near = ghoulStalled_ ? 5.0f : 14.0f;
    if (d < near) leavingClose_ = true;
    if (d > near + 3.0f) leavingClose_ = false;
    // Never wait for ever on a visit that does not come.
    if (ghoulExpected_ && !shown && now_ - expectedSince_ > 90) ghoulExpected_ = false;
}

// The way to the boat is clear enough when no monster is at the boat or at the player: boarding
// takes 3.85 s to leave the farm, and a monster at the boat can still catch the player aboard.
bool Bot::boardingClear() const {
    const Vec3 at = player_->position();
    if (wendigoObj_ && wendigoObj_->activeInHierarchy()) {
        const Vec3 w = wendigoObj_->position();
        if (wendigo_ && wendigo_->canKill) return false;
        // Its sensing reaches 4.5, and it walks on towards the boat for the 3.85 s of the fade.
        if (flat(w, kBoardingSpot) < 13.0f || segmentDistance(w, at, kBoardingSpot) < 7.0f) return false;
    }
    if (!ghoulObj_ || !ghoulObj_->activeInHierarchy()) return true;
    const Vec3 g = ghoulObj_->position();
    if (ghoul_->goHome) return flat(g, kBoardingSpot) > 8.0f && segmentDistance(g, at, kBoardingSpot) > 5.0f;
    return flat(g, kBoardingSpot) > 20.0f && segmentDistance(g, at, kBoardingSpot) > 8.0f;
}

bool Bot::ghoulDanger() const {
    const bool shown = ghoulObj_ && ghoulObj_->activeInHierarchy();
    if (!shown) return ghoulExpected_;
    // On its way off the map it no longer hunts: only its touch is to be kept away from.
    if (ghoul_->goHome) return leavingClose_;
    return true;
}

const char* Bot::deathCause() const {
    if (ghoul_ && ghoul_->attacked) return "caught by the ghoul";
    if (wendigo_ && wendigo_->alreadyAttack) return "caught by the wendigo";
    if (cryingClown_ && cryingClown_->canKill) return "caught by the crying clown";
    if (shadowObj_ && shadowObj_->activeInHierarchy()) return "caught by the shadow monster";
    return "killed by something unseen";
}

// --- Keys ---------------------------------------------------------------

void Bot::flush(InputState& in) {
    static constexpr Key keys[kKeys] = {Key::F, Key::Space, Key::LeftShift, Key::R};
    for (int k = 0; k < kKeys; ++k) {
        bool down = hold_[k];
        if (tapWanted_[k]) {
            // A tap needs the key up first, so that it reads as pressed this frame.
            if (!down_[k]) {
                down = true;
                tapWanted_[k] = false;
            } else if (!hold_[k]) {
                down = false;
            }
        }
        down_[k] = down;
        in.setKey(keys[k], down);
        hold_[k] = false;
    }
    in.setTouchAxes(stick_);
}

// --- Moving -------------------------------------------------------------

void Bot::plan(Vec3 from, Vec3 to) {
    path_.clear();
    corner_ = 0;
    pathGoal_ = to;
    replanAt_ = now_ + 1.5;
    dtNavMeshQuery* q = map_ ? map_->query() : nullptr;
    if (q && map_->built()) {
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        const float a[3] = {from.x, map_->groundY(), from.z};
        const float b[3] = {to.x, map_->groundY(), to.z};
        dtPolyRef startRef = 0, endRef = 0;
        float sp[3], ep[3];
        q->findNearestPoly(a, ext, &map_->filter(), &startRef, sp);
        q->findNearestPoly(b, ext, &map_->filter(), &endRef, ep);
        if (startRef && endRef) {
            static constexpr int kMaxPolys = 512;
            dtPolyRef polys[kMaxPolys];
            int n = 0;
            q->findPath(startRef, endRef, sp, ep, &map_->filter(), polys, &n, kMaxPolys);
            if (n > 0) {
                if (polys[n - 1] != endRef) q->closestPointOnPoly(polys[n - 1], ep, ep, nullptr);
                static constexpr int kMaxCorners = 64;
                float corners[kMaxCorners * 3];
                int nc = 0;
                q->findStraightPath(sp, ep, polys, n, corners, nullptr, nullptr, &nc, kMaxCorners);
                for (int i = 0; i < nc; ++i) path_.push_back({corners[i * 3], 0, corners[i * 3 + 2]});
            }
        }
    }
    // The spot itself last: it may sit just off the map, beside a solid part.
    path_.push_back({to.x, 0, to.z});
}

bool Bot::moveTo(Engine& e, Vec3 target, float tolerance) {
    const Vec3 at = player_->position();
    if (flat(at, target) <= tolerance) {
        stop();
        stuckSince_ = -1;
        return true;
    }
    if (flat(pathGoal_, target) > 0.05f || now_ >= replanAt_ || corner_ >= path_.size()) plan(at, target);
    // Corners passed (or reached) make way for the next one.
    while (corner_ + 1 < path_.size() && flat(at, path_[corner_]) < 0.25f) ++corner_;
    Vec3 next = path_[corner_];
    float dx = next.x - at.x, dz = next.z - at.z;
    float d = std::hypot(dx, dz);
    if (d < 1e-4f) {
        stop();
        return false;
    }
    // Slow down on the last stretch so as to stop on the spot, not beyond it.
    const float stepLength = std::max(0.01f, pc_->speed * static_cast<float>(e.time().unscaledDeltaTime()));
    float mag = 1.0f;
    if (corner_ + 1 == path_.size()) mag = std::clamp(d / stepLength, 0.15f, 1.0f);
    stick_ = {dx / d * mag, dz / d * mag};
    // Stuck against something the map does not know: step aside for a moment.
    if (now_ < sidestepUntil_) {
        stick_ = sidestep_;
    } else if (flat(at, lastPos_) < 0.002f) {
        if (stuckSince_ < 0) stuckSince_ = now_;
        if (now_ - stuckSince_ > 0.5) {
            sidestep_ = {-stick_.y, stick_.x};
            if ((static_cast<int>(now_ * 10) & 1) != 0) sidestep_ = {stick_.y, -stick_.x};
            sidestepUntil_ = now_ + 0.4;
            stuckSince_ = -1;
            replanAt_ = now_;
        }
    } else {
        stuckSince_ = -1;
    }
    return false;
}

// --- Deciding -----------------------------------------------------------

int Bot::plotWaterNeed(const CropPlot& p) const {
    const CropKind& k = p.kind();
    const bool* flags[3] = {&p.wetable1, &p.wetable2, &p.wetable3};
    for (int i = 0; i < std::min(k.waterings, 3); ++i)
        if (*flags[i]) return static_cast<int>(std::ceil(std::max(k.threshold[i], k.cost[i])));
    if (p.cropable) return static_cast<int>(std::ceil(std::max(k.threshold[0], k.cost[0])));
    return 0;
}

int& Bot::seedsOf(const CropPlot& p) const {
    switch (p.kind().number) {
        case 2:
            return money_->numSeeds2;
        case 3:
            return money_->numSeeds3;
        case 4:
            return money_->numSeeds4;
        case 5:
            return money_->numSeeds5;
        default:
            return money_->numSeeds1;
    }
}

bool Bot::keyBought() const {
    auto* d = gate_ ? gate_->getComponent<openDoor>() : nullptr;
    return d && d->haveKey;
}

// Open for good: its trigger is off and its barriers are gone (2.8 s after the key turned).
bool Bot::gateOpen() const {
    if (!gate_) return false;
    auto* d = gate_->getComponent<openDoor>();
    return d && d->haveKey && !colliderOn(gate_) && !(d->collider1 && d->collider1->activeInHierarchy());
}

bool Bot::plotReachable(const CropPlot& p) const { return p.kind().number == 1 || gateOpen(); }

bool Bot::plotActionable(const CropPlot& p) const {
    if (!plotReachable(p)) return false;
    if (p.getable) return true;
    if (p.cropable) return seedsOf(p) > 0;
    const int need = plotWaterNeed(p);
    return need > 0 && money_->water >= static_cast<float>(need);
}

std::vector<std::pair<const char*, int>> Bot::wishes() const {
    std::vector<std::pair<const char*, int>> w;
    const shopManager& s = *shop_;
    if (s.numOfUpgrade2 == 0) w.push_back({"Canvas/ShopUI/BuyUpgrade2", s.costOfUpgrade2});
    for (int i = s.numOfMotor; i < std::min(2, motorsNeeded()); ++i)
        w.push_back({"Canvas/ShopUI/BuyMotor", s.costOfMotor});
    // The engine first (the boat is the way out of any trouble), then the rest of the farm.
    if (motorsNeeded() > 0) return w;
    if (!keyBought()) w.push_back({"Canvas/ShopUI/BuyKey1", s.costOfKey1});
    if (s.numOfUpgrade1 == 0) w.push_back({"Canvas/ShopUI/BuyUpgrade1", s.costOfUpgrade1});
    if (keyBought()) {
        int planted = 0;
        for (const CropPlot* p : plots_)
            if (p->kind().number == 2 && !p->cropable) ++planted;
        for (int held = money_->numSeeds2; held + planted < 4 && held < s.maxSeeds; ++held)
            w.push_back({"Canvas/ShopUI/BuySeed1", s.costOfSeed1});
    }
    if (s.numOfUpgrade4 == 0) w.push_back({"Canvas/ShopUI/BuyUpgrade4", s.costOfUpgrade4});
    if (s.numOfUpgrade3 == 0) w.push_back({"Canvas/ShopUI/BuyUpgrade3", s.costOfUpgrade3});
    return w;
}

bool Bot::deerNear(float radius) const {
    return wendigoObj_ && wendigoObj_->activeInHierarchy() &&
           flat(wendigoObj_->position(), player_->position()) < radius;
}

bool Bot::wantToBoard() const {
    if (boatEngine_->engineLevel < kEngineDone || !boatDoor_ || boatDoor_->activeInHierarchy()) return false;
    if (cryingClown_ && cryingClown_->killerMode) return true;
    if (wendigo_ && wendigo_->canKill) return true;
    if (pc_->timeAlive > kBoardBy) return true;
    // The clowns' night: done with a hand-over, or once nothing more can come of it.
    const bool cryingHere = cryingClownObj_ && cryingClownObj_->activeInHierarchy();
    const bool balloonHere = balloonClownObj_ && balloonClownObj_->activeInHierarchy() && balloonClown_ &&
                             balloonClown_->timer > 0 && !clowns_->haveBalloon;
    const bool clownsDone = handedOver_ || (nightSeen_ && dayNight_ && !dayNight_->isNight) ||
                            (cryingHere && clowns_ && !clowns_->haveBalloon && !balloonHere);
    return clownsDone && deerDodged_;
}

// 1: take the balloon from the balloon clown; 2: hand it to the crying clown.
bool Bot::clownErrand(int& which) const {
    if (!clowns_) return false;
    if (!clowns_->haveBalloon && colliderOn(balloonClownObj_) && balloonClown_->timer > 1.0f) {
        which = 1;
        return true;
    }
    if (clowns_->haveBalloon && colliderOn(cryingClownObj_) && !cryingClown_->killerMode) {
        which = 2;
        return true;
    }
    return false;
}

void Bot::chooseActivity() {
    const Vec3 at = player_->position();
    step_ = 0;
    actIndex_ = -1;
    actSince_ = now_;
    if (wantToBoard() && boardingClear()) {
        act_ = Act::Board;
        return;
    }
    if (ghoulDanger()) {
        act_ = Act::Hide;
        return;
    }
    const bool deerOut = wendigoObj_ && wendigoObj_->activeInHierarchy();
    int errand = 0;
    if (!deerOut && clownErrand(errand)) {
        act_ = errand == 1 ? Act::Balloon : Act::HandOver;
        return;
    }
    // The deer comes out about twelve minutes in and heads for the player outside the cabin; inside
    // before it does, the bot waits until it has walked to its clearing.
    if (deerOut && !inCabin(at) &&
        ((deerNear(9.0f) && (deerDodged_ || (candles_ && candles_->timer < 60))) || wantToBoard())) {
        act_ = Act::Evade;
        return;
    }
    if ((!deerDodged_ && (deerOut || pc_->timeAlive >= kDeerDue)) || (deerOut && deerNear(9.0f))) {
        act_ = Act::HideDeer;
        return;
    }
    if (shop_->numOfMotor > 0 && boatEngine_->engineLevel < kEngineDone) {
        act_ = Act::Repair;
        return;
    }
    // A shop visit once the first wish can be paid (and, for motors, all the motors wanted in one go).
    const auto w = wishes();
    if (!w.empty()) {
        int price = w.front().second;
        if (std::string(w.front().first).ends_with("BuyMotor"))
            for (size_t i = 1; i < w.size() && std::string(w[i].first).ends_with("BuyMotor"); ++i) price += w[i].second;
        if (money_->count >= price) {
            act_ = Act::Shop;
            return;
        }
    }
    if (keyBought() && !gateOpen()) {
        act_ = Act::Gate;
        return;
    }
    // Farming: the nearest plot with something to do; the can refilled first when it is short.
    bool thirsty = false;
    float best = 1e9f;
    for (size_t i = 0; i < plots_.size(); ++i) {
        const CropPlot& p = *plots_[i];
        const int need = plotWaterNeed(p);
        if (plotReachable(p) && need > 0 && money_->water < static_cast<float>(need) && (!p.cropable || seedsOf(p) > 0))
            thirsty = true;
        if (!plotActionable(p)) continue;
        const float d = flat(at, plots_[i]->gameObject()->position());
        if (d < best) {
            best = d;
            actIndex_ = static_cast<int>(i);
        }
    }
    if (actIndex_ >= 0) {
        act_ = Act::Plot;
        return;
    }
    if (thirsty) {
        act_ = Act::Well;
        return;
    }
    // Nothing to tend: gather what lies around, sell it, top up the can.
    best = 1e9f;
    for (size_t i = 0; i < sticks_.size(); ++i) {
        GameObject* s = sticks_[i]->gameObject();
        if (!colliderOn(s)) continue;
        const float d = flat(at, s->position());
        if (d < best) {
            best = d;
            actIndex_ = static_cast<int>(i);
        }
    }
    if (actIndex_ >= 0) {
        act_ = Act::Stick;
        return;
    }
    if (itemSpot_ && colliderOn(itemSpot_->gameObject())) {
        act_ = Act::Item;
        return;
    }
    if (money_->numStick > 0 && recycler_) {
        act_ = Act::Recycle;
        return;
    }
    if (money_->water < money_->maxWater * 0.6f) {
        act_ = Act::Well;
        return;
    }
    act_ = Act::Idle;
}

void Bot::runActivity(Engine& e) {
    const double waited = now_ - actSince_;
    switch (act_) {
        case Act::None:
        case Act::Idle:
            if (moveTo(e, kIdleSpot, 0.3f) || waited > 1.0) act_ = Act::None;
            return;
        case Act::Hide:
            if (wantToBoard() && boardingClear()) {
                act_ = Act::Board;
                return;
            }
            if (!hidingSaid_) {
                milestone("hiding in the cabin from the ghoul");
                hidingSaid_ = true;
            }
            // The candles: out before they run down, back in once they have recovered.
            if (candles_ && candles_->timer < kCandlesLow && step_ == 0 && inCabin(player_->position())) {
                // With the boat ready, leaving the cabin means leaving the farm.
                if (boatEngine_->engineLevel >= kEngineDone && boatDoor_ && !boatDoor_->activeInHierarchy()) {
                    milestone("the candles are low and the ghoul is about: off to the boat");
                    act_ = Act::Board;
                    fleeing_ = true;
                    return;
                }
                if (!candlesSaid_) milestone("the candles are low: out of the cabin for a while");
                candlesSaid_ = true;
                step_ = 1;
            }
            if (step_ == 1 && candles_ && candles_->timer > kCandlesLow + 20) step_ = 0;
            if (step_ == 1) {
                moveTo(e, kCabinDoorOut, 0.3f);
            } else {
                candlesSaid_ = false;
                // A long way to the door: sprint while the bar allows.
                if (flat(player_->position(), kHideSpot) > 8 && pc_->canRun && !inCabin(player_->position()))
                    tap(Shift);
                moveTo(e, kHideSpot, 0.3f);
            }
            if (!ghoulDanger()) {
                milestone("the ghoul is gone; back to work");
                hidingSaid_ = false;
                act_ = Act::None;
            }
            return;
        case Act::Well:
            if (!moveTo(e, kWellSpot, 0.12f)) return;
            if (money_->water < money_->maxWater - 0.05f && waited < 30) {
                hold(F);
                return;
            }
            act_ = Act::None;
            return;
        case Act::Plot: {
            CropPlot& p = *plots_[static_cast<size_t>(actIndex_)];
            if (!moveTo(e, p.gameObject()->position(), 0.12f)) {
                if (!plotActionable(p)) act_ = Act::None;
                return;
            }
            if (step_ == 0) {
                const bool planting = p.cropable && seedsOf(p) > 0;
                const bool harvest = p.getable;
                if (planting) tap(F);
                if (planting || harvest || plotActionable(p)) tap(Space);
                if (harvest) {
                    ++harvests_;
                    if (!firstHarvest_) {
                        firstHarvest_ = true;
                        milestone("first harvest");
                    }
                }
                if (planting) milestone("planted " + p.gameObject()->name);
                step_ = 1;
                waitUntil_ = now_ + 0.12;
                return;
            }
            if (now_ >= waitUntil_) act_ = Act::None;
            return;
        }
        case Act::Stick: {
            GameObject* s = sticks_[static_cast<size_t>(actIndex_)]->gameObject();
            if (!colliderOn(s)) {
                milestone("picked up a stick");
                act_ = Act::None;
                return;
            }
            if (moveTo(e, s->position(), 0.2f)) hold(F);
            if (waited > 20) act_ = Act::None;
            return;
        }
        case Act::Item: {
            GameObject* s = itemSpot_->gameObject();
            if (!colliderOn(s)) {
                milestone("picked up the crow's delivery");
                act_ = Act::None;
                return;
            }
            if (moveTo(e, s->position(), 0.2f) && now_ >= waitUntil_) {
                tap(F);
                waitUntil_ = now_ + 0.2;
            }
            if (waited > 20) act_ = Act::None;
            return;
        }
        case Act::Recycle:
            if (step_ == 0) {
                if (!moveTo(e, kRecyclerSpot, 0.15f)) return;
                tap(F);
                step_ = 1;
                return;
            }
            if (step_ == 1) {
                if (recycler_->open) {
                    const int before = money_->numStick;
                    for (int i = 0; i < before; ++i) UISystem::click("Canvas/RecyclerPanel/Frame/StickSlot");
                    sold_ += before - money_->numStick;
                    if (before > money_->numStick)
                        milestone("sold " + std::to_string(before - money_->numStick) + " stick(s) at the recycler");
                    tap(F);
                    step_ = 2;
                    waitUntil_ = now_ + 0.4;
                } else if (waited > 3) {
                    act_ = Act::None;
                }
                return;
            }
            if (now_ >= waitUntil_) act_ = Act::None;
            return;
        case Act::Shop:
            if (step_ == 0) {
                if (!moveTo(e, kWorkbenchSpot, 0.15f)) return;
                if (shop_->shopReady && shop_->atWorkbenchRange) {
                    tap(F);
                    step_ = 1;
                }
                return;
            }
            if (step_ == 1) {
                if (shop_->isOpen && shop_->shopReady) {
                    // Each press through the panel's focus and submit, as a player's would be.
                    for (const auto& [button, price] : wishes()) {
                        if (money_->count < price) break;
                        const int before = money_->count;
                        UISystem::click(button);
                        if (money_->count >= before) continue;
                        std::string what = std::string(button).substr(std::string("Canvas/ShopUI/Buy").size());
                        if (what == "Motor") what += " " + std::to_string(++motorsBought_);
                        milestone("bought " + what + " for " + std::to_string(before - money_->count));
                    }
                    tap(F);
                    step_ = 2;
                    waitUntil_ = now_ + 0.4;
                } else if (waited > 3) {
                    act_ = Act::None;
                }
                return;
            }
            if (now_ >= waitUntil_) act_ = Act::None;
            return;
        case Act::Repair:
            if (step_ == 0) {
                if (!moveTo(e, kEngineSpot, 0.1f)) return;
                step_ = 1;
                waitUntil_ = now_ + 0.1;  // come to rest first: moving cancels the repair
                return;
            }
            stop();
            if (now_ < waitUntil_) return;
            if (shop_->numOfMotor > 0 && boatEngine_->engineLevel < kEngineDone && waited < 60) {
                hold(F);
                return;
            }
            act_ = Act::None;
            return;
        case Act::Board:
            if ((fleeing_ || deerNear(10.0f) || (wendigo_ && wendigo_->canKill)) &&
                flat(player_->position(), kBoardingSpot) > 6 && pc_->canRun)
                tap(Shift);
            // Boarding shuts the door behind the player: that is the run's end state.
            if (boatDoor_->activeInHierarchy()) {
                if (boardedHash_.empty()) {
                    boardedHash_ = hashOf(e);
                    milestone("boarded the boat");
                }
                stop();
                return;
            }
            if (!fleeing_ && !boardingClear()) {
                act_ = Act::None;  // wait for the way to clear
                return;
            }
            moveTo(e, kBoardingSpot, 0.1f);
            return;
        case Act::Gate:
            if (gateOpen() || waited > 30) {
                if (gateOpen()) milestone("opened the south-west gate");
                act_ = Act::None;
                return;
            }
            if (!moveTo(e, kGateSpot, 0.15f)) return;
            if (colliderOn(gate_) && now_ >= waitUntil_) {
                tap(F);
                waitUntil_ = now_ + 1.2;
            }
            return;
        case Act::Evade: {
            // Keep out of the deer's sensing while it follows: lead it away from the boat, then go
            // round it to the boat, never nearer than 7 to it.
            const Vec3 at = player_->position();
            const Vec3 deer = wendigoObj_->position();
            const bool boardNow = wantToBoard();
            if (boardNow && boardingClear()) {
                act_ = Act::Board;
                return;
            }
            if ((!boardNow && !deerNear(11.0f)) || waited > 90) {
                act_ = Act::None;
                return;
            }
            const Vec3 goal = flat(deer, kBoardingSpot) >= 13.0f ? kBoardingSpot : kLureSpot;
            Vec3 best = at, fallback = at;
            float bestScore = 1e9f, farthest = -1;
            for (int k = 0; k < 16; ++k) {
                const float a = static_cast<float>(k) * 0.3926991f;
                Vec3 cand{at.x + std::cos(a) * 3, 0, at.z + std::sin(a) * 3};
                cand.x = std::clamp(cand.x, kFarmMin.x, kFarmMax.x);
                cand.z = std::clamp(cand.z, kFarmMin.z, kFarmMax.z);
                Vec3 onMap = cand;
                if (map_->nearestPoint(cand, onMap)) cand = {onMap.x, 0, onMap.z};
                const float clear = flat(cand, deer);
                if (clear > farthest) {
                    farthest = clear;
                    fallback = cand;
                }
                // Not into the cabin (the deer would walk to the doorway) nor along its walls.
                if (clear < 6.0f || flat(cand, at) < 1.0f || nearCabin(cand)) continue;
                const float score = flat(cand, goal);
                if (score < bestScore) {
                    bestScore = score;
                    best = cand;
                }
            }
            if (bestScore > 1e8f) best = fallback;
            if (deerNear(6.0f) && pc_->canRun) tap(Shift);
            moveTo(e, best, 0.3f);
            return;
        }
        case Act::HideDeer: {
            if (wantToBoard() && boardingClear()) {
                act_ = Act::Board;
                return;
            }
            if (step_ == 0) {
                // Too little candle time left to sit it out: straight to the boat instead.
                if (candles_ && candles_->timer < 60 && !inCabin(player_->position())) {
                    milestone("the deer is due and the candles are short: no hiding from it");
                    deerDodged_ = true;
                    act_ = Act::None;
                    return;
                }
                milestone("the deer is due: into the cabin until it has walked to its clearing");
                step_ = 1;
            }
            moveTo(e, kDeerHideSpot, 0.1f);
            if (!inCabin(player_->position())) return;
            if (step_ == 1) {
                step_ = 2;
                waitUntil_ = now_ + 60;  // the candles give about a minute
            }
            const bool atClearing = wendigoObj_->activeInHierarchy() && deerWaypoint_ &&
                                    flat(wendigoObj_->position(), deerWaypoint_->position()) < 1.5f;
            if (ghoulDanger() && !(candles_ && candles_->timer < kCandlesLow)) return;  // not out into the ghoul
            const bool candlesLow = candles_ && candles_->timer < kCandlesLow + 5;
            if ((atClearing && !(wendigo_ && wendigo_->canKill)) || now_ >= waitUntil_ || candlesLow) {
                if (!deerDodged_)
                    milestone(atClearing ? "the deer stands in its clearing: out of the cabin"
                                         : "the deer lingers; out of the cabin all the same");
                deerDodged_ = true;
                act_ = Act::None;
            }
            return;
        }
        case Act::Balloon:
        case Act::HandOver: {
            const bool take = act_ == Act::Balloon;
            GameObject* clown = take ? balloonClownObj_ : cryingClownObj_;
            int errand = 0;
            if (!clownErrand(errand) || errand != (take ? 1 : 2) || waited > 30) {
                if (take && clowns_->haveBalloon) {
                    milestone("took the balloon from the balloon clown");
                }
                if (!take && !clowns_->haveBalloon && !cryingClown_->killerMode) {
                    handedOver_ = true;
                    milestone("handed the balloon to the crying clown");
                }
                act_ = Act::None;
                return;
            }
            const bool inRange = take ? balloonClown_->atClownRange : cryingClown_->atClownieRange;
            if (inRange) {
                stop();
                if (now_ >= waitUntil_) {
                    tap(F);
                    waitUntil_ = now_ + 0.3;
                }
                return;
            }
            moveTo(e, clown->position(), 0.3f);
            return;
        }
    }
}

void Bot::decide(Engine& e) {
    if (e.scenes().currentName() == "FinalCinematic") {
        finish(0, "escaped after " + std::to_string(static_cast<int>(survived_)) + " s on the clock, " +
                      std::to_string(earned_) + " earned (state hash at boarding " + boardedHash_ + ")");
        return;
    }
    if (!bound_) {
        if (e.scenes().currentName() != "Game") return;
        bound_ = bind(e);
        if (!bound_) return;
        lastPos_ = player_->position();
    }
    if (now_ > kMaxRunSeconds) {
        finish(1, "out of time: no escape after three hours");
        return;
    }
    survived_ = pc_->timeAlive;
    earned_ = money_->count + money_->totalMoney;
    if (pc_->isDead) {
        finish(1, std::string("died: ") + deathCause() + " (state hash " + hashOf(e) + ")");
        return;
    }

    // The wake-up: keep F held through each of the crow's prompts until control is handed over.
    if (!pc_->enabled()) {
        if (wake_ && wake_->canSkip) hold(F);
        return;
    }
    if (!awake_) {
        awake_ = true;
        milestone("awake: control handed over");
    }
    if (!seedsTaken_) {
        if (colliderOn(firstSeeds_.get())) {
            if (moveTo(e, firstSeeds_->position(), 0.2f) && now_ >= waitUntil_) {
                tap(F);
                waitUntil_ = now_ + 0.2;
            }
            return;
        }
        if (money_->numSeeds1 > 0) {
            seedsTaken_ = true;
            milestone("took the first seeds (" + std::to_string(money_->numSeeds1) + ")");
        }
        return;
    }
    if (!clockStarted_) {
        if (!pc_->timeIsRunning) {
            moveTo(e, startTrigger_ ? startTrigger_->position() : Vec3{-6, 0, 3.4f}, 0.2f);
            return;
        }
        clockStarted_ = true;
        milestone("walked out: the survival clock runs");
    }

    // Things worth a line as they happen.
    if (stagesSeen_ != boatEngine_->engineLevel) {
        if (stagesSeen_ != 0) milestone("engine repaired to level " + std::to_string(boatEngine_->engineLevel));
        stagesSeen_ = boatEngine_->engineLevel;
    }
    if (dayNight_ && dayNight_->isNight != nightSaid_) {
        nightSaid_ = dayNight_->isNight;
        if (nightSaid_) nightSeen_ = true;
        milestone(nightSaid_ ? "night falls" : "day breaks");
    }
    // The lantern on for the night and away by day (it toggles when R comes up).
    if (dayNight_ && lanternOn_ != dayNight_->isNight && now_ >= waitUntil_) {
        lanternOn_ = dayNight_->isNight;
        tap(R);
        milestone(lanternOn_ ? "lantern lit" : "lantern put away");
    }
    if (!killerSaid_ && cryingClown_ && cryingClown_->killerMode) {
        killerSaid_ = true;
        milestone("the crying clown turned killer");
    }
    if (!wendigoSaid_ && wendigoObj_ && wendigoObj_->activeInHierarchy()) {
        wendigoSaid_ = true;
        milestone("the deer roams the farm");
    }
    if (!wendigoChaseSaid_ && wendigo_ && wendigo_->canKill) {
        wendigoChaseSaid_ = true;
        milestone("the deer turned wendigo and gives chase");
    }

    watchGhoul();
    // Whatever the bot is at, it does not sit in the cabin while the candles run out.
    if (candles_ && candles_->timer < kCandlesLow && inCabin(player_->position()) && act_ != Act::Hide &&
        act_ != Act::Shop && act_ != Act::HideDeer) {
        act_ = Act::Idle;
        actSince_ = now_;
        step_ = 0;
    }
    // The ghoul interrupts anything but a shop or recycler visit already in its panel.
    const bool inPanel = (act_ == Act::Shop || act_ == Act::Recycle) && step_ > 0;
    if (ghoulDanger() && act_ != Act::Hide && !inPanel && !fleeing_ && !(act_ == Act::Board && boardingClear())) {
        act_ = Act::Hide;
        step_ = 0;
        actSince_ = now_;
    }
    // So does the deer coming close outside (its sensing grows by day).
    const bool deerAct = act_ == Act::Evade || act_ == Act::HideDeer || act_ == Act::Board || act_ == Act::Hide;
    if (!deerAct && !inPanel && deerNear(9.0f) && !inCabin(player_->position())) act_ = Act::None;
    if (act_ == Act::None) chooseActivity();
    runActivity(e);
    if (trace_ && now_ >= nextTrace_) {
        // DUSK_BOT_TRACE: what the bot does and where the monsters are, on standard error.
        nextTrace_ = now_ + 0.25;
        const Vec3 p = player_->position();
        const Vec3 g = ghoulObj_ ? ghoulObj_->position() : Vec3{};
        const Vec3 w = wendigoObj_ ? wendigoObj_->position() : Vec3{};
        std::fprintf(
            stderr,
            "bot %8.2f act %d step %d at (%.1f, %.1f) ghoul %d (%.1f, %.1f) deer %d (%.1f, %.1f) candles %.0f\n", now_,
            static_cast<int>(act_), step_, p.x, p.z, ghoulObj_ && ghoulObj_->activeInHierarchy(), g.x, g.z,
            wendigoObj_ && wendigoObj_->activeInHierarchy(), w.x, w.z, candles_ ? candles_->timer : 0.f);
        if (NavAgent* a = ghoulObj_ ? ghoulObj_->getComponent<NavAgent>() : nullptr;
            a && ghoulObj_->activeInHierarchy())
            std::fprintf(stderr, "bot          ghoul goHome %d to (%.1f, %.1f) left %.2f path %d\n", ghoul_->goHome,
                         a->destination().x, a->destination().z, a->remainingDistance(), a->hasPath());
    }
}

void Bot::poll(Engine& e, InputState& in) {
    const double clock = e.time().time();
    if (clock + 1e-9 < lastClock_) clockBase_ += lastClock_;
    lastClock_ = clock;
    now_ = clockBase_ + clock;
    stop();
    if (!finished_) decide(e);
    if (finished_) {
        hold_.fill(false);
        tapWanted_.fill(false);
        stop();
    }
    if (player_ && bound_ && !finished_) lastPos_ = player_->position();
    flush(in);
}

int runBotHeadless(const AppOptions& options) {
    AppOptions o = options;
    if (o.scene.empty()) o.scene = "Game";
    // A fresh store of its own: every run is a first run, and the player's settings stay untouched.
    const ScratchPrefs scratch(o);
    std::string error;
    auto session = startSession(o, error);
    if (!session) {
        std::fprintf(stderr, "dusk-acre: %s\n", error.c_str());
        return 2;
    }
    Engine& engine = *session->engine;
    Bot bot(stdout);
    engine.addInputSource(&bot);
    const auto started = std::chrono::steady_clock::now();
    while (!bot.finished() && !engine.quitRequested()) engine.frame(o.frameTime);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine.removeInputSource(&bot);
    std::fprintf(stdout, "run: %.1f s of game time in %.2f s of wall time (%.0fx)\n", bot.gameTime(), wall,
                 wall > 0 ? bot.gameTime() / wall : 0.0);
    saveAtExit(*session);
    return bot.exitCode();
}

}  // namespace dusk
