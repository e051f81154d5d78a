#pragma once
// The optional timed scheduler of interstitials while the game is playing,
// and the list of interstitial units it rotates through.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace dusk {

class AdController;

class AdDataRotator : public Behaviour {
public:
    std::vector<std::string> interRotatedData;
    std::string levelStartInter, levelWinInter, levelLooseInter;
    int lastIndex = 0;

    void reflect(FieldVisitor& v) override;
    void start() override;

    // A unit different from the last pick; "" from an empty list.
    std::string getMiddleInterData();
    // The same pick, or nothing when the list is empty.
    std::optional<std::string> nextPick();
    int randomIndex(int start, int end);
    std::string _getLevelStartInter() const { return levelStartInter; }
    std::string _getLevelWinInter() const { return levelWinInter; }
    std::string _getLevelLooseInter() const { return levelLooseInter; }
};

enum class GameState { Wait = 0, Playing = 1, End = 2 };

class AdManager : public Behaviour {
public:
    static AdManager* _Instance();

    Ref<AdDataRotator> adRotator;
    Ref<AdController> adController;
    bool useTimedAds = false;
    Vec2 adsClamp{60, 120};
    float offset = 0;
    float nextAdTime = 0;
    int currentGameState = static_cast<int>(GameState::Wait);

    void reflect(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    void startPlay() { currentGameState = static_cast<int>(GameState::Playing); }
    void endPlaying() { currentGameState = static_cast<int>(GameState::End); }
    bool isPlaying() const { return currentGameState == static_cast<int>(GameState::Playing); }
    void showMidInterAd();
    void showLevelStartInter();
    void showLevelLooseInter();
    void showLevelWinInter();
    std::string getMiddleInterData();
    std::string getLevelStartInterData();
    std::string getLevelLooseInterData();
    std::string getLevelWinInterData();

private:
    void firstGameInvoke();
    // Sets the controller's unit to the rotator's next pick, when there is one.
    bool takeNextPick();
    void showLevelInter(const std::string& unit);
    bool duplicate_ = false;  // another scheduler was there first; this one is going away
};

}  // namespace dusk
