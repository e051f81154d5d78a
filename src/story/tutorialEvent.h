#pragma once
// The crow outside: five timed lines in the dialogue box (the first on the
// player's arrival or after 30 s), then the departure that leaves a stick.
#include <vector>

#include "platform/core/Component.h"

namespace dusk {

class Animator;
class AudioSource;
class FollowCamera;

class tutorialEvent : public Behaviour {
public:
    Ref<GameObject> imgBox, textBox;
    std::vector<Ref<GameObject>> tutoText;  // five labels
    Ref<Animator> crowAnim, crowFrameAnim;
    Ref<Animator> stickAnim;
    Ref<FollowCamera> vCam;
    Ref<GameObject> newFollow;
    Ref<GameObject> startFollow;  // taken before the first frame
    bool triggered = false;
    float speakTime = 0;
    Ref<GameObject> crowObj;
    Ref<GameObject> newParent;
    Ref<GameObject> getableStick;
    Ref<GameObject> crowCol;
    Ref<AudioSource> leaveSound;  // this object's own source

    void reflect(FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    void beginLines();
    void showLine(int index, float speakSeconds);
    void hideLine(int index);
    void setSpeaking(bool on);
    Sequence fallback();
    Sequence cameraBack();
    Sequence speakingTimer();
    Sequence chain();
    Sequence departure();
    bool linesStarted_ = false;
};

}  // namespace dusk
