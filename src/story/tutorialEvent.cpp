/*
 * Runs the crow's spoken lines on timers, with a short camera move if the player reaches it.
 * start() launches two clocks: fallback(), which begins the lines if nobody comes, and
 * departure(), which runs at a fixed time whatever happened before. beginLines() shows the first
 * line and hands the rest to chain(). Every line goes through showLine() and hideLine(), which
 * share one dialogue box, so the lines must not overlap in time.
 */
#include "story/tutorialEvent.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/FollowCamera.h"
#include "story/StoryShow.h"

namespace dusk {
namespace {
constexpr double fallbackAfter = 30;
constexpr double cameraBackAfter = 2.5;
constexpr float firstLineSpeaks = 6.1f;
constexpr double lineShownFor = 10;
// Lines 2 to 4: the pause before each (after the previous line is hidden) and how long the crow speaks.
struct ChainLine {
    double pauseBefore;
    float speaks;
};
// Counted from the first line, the lines show at 0-10, 26-36, 54-64 and 84-94 s.
constexpr ChainLine chainLines[] = {{16, 5.5f}, {18, 5.9f}, {20, 3.7f}};
// Counted from start(). Lines begun by the fallback at 30 s end at about 124 s, so the box is free
// again by now; longer pauses above eat into that margin.
constexpr double departureAt = 152;
constexpr float departureSpeaks = 8;
constexpr double crowLeavesAfterLine = 8;
constexpr double stickAfterLeaving = 1.55;
constexpr double departureLineShownFor = 12;
constexpr int departureLine = 4;
}  // namespace

void tutorialEvent::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("imgBox", imgBox);
    v("textBox", textBox);
    v("tutoText", tutoText);
    v("crowAnim", crowAnim);
    v("crowFrameAnim", crowFrameAnim);
    v("stickAnim", stickAnim);
    v("vCam", vCam);
    v("newFollow", newFollow);
    v("startFollow", startFollow);
    v("triggered", triggered);
    v("speakTime", speakTime);
    v("crowObj", crowObj);
    v("newParent", newParent);
    v("getableStick", getableStick);
    v("crowCol", crowCol);
    v("leaveSound", leaveSound);
}

void tutorialEvent::start() {
    // Saved before the trigger can redirect the camera, because cameraBack() returns to it.
    startFollow = vCam->follow;
    leaveSound = getComponent<AudioSource>();
    startSequence(fallback());
    startSequence(departure());
}

void tutorialEvent::onTriggerEnter(Collider& other) {
    // After the fallback has begun the lines, a late arrival is ignored and the camera stays with
    // the player's view.
    if (linesStarted_ || other.gameObject()->tag != "Player") return;
    triggered = true;
    vCam->follow = newFollow;
    startSequence(cameraBack());
    beginLines();
}

Sequence tutorialEvent::fallback() {
    co_await wait(fallbackAfter);
    if (!triggered && !linesStarted_) beginLines();
}

Sequence tutorialEvent::cameraBack() {
    co_await wait(cameraBackAfter);
    vCam->follow = startFollow;
}

void tutorialEvent::beginLines() {
    // Set first, so that neither the trigger nor the fallback can start a second chain.
    linesStarted_ = true;
    // The crow has been reached (or given up on): its trigger is done.
    if (SphereCollider* sphere = getComponent<SphereCollider>()) sphere->setEnabled(false);
    showLine(0, firstLineSpeaks);
    startSequence(chain());
}

Sequence tutorialEvent::chain() {
    co_await wait(lineShownFor);
    hideLine(0);
    for (int i = 0; i < 3; ++i) {
        co_await wait(chainLines[i].pauseBefore);
        showLine(i + 1, chainLines[i].speaks);
        co_await wait(lineShownFor);
        hideLine(i + 1);
    }
}

Sequence tutorialEvent::departure() {
    co_await wait(departureAt);
    showLine(departureLine, departureSpeaks);
    co_await wait(crowLeavesAfterLine);
    if (crowObj) crowObj->setParent(newParent.get(), true);
    stickAnim->setBool("destroy", true);
    crowAnim->setBool("destroy", true);
    leaveSound->play();
    co_await wait(stickAfterLeaving);
    setShown(getableStick, true);
    setShown(crowCol, false);
    // The remainder of the line's time: 12 - 8 - 1.55 = 2.45 s, so it is hidden 12 s after it
    // appeared.
    co_await wait(departureLineShownFor - crowLeavesAfterLine - stickAfterLeaving);
    hideLine(departureLine);
}

void tutorialEvent::showLine(int index, float speakSeconds) {
    setShown(imgBox, true);
    setShown(textBox, true);
    // With fewer labels than lines, the box still opens but without text.
    if (index < static_cast<int>(tutoText.size())) setShown(tutoText[index], true);
    setSpeaking(true);
    speakTime = speakSeconds;
    startSequence(speakingTimer());
}

void tutorialEvent::hideLine(int index) {
    setShown(imgBox, false);
    setShown(textBox, false);
    if (index < static_cast<int>(tutoText.size())) setShown(tutoText[index], false);
}

Sequence tutorialEvent::speakingTimer() {
    // Copied before the wait, since the next showLine() overwrites speakTime.
    const double seconds = speakTime;
    co_await wait(seconds);
    setSpeaking(false);
}

void tutorialEvent::setSpeaking(bool on) {
    crowAnim->setBool("speaking", on);
    crowFrameAnim->setBool("speaking", on);
}

static const TypeRegistrar<tutorialEvent> regTutorialEvent("tutorialEvent");

}  // namespace dusk
