/*
 * Runs the boat engine's repair in stages, each paid for with one motor from the shop. Contact
 * with the player adds to progreso while the repair input holds; a full stage goes through
 * consume(), an aborted one through cancel(). Stages up to level 2 end in a bang and rearm, and
 * the next one opens the door. canRepair gates the input: ending a stage clears it and rearm()
 * sets it again a second later. update() turns the resulting state into smoke, icon and counter.
 */
#include "story/engine.h"

#include "input/InputActions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "shop/shopManager.h"
#include "story/StoryShow.h"

namespace dusk::story {
namespace {
constexpr float workingSmokeRate = 8;
constexpr double rearmAfter = 1;
constexpr double soundsUpgradeAfter = 0.9;
// Stages up to this level end in a bang; the one after it is the last.
constexpr int lastBangLevel = 2;
}  // namespace

void engine::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("canRepair", canRepair);
    v("progressBar", progressBar);
    v("progreso", progreso);
    v("speed", speed);
    v("engineLevel", engineLevel);
    v("shopManager", shopManager);
    v("repairing", repairing);
    v("playerInside", playerInside);
    v("sfx", sfx);
    v("sfxObj", sfxObj);
    v("expSound", expSound);
    v("gearIcon", gearIcon);
    v("myAudioSource", myAudioSource);
    v("smokePart", smokePart);
    v("expPart", expPart);
    v("expCleanPart", expCleanPart);
    v("repairedEngine", repairedEngine);
    v("repairSuccess", repairSuccess);
    v("engineLoop", engineLoop);
    v("cleanSmoke", cleanSmoke);
    v("doorSfx", doorSfx);
    v("door", door);
    v("doorCollider", doorCollider);
    v("needs", needs);
    v("fadeTime", fadeTime);
    v("n1", n1);
    v("n2", n2);
    v("n3", n3);
    v("numberCount", numberCount);
    v("holdText", holdText);
    v("characterController", characterController);
}

// Callers dereference the result unchecked, so the failure path must not return a plain nullptr.
dusk::shopManager* engine::shop() const {
    if (dusk::shopManager* s = shopManager ? shopManager->getComponent<dusk::shopManager>() : nullptr) return s;
    reportEmptyRef(typeid(dusk::shopManager));
    return nullSink<dusk::shopManager>();
}

void engine::update() {
    if (repairing) {
        smokePart->emissionRate = workingSmokeRate;
        setShown(gearIcon, true);
    } else {
        smokePart->emissionRate = 0;
    }
    SpriteRenderer* counter = numberCount ? numberCount->getComponent<SpriteRenderer>() : nullptr;
    // Level 0 leaves the sprite as it is; levels 3 and 4 both show n3.
    const Sprite* image = engineLevel == 1 ? n1 : engineLevel == 2 ? n2 : engineLevel > 2 ? n3 : nullptr;
    if (counter && image) counter->sprite = image;
    if (engineLevel > lastBangLevel && !soundsUpgradeStarted_) {
        soundsUpgradeStarted_ = true;
        startSequence(upgradeSounds());
    }
}

// Swaps the clips for the last stage. The 0.9 s wait lets the bang of level 2 start with its old
// clip, and ends shortly before rearm() hides expSound and allows repairs again at 1 s.
Sequence engine::upgradeSounds() {
    co_await wait(soundsUpgradeAfter);
    sfx->clip = repairedEngine;
    if (AudioSource* bang = expSound ? expSound->getComponent<AudioSource>() : nullptr)
        bang->clip = repairSuccess;
    else
        reportEmptyRef(typeid(AudioSource));
}

void engine::onTriggerStay(Collider& other) {
    const bool isPlayer = other.gameObject()->tag == "Player";
    if (isPlayer && canRepair) {
        playerInside = true;
        showPrompt(true);
        dusk::shopManager* s = shop();
        if (uses::engineRepair.test() && s->numOfMotor >= 1) {
            repairing = true;
            needs->setBool("popUp", false);
            sfx->volume = 1;
            setShown(sfxObj, true);
            setShown(progressBar, true);
            progreso += speed * Engine::current().time().fixedDeltaTime();
        }
        if (uses::engineRepairCancel.test()) cancel();
        if (repairing && characterController->velocity().length() > 0) cancel();
        // canRepair is tested again because a cancel() just above may have cleared it and already
        // started a rearm().
        if (uses::engineNoMotor.test() && s->numOfMotor <= 0 && canRepair) {
            log("You need a engine piece");
            myAudioSource->play();
            canRepair = false;
            showHint(false);
            startSequence(rearm());
        }
    }
    // Runs after the input block, which sets repairing again on each held step, so update() sees
    // false and stops the smoke.
    if (progreso >= smokeStopsAt && engineLevel <= lastBangLevel) repairing = false;
    if (progreso >= stageCompleteAt && engineLevel <= lastBangLevel) {
        consume();
        expPart->play();
        setShown(expSound, true);
        startSequence(rearm());
        engineLevel += 1;
    }
    // Finishing level 2 raises engineLevel to 3 just above, yet this block waits for a newly
    // filled stage because consume() has set progreso to 0. It starts no rearm() of its own.
    if (progreso >= stageCompleteAt && engineLevel > lastBangLevel) {
        consume();
        setShown(expSound, false);
        setShown(engineLoop, true);
        expCleanPart->play();
        setShown(cleanSmoke, true);
        door->play("boatOpenDoor");
        setShown(doorSfx, true);
        setShown(expSound, true);
        engineLevel += 1;
        setShown(doorCollider, false);
    }
}

void engine::onTriggerExit(Collider& other) {
    playerInside = false;
    if (other.gameObject()->tag != "Player") return;
    // Kept before the reset, since the sound fade and rearm() below are only for a repair cut
    // short by leaving.
    const bool wasRepairing = repairing;
    repairing = false;
    showPrompt(false);
    setShown(progressBar, false);
    progreso = 0;
    if (wasRepairing) {
        setShown(gearIcon, false);
        canRepair = false;
        startSequence(rearm());
        startSequence(soundFade());
    }
}

void engine::showHint(bool on) {
    if (Outline* outline = getComponent<Outline>()) outline->setEnabled(on);
    setShown(holdText, on);
}

void engine::showPrompt(bool on) {
    showHint(on);
    needs->setBool("popUp", on);
}

// Takes the motor and silences the working sound at once, whereas cancel() keeps the motor and
// fades the sound. The caller must start rearm() if another stage is to follow.
void engine::consume() {
    shop()->numOfMotor -= 1;
    showPrompt(false);
    canRepair = false;
    repairing = false;
    setShown(gearIcon, false);
    setShown(progressBar, false);
    progreso = 0;
    setShown(sfxObj, false);
}

void engine::cancel() {
    repairing = false;
    showPrompt(false);
    setShown(progressBar, false);
    setShown(gearIcon, false);
    progreso = 0;
    canRepair = false;
    startSequence(rearm());
    startSequence(soundFade());
}

Sequence engine::rearm() {
    co_await wait(rearmAfter);
    // playerInside is read after the wait, so a player who left meanwhile gets no prompt.
    showPrompt(playerInside);
    canRepair = true;
    setShown(expSound, false);
}

Sequence engine::soundFade() {
    float t = 0;
    while (t < fadeTime) {
        co_await nextFrame();
        t += Engine::current().time().deltaTime();
        // The clamp keeps an overshooting last frame at silence: t 0.6 with fadeTime 0.5 gives 0,
        // not -0.2. A fadeTime of 0 skips the loop and so the division.
        sfx->volume = 1 - std::min(t / fadeTime, 1.0f);
    }
    setShown(sfxObj, false);
}

static const TypeRegistrar<engine> regEngine("engine");

}  // namespace dusk::story
