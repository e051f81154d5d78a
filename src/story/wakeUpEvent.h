#pragma once
// The run's opening: the player in bed in the dark, the crow's call, getting
// up with `Interact`, two lines in the dialogue box, the first seeds dropped;
// only then the player, the camera, the HUD and pausing come alive. From the
// second run on the whole thing can be skipped.
#include <vector>

#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioClip;
class AudioSource;
class FollowCamera;
class Image;
class pauseGame;

inline constexpr const char* kCanSkipTutorialKey = "canSkipTutorial1";

class wakeUpEvent : public Behaviour {
public:
    Ref<dusk::pauseGame> pauseGame;
    Ref<GameObject> vcamRotationScript;  // carries CameraRotationScript
    Ref<GameObject> player;              // carries playerController
    Ref<GameObject> crowObj;
    Ref<AudioSource> source;
    const AudioClip* crowInBed = nullptr;
    const AudioClip* getUp = nullptr;
    const AudioClip* crowFly = nullptr;
    Ref<Animator> crowAnim, crowFrameAnim;
    Ref<FollowCamera> vCam;
    Ref<GameObject> cameraTransform;  // taken before the first frame
    Ref<GameObject> startFollow;      // taken before the first frame
    Ref<GameObject> newFollow;
    Ref<Image> blackScreen;
    Ref<GameObject> blackScreenObj;
    Ref<GameObject> firstSeeds;
    Ref<Animator> firstSeedsAnim;
    Ref<GameObject> imgBox, textBox;
    Ref<GameObject> pressFbutton;
    std::vector<Ref<GameObject>> crowText;  // four labels
    float promptDelay = 0;
    bool canSkip = false;  // the player may advance to the next phase now
    int phaseNum = 0;      // 0 in bed, 2 first line, 3 second line, 4 seeds dropped
    Ref<GameObject> uiBars, uiCoins, uiHotBar;
    Ref<GameObject> moveTuto;
    Ref<GameObject> skipTutoText;
    int canSkipTuto = 0;  // 1 = the skip offer is open
    bool wakeUpStarted = false;

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

    void SkipTutorial();

private:
    void captureCamera();
    void setSpeaking(bool on);
    void tiltCamera(float degrees);
    void handOverControls();
    Sequence getUpPromptDelay();
    Sequence fadeFromBlack();
    Sequence firstLine();
    Sequence prompt();
    Sequence handOver();
    Sequence pauseAfterSkip();
};

}  // namespace dusk
