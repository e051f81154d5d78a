/*
 * Plays the opening in bed, from black screen to the moment the player gets the controls. update()
 * is a small state machine: phaseNum says which step an interact press triggers, and canSkip says
 * whether a press counts yet. Each step clears canSkip and starts a timed sequence, and prompt()
 * sets it again once the next press is due. Both endings, handOver() and SkipTutorial(), go
 * through handOverControls(), but only the full opening stores the right to skip next time.
 */
#include "story/wakeUpEvent.h"

#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/UI.h"
#include "player/CameraRotationScript.h"
#include "player/pauseGame.h"
#include "player/playerController.h"
#include "story/StoryShow.h"

namespace dusk {
namespace {
constexpr double getUpPromptAfter = 6;
// The fade runs from 2 to 4.5 s after getting up. The 4 s count from the start of the fade, so the
// black object goes at 6 s, after the fade is done.
constexpr double fadeStartsAfter = 2, fadeSeconds = 2.5, blackGoneAfterFade = 4;
constexpr double firstLineAfter = 3;
// How long the crow speaks before the button prompt appears; the first delay counts from the
// line's appearance, 3 s after getting up, so a press counts from 5.7 s.
constexpr float firstLinePromptDelay = 2.7f, secondLinePromptDelay = 3.95f;
constexpr double handOverAfter = 4.2;
constexpr float cameraTilt = 15;
constexpr float skippedSeedsSpeed = 12;
constexpr float skipFadeSeconds = 2, skipBlackGoneAfter = 4;
constexpr float crowGoneAfterHandOver = 3, crowGoneAfterSkip = 0.1f;
constexpr double pauseAfterSkipDelay = 0.8;

template <class T>
void enableOn(const Ref<GameObject>& object) {
    T* b = object ? object->getComponent<T>() : nullptr;
    if (b)
        b->setEnabled(true);
    else
        reportEmptyRef(typeid(T));
}

// A list shorter than expected is reported instead of being indexed past its end.
void showText(const std::vector<Ref<GameObject>>& texts, size_t i, bool shown) {
    if (i < texts.size())
        setShown(texts[i], shown);
    else
        reportEmptyRef(typeid(GameObject));
}
}  // namespace

void wakeUpEvent::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("pauseGame", pauseGame);
    v("vcamRotationScript", vcamRotationScript);
    v("player", player);
    v("crowObj", crowObj);
    v("source", source);
    v("crowInBed", crowInBed);
    v("getUp", getUp);
    v("crowFly", crowFly);
    v("crowAnim", crowAnim);
    v("crowFrameAnim", crowFrameAnim);
    v("vCam", vCam);
    v("cameraTransform", cameraTransform);
    v("startFollow", startFollow);
    v("newFollow", newFollow);
    v("blackScreen", blackScreen);
    v("blackScreenObj", blackScreenObj);
    v("firstSeeds", firstSeeds);
    v("firstSeedsAnim", firstSeedsAnim);
    v("imgBox", imgBox);
    v("textBox", textBox);
    v("pressFbutton", pressFbutton);
    v("crowText", crowText);
    v("promptDelay", promptDelay);
    v("canSkip", canSkip);
    v("phaseNum", phaseNum);
    v("uiBars", uiBars);
    v("uiCoins", uiCoins);
    v("uiHotBar", uiHotBar);
    v("moveTuto", moveTuto);
    v("skipTutoText", skipTutoText);
    v("canSkipTuto", canSkipTuto);
    v("wakeUpStarted", wakeUpStarted);
    v.operation("SkipTutorial", [this] { SkipTutorial(); });
}

// Remembers where the camera belongs before anything redirects it. Both start() and SkipTutorial()
// call this, because a skip can come first; once cameraTransform is set, later calls leave
// startFollow untouched.
void wakeUpEvent::captureCamera() {
    if (cameraTransform) return;
    cameraTransform = vCam ? vCam->gameObject() : nullptr;
    startFollow = vCam->follow;
}

void wakeUpEvent::start() {
    captureCamera();
    // Skipped before its first frame (a button, a script): the opening is over already.
    if (wakeUpStarted) return;
    // The phases go 0, 2, 3, 4; the value 1 is not used.
    phaseNum = 0;
    setShown(blackScreenObj, true);
    blackScreen->setAlpha(1);
    showText(crowText, 0, true);
    source->playOneShot(crowInBed);
    startSequence(getUpPromptDelay());
    const Prefs* prefs = engine().prefs;
    // Without prefs or a stored value this is 0, and no skip is offered.
    canSkipTuto = prefs ? prefs->getInt(kCanSkipTutorialKey, 0) : 0;
}

Sequence wakeUpEvent::getUpPromptDelay() {
    co_await wait(getUpPromptAfter);
    // A skip destroys the get-up prompt, and then there is nothing to get up from.
    if (crowText.size() > 1 && crowText[1]) {
        setShown(crowText[1], true);
        canSkip = true;
    }
}

void wakeUpEvent::update() {
    // 1. The skip offer, from the second run on, until the player gets up.
    if (canSkipTuto == 1 && !wakeUpStarted) {
        setShown(skipTutoText, true);
        if (uses::tutorialSkip.test()) {
            // Cleared before the skip, so the offer cannot fire twice.
            canSkipTuto = 0;
            SkipTutorial();
        }
    }
    const bool interact = uses::wakeUpInteract.test();
    // Presses are dropped while canSkip is false: during the first 6 s, and in each step until its
    // prompt shows.
    if (!interact || !canSkip) return;
    if (phaseNum == 0) {
        // 2. Getting up.
        wakeUpStarted = true;
        setShown(skipTutoText, false);
        canSkipTuto = 0;
        canSkip = false;
        // Changed together with canSkip, so one press advances one step.
        phaseNum = 2;
        vCam->follow = newFollow;
        // handOverControls() adds the same 15 degrees back.
        tiltCamera(-cameraTilt);
        startSequence(fadeFromBlack());
        source->playOneShot(getUp);
        showText(crowText, 0, false);
        showText(crowText, 1, false);
        startSequence(firstLine());
    } else if (phaseNum == 2) {
        // 3. The first line acknowledged: the seeds line.
        canSkip = false;
        phaseNum = 3;
        setSpeaking(true);
        showText(crowText, 2, false);
        setShown(pressFbutton, false);
        showText(crowText, 3, true);
        // Must be set before prompt() starts, which reads its delay from this field.
        promptDelay = secondLinePromptDelay;
        startSequence(prompt());
    } else if (phaseNum == 3) {
        // 4. The seeds drop and the crow flies out.
        canSkip = false;
        // No branch handles phase 4, so further presses do nothing.
        phaseNum = 4;
        showText(crowText, 3, false);
        setShown(pressFbutton, false);
        setShown(imgBox, false);
        setShown(textBox, false);
        setShown(firstSeeds, true);
        crowAnim->setBool("drop", true);
        source->playOneShot(crowFly);
        startSequence(handOver());
    }
}

Sequence wakeUpEvent::fadeFromBlack() {
    co_await wait(fadeStartsAfter);
    blackScreen->crossFadeAlpha(0, fadeSeconds);
    if (blackScreenObj) engine().destroy(blackScreenObj.get(), blackGoneAfterFade);
}

Sequence wakeUpEvent::firstLine() {
    co_await wait(firstLineAfter);
    setShown(imgBox, true);
    setShown(textBox, true);
    showText(crowText, 2, true);
    setSpeaking(true);
    promptDelay = firstLinePromptDelay;
    startSequence(prompt());
}

Sequence wakeUpEvent::prompt() {
    // Kept locally, so a later change to promptDelay does not affect a wait already running.
    const double delay = promptDelay;
    co_await wait(delay);
    setShown(pressFbutton, true);
    // Reopens the gate in update() at the moment the button prompt becomes visible.
    canSkip = true;
    setSpeaking(false);
}

Sequence wakeUpEvent::handOver() {
    co_await wait(handOverAfter);
    pauseGame->setEnabled(true);
    handOverControls();
    if (crowObj) engine().destroy(crowObj.get(), crowGoneAfterHandOver);
    setShown(moveTuto, true);
    // The offer stays hidden for the rest of this run, since wakeUpStarted is already true; the
    // stored value is what the next run reads.
    canSkipTuto = 1;
    if (Prefs* prefs = engine().prefs) {
        prefs->setInt(kCanSkipTutorialKey, 1);
        prefs->save();
    }
}

// The part shared by both endings: shows the interface, returns the camera to its saved target and
// enables the player's scripts. It needs captureCamera() to have run, or startFollow would not
// hold the target to return to.
void wakeUpEvent::handOverControls() {
    setShown(uiBars, true);
    setShown(uiCoins, true);
    setShown(uiHotBar, true);
    vCam->follow = startFollow;
    tiltCamera(cameraTilt);
    enableOn<playerController>(player);
    enableOn<CameraRotationScript>(vcamRotationScript);
}

// Ends the opening at once. It may run before start(), so it captures the camera itself, and
// wakeUpStarted then makes start() return without setting up the black screen.
void wakeUpEvent::SkipTutorial() {
    captureCamera();
    wakeUpStarted = true;
    firstSeedsAnim->speed = skippedSeedsSpeed;
    setShown(firstSeeds, true);
    // No initial wait here: the fade takes 2 s from now and the black object goes at 4 s.
    blackScreen->crossFadeAlpha(0, skipFadeSeconds);
    if (blackScreenObj) engine().destroy(blackScreenObj.get(), skipBlackGoneAfter);
    source->playOneShot(getUp);
    phaseNum = 0;
    showText(crowText, 0, false);
    // Besides removing the prompt, this stops getUpPromptDelay() from setting canSkip later, which
    // with phaseNum 0 would let a press begin the opening again.
    if (crowText.size() > 1 && crowText[1]) engine().destroy(crowText[1].get());
    source->playOneShot(crowInBed);
    canSkip = false;
    setShown(skipTutoText, false);
    handOverControls();
    if (crowObj) engine().destroy(crowObj.get(), crowGoneAfterSkip);
    setShown(moveTuto, true);
    startSequence(pauseAfterSkip());
}

Sequence wakeUpEvent::pauseAfterSkip() {
    co_await wait(pauseAfterSkipDelay);
    pauseGame->setEnabled(true);
}

void wakeUpEvent::setSpeaking(bool on) {
    crowAnim->setBool("speaking", on);
    crowFrameAnim->setBool("speaking", on);
}

void wakeUpEvent::tiltCamera(float degrees) {
    // Adds to the current angle instead of setting it, so each call shifts the view further: -15
    // followed by 15 ends where it began.
    if (GameObject* cam = cameraTransform.get())
        cam->localEulerAngles.x += degrees;
    else
        reportEmptyRef(typeid(GameObject));
}

static const TypeRegistrar<wakeUpEvent> regWakeUpEvent("wakeUpEvent");

}  // namespace dusk
