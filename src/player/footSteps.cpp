#include "player/footSteps.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"

namespace dusk {

void footSteps::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("onWood", onWood);
    v("onCropDirt", onCropDirt);
    v("onStone", onStone);
    v("source", source);
    v("dirtStep", dirtStep);
    v("woodStep", woodStep);
    v("stepSmoke", stepSmoke);
    v("grass", grass);
    v("wood", wood);
    v("cropDirt", cropDirt);
    v.operation("stepSound", [this] { stepSound(); });
}

void footSteps::awake() {
    if (!source) source = getComponent<AudioSource>();
}

void footSteps::stepSound() {
    // With several surfaces set, each step restarts the source, so the last one is heard.
    if (onWood) step(woodStep, 0.34f, 0.58f, 0.8f, 1.2f, wood);
    if (onCropDirt) step(dirtStep, 0.34f, 0.58f, 1.12f, 1.6f, cropDirt);
    if (onStone) step(woodStep, 0.1f, 0.24f, 1.58f, 1.8f, wood);
    if (!onWood && !onCropDirt && !onStone) step(dirtStep, 0.28f, 0.5f, 0.8f, 1.1f, grass);
}

void footSteps::step(const AudioClip* clip, float minVolume, float maxVolume, float minPitch, float maxPitch,
                     Color dust) {
    Random& random = engine().random();
    if (source) {
        source->clip = clip;
        source->volume = random.range(minVolume, maxVolume);
        source->pitch = random.range(minPitch, maxPitch);
        source->play();
    }
    if (stepSmoke) {
        stepSmoke->startColor = dust;
        stepSmoke->play();
    }
}

static const TypeRegistrar<footSteps> regSteps("footSteps");

// ---------------------------------------------------------------- zones

namespace {
bool isPlayer(const Collider& other) { return other.gameObject() && other.gameObject()->tag == "Player"; }
}  // namespace

void changeStepSound::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("footSteps", footSteps);
    v("isWood", isWood);
    v("isCropDirt", isCropDirt);
    v("isStone", isStone);
}

void changeStepSound::onTriggerEnter(Collider& other) {
    if (!isPlayer(other) || !footSteps) return;
    if (isWood) footSteps->onWood = true;
    if (isCropDirt) footSteps->onCropDirt = true;
    if (isStone) footSteps->onStone = true;
}

// Leaving any zone clears every surface, whatever this zone's kind.
void changeStepSound::onTriggerExit(Collider& other) {
    if (!isPlayer(other) || !footSteps) return;
    footSteps->onWood = false;
    footSteps->onCropDirt = false;
    footSteps->onStone = false;
}

static const TypeRegistrar<changeStepSound> regZone("changeStepSound");

}  // namespace dusk
