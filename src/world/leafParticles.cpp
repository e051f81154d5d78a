/*
 * Drives falling leaves and grass that reacts to the player. leafParticles counts a pause down in
 * update and hands each burst to a sequence, while `playing` keeps a second one from starting.
 * grassPush answers the player's entry with a bend, a new collider size and a rustle, and sets the
 * size back on exit.
 */
#include "world/leafParticles.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"
#include "world/sceneRefs.h"

namespace dusk {

void leafParticles::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("particles", particles);
    v("leafCD", leafCD);
    v("minCD", minCD);
    v("maxCD", maxCD);
    v("partsDurationMin", partsDurationMin);
    v("partsDurationMax", partsDurationMax);
    v("playing", playing);
}

void leafParticles::update() {
    // Also runs down during a burst, but the burst writes a new value at its end, so the pause
    // counts from the stop.
    leafCD -= engine().time().deltaTime();
    // A new burst only once the last one has stopped and the pause has run out.
    if (leafCD <= 0 && !playing) {
        particles->play();
        playing = true;
        startSequence(burst());
    }
}

Sequence leafParticles::burst() {
    // With the default ranges a burst lasts 1 to 2 s and the pause 4 to 8 s, so bursts start about
    // 5 to 10 s apart.
    co_await wait(engine().random().range(partsDurationMin, partsDurationMax));
    leafCD = engine().random().range(minCD, maxCD);
    particles->stop();
    playing = false;
}

static const TypeRegistrar<leafParticles> regLeafParticles("leafParticles");

namespace {
constexpr float minRustlePitch = 0.7f, maxRustlePitch = 1.3f;
}  // namespace

void grassPush::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("tuftAnimation", tuftAnimation);
    v("player", player);
    v("newSize", newSize);
    v("originalSize", originalSize);
    v("sounds", sounds);
    v("ownSound", ownSound);
}

void grassPush::start() {
    if (!ownSound) ownSound = getComponent<AudioSource>();
    if (!player) player = engine().findWithTag("Player");
}

void grassPush::setTuftSize(Vec3 size) {
    // The box is looked for on the animated tuft's object, or on this object when no animator is
    // set; without a box nothing is resized.
    GameObject* tuft = tuftAnimation ? tuftAnimation->gameObject() : gameObject();
    if (auto* box = tuft ? tuft->getComponent<BoxCollider>() : nullptr) box->size = size;
}

void grassPush::onTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->tag != "Player") return;
    GameObject* p = objectOf(player);
    const float playerX = p ? p->position().x : other.gameObject()->position().x;
    // A player at smaller x bends the tuft to the right, away from them; equal x counts as the
    // other side.
    tuftAnimation->setTrigger(playerX < gameObject()->position().x ? "pushRight" : "pushLeft");
    setTuftSize(newSize);
    // With no clips the tuft still bends and only the rustle is left out.
    if (!sounds.empty()) {
        Random& random = engine().random();
        ownSound->clip = sounds[static_cast<size_t>(random.range(0, static_cast<int>(sounds.size())))];
        ownSound->pitch = random.range(minRustlePitch, maxRustlePitch);
        ownSound->play();
    }
}

void grassPush::onTriggerExit(Collider& other) {
    if (!other.gameObject() || other.gameObject()->tag != "Player") return;
    // Restores the configured originalSize, not a size measured on entry.
    setTuftSize(originalSize);
}

static const TypeRegistrar<grassPush> regGrassPush("grassPush");

}  // namespace dusk
