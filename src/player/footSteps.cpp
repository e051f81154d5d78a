#include "player/footSteps.h"

#include <algorithm>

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
    v("surfaceSource", surfaceSource);
    v("grassLayer", grassLayer);
    v("soilLayer", soilLayer);
    v("stoneLayer", stoneLayer);
    v("woodLayer", woodLayer);
    v("layerVolume", layerVolume);
    v.operation("stepSound", [this] { stepSound(); });
}

void footSteps::awake() {
    if (!source) source = getComponent<AudioSource>();
}

void footSteps::stepSound() {
    // With several surfaces set, each step restarts the source, so the last one is heard.
    if (onWood) step(woodStep, 0.34f, 0.58f, 0.8f, 1.2f, wood, woodLayer);
    if (onCropDirt) step(dirtStep, 0.34f, 0.58f, 1.12f, 1.6f, cropDirt, soilLayer);
    if (onStone) step(woodStep, 0.1f, 0.24f, 1.58f, 1.8f, wood, stoneLayer);
    if (!onWood && !onCropDirt && !onStone) step(dirtStep, 0.28f, 0.5f, 0.8f, 1.1f, grass, grassLayer);
}

void footSteps::step(const AudioClip* clip, float minVolume, float maxVolume, float minPitch, float maxPitch,
                     Color dust, const AudioClip* layer) {
    Random& random = engine().random();
    if (source) {
        source->clip = clip;
        source->volume = random.range(minVolume, maxVolume);
        source->pitch = random.range(minPitch, maxPitch);
        // The texture follows the step's draw (no draw of its own): as loud, relatively, and
        // varied by the same pitch swing around its own tone. Started first, so the step is
        // the last sound each footfall starts.
        if (surfaceSource && layer) {
            const float loudness = source->volume / maxVolume;
            surfaceSource->clip = layer;
            surfaceSource->volume = std::clamp(loudness * layerVolume, 0.0f, 1.0f);
            surfaceSource->pitch = source->pitch / ((minPitch + maxPitch) / 2);
            surfaceSource->play();
        }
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
