#pragma once
// A player made of code: it plays a whole run of the game scene through the
// player's own inputs (the movement stick, F, Space, Left Shift, R and the UI's
// focus and submit), looking at the scene the way a player reads the screen.
// It prints a line per milestone and ends with the escape or the death.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace dusk {

class GameObject;
class NavSurface;
class CropPlot;
class playerController;
class moneyCount;
class shopManager;
class enemyController;
class loop1;
class candleMonster;
class wendigoController;
class clown1;
class clown2;
class clownController;
class recycler;
class takeStick;
class itemGen;
class wakeUpEvent;
class AudioSource;
class lightCycle;
namespace story {
class engine;
}

class Bot final : public InputSource {
public:
    explicit Bot(std::FILE* out);
    void poll(Engine& engine, InputState& input) override;

    bool finished() const { return finished_; }
    // 0 escaped, 1 dead (or out of time).
    int exitCode() const { return exitCode_; }
    // The milestones so far, one line each (what was printed).
    const std::vector<std::string>& milestones() const { return milestones_; }
    // Game time since the run began, across scene loads (each scene restarts the engine's clock).
    double gameTime() const { return now_; }

private:
    enum Held { F, Space, Shift, R, kKeys };
    enum class Act {
        None,
        Hide,
        Well,
        Plot,
        Shop,
        Recycle,
        Repair,
        Board,
        Stick,
        Item,
        Gate,
        Balloon,
        HandOver,
        HideDeer,
        Evade,
        Idle
    };

    // Scene reading.
    bool bind(Engine& e);
    bool ghoulDanger() const;
    void watchGhoul();
    bool boardingClear() const;
    bool deerNear(float radius) const;
    bool inCabin(Vec3 p) const;
    bool nearCabin(Vec3 p) const;
    int motorsNeeded() const;
    const char* deathCause() const;

    // Deciding.
    void decide(Engine& e);
    void chooseActivity();
    void runActivity(Engine& e);
    bool plotActionable(const CropPlot& p) const;
    int& seedsOf(const CropPlot& p) const;
    bool plotReachable(const CropPlot& p) const;
    // The shop's buttons worth pressing now, in order, with their prices.
    std::vector<std::pair<const char*, int>> wishes() const;
    bool keyBought() const;
    bool gateOpen() const;
    bool wantToBoard() const;
    bool clownErrand(int& which) const;
    int plotWaterNeed(const CropPlot& p) const;

    // Moving along the walkable map.
    bool moveTo(Engine& e, Vec3 target, float tolerance);
    void plan(Vec3 from, Vec3 to);
    void stop() { stick_ = {}; }

    // Keys: held this frame, or tapped (down for one frame after being up).
    void hold(Held k) { hold_[k] = true; }
    void tap(Held k) { tapWanted_[k] = true; }
    void flush(InputState& input);

    void milestone(const std::string& text);
    void finish(int code, const std::string& text);

    std::FILE* out_;
    bool trace_ = false;
    double nextTrace_ = 0;
    bool finished_ = false;
    int exitCode_ = 1;
    std::vector<std::string> milestones_;

    // What the bot looks at (bound when the game scene is up).
    bool bound_ = false;
    GameObject* player_ = nullptr;
    playerController* pc_ = nullptr;
    moneyCount* money_ = nullptr;
    shopManager* shop_ = nullptr;
    story::engine* boatEngine_ = nullptr;
    wakeUpEvent* wake_ = nullptr;
    Ref<GameObject> firstSeeds_;  // destroyed once taken
    GameObject* startTrigger_ = nullptr;
    AudioSource* tension_ = nullptr;
    GameObject* ghoulObj_ = nullptr;
    enemyController* ghoul_ = nullptr;
    loop1* visits_ = nullptr;
    candleMonster* candles_ = nullptr;
    GameObject* wendigoObj_ = nullptr;
    wendigoController* wendigo_ = nullptr;
    GameObject* shadowObj_ = nullptr;
    GameObject* balloonClownObj_ = nullptr;
    clown1* balloonClown_ = nullptr;
    GameObject* cryingClownObj_ = nullptr;
    clown2* cryingClown_ = nullptr;
    clownController* clowns_ = nullptr;
    lightCycle* dayNight_ = nullptr;
    recycler* recycler_ = nullptr;
    itemGen* itemSpot_ = nullptr;
    GameObject* boatDoor_ = nullptr;
    GameObject* gate_ = nullptr;  // the south-west gate nearest the second kind's plots
    NavSurface* map_ = nullptr;
    std::vector<CropPlot*> plots_;
    std::vector<takeStick*> sticks_;

    // Progress seen so far, for the milestone lines.
    bool awake_ = false, seedsTaken_ = false, clockStarted_ = false, firstHarvest_ = false;
    bool hidingSaid_ = false, wendigoSaid_ = false, nightSaid_ = false, nightSeen_ = false;
    bool handedOver_ = false, killerSaid_ = false, candlesSaid_ = false;
    bool lanternOn_ = false;
    bool ghoulExpected_ = false, ghoulSeen_ = false, fleeing_ = false, leavingClose_ = false;
    bool deerDodged_ = false, wendigoChaseSaid_ = false;  // hid in the cabin until the deer walked off to its clearing
    GameObject* deerWaypoint_ = nullptr;
    double expectedSince_ = 0;
    bool ghoulStalled_ = false, stallSaid_ = false;
    Vec3 ghoulLastPos_{};
    double ghoulCheckAt_ = 0;
    int harvests_ = 0, motorsBought_ = 0, stagesSeen_ = 0, sold_ = 0;
    float survived_ = 0;  // the player's clock, as last seen in the game scene
    int earned_ = 0;
    std::string boardedHash_;

    // The activity under way.
    Act act_ = Act::None;
    int actIndex_ = -1;  // which plot / stick
    int step_ = 0;       // the activity's own progress
    double actSince_ = 0, waitUntil_ = 0;
    double now_ = 0;
    double clockBase_ = 0, lastClock_ = 0;

    // Movement.
    Vec2 stick_{};
    Vec3 pathGoal_{1e9f, 0, 0};
    std::vector<Vec3> path_;
    size_t corner_ = 0;
    double replanAt_ = 0;
    Vec3 lastPos_{};
    double stuckSince_ = -1;
    double sidestepUntil_ = 0;
    Vec2 sidestep_{};

    // Keys.
    std::array<bool, kKeys> hold_{}, tapWanted_{}, down_{};
};

// --bot: plays a run headless (or in a window when not --headless); the exit code is the bot's.
int runBotHeadless(const AppOptions& options);

}  // namespace dusk
