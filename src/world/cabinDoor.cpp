/*
 * Runs a door that has one trigger on each side and a third in the doorway. Both side components
 * hold a copy of `closed`, and setClosed writes the two together, so the second trigger the player
 * reaches finds the door already open. CabinDoorMiddle sets `middle` on both sides, which holds
 * off closing. When the player leaves a side trigger, its exit handler shuts the door if allowed
 * and schedules a reset of the animator triggers.
 */
#include "world/cabinDoor.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "world/sceneRefs.h"

namespace dusk {
namespace {
constexpr float triggerResetDelay = 0.1f;

// A collider without a game object matches no tag.
bool tagged(const Collider& other, const char* tag) { return other.gameObject() && other.gameObject()->tag == tag; }

// One door sound with the random loudness and pitch every door sound gets.
void doorSound(AudioSource& source, const AudioClip* clip, float minVolume, float maxVolume, float minPitch,
               float maxPitch) {
    Random& random = engine().random();
    source.volume = random.range(minVolume, maxVolume);
    source.pitch = random.range(minPitch, maxPitch);
    source.playOneShot(clip);
}

// Keeps both copies equal. If the partner component is missing, this side still changes.
void setClosed(cabinDoor& outside, const Ref<GameObject>& inside, bool closed) {
    outside.closed = closed;
    if (auto* other = componentOf<cabinDoorInterior>(inside)) other->closed = closed;
}

void setClosed(cabinDoorInterior& inside, const Ref<GameObject>& outside, bool closed) {
    inside.closed = closed;
    if (auto* other = componentOf<cabinDoor>(outside)) other->closed = closed;
}
}  // namespace

void cabinDoor::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("door", door);
    v("interiorTrigger", interiorTrigger);
    v("source", source);
    v("openDoorSfx", openDoorSfx);
    v("closeDoorSfx", closeDoorSfx);
    v("doorSmash", doorSmash);
    v("closed", closed);
    v("middle", middle);
}

void cabinDoor::onTriggerEnter(Collider& other) {
    // After an entry from the inside, `closed` is already false here, so the door is not opened a
    // second time.
    if (tagged(other, "Player") && closed) {
        door->setTrigger("OpenFromOutside");
        doorSound(*source, openDoorSfx, 0.5f, 0.9f, 0.85f, 1.1f);
        setClosed(*this, interiorTrigger, false);
    }
    // A clown bursts the door open; it never shuts it.
    if (tagged(other, "Clown") && closed) {
        door->setTrigger("OpenFromOutside");
        // Same animation as for the player, but with the smash clip in a narrow, loud range.
        doorSound(*source, doorSmash, 0.9f, 0.95f, 0.85f, 1.1f);
        setClosed(*this, interiorTrigger, false);
    }
}

void cabinDoor::onTriggerExit(Collider& other) {
    if (!tagged(other, "Player")) return;
    // A player who leaves this trigger while standing in the doorway has `middle` true, so the
    // door stays open; leaving a side trigger later, with `middle` false, shuts it.
    if (!closed && !middle) {
        // Shut from both sides at once: two close sounds overlap.
        door->setTrigger("CloseFromInside");
        doorSound(*source, closeDoorSfx, 0.5f, 0.9f, 0.85f, 1.1f);
        setClosed(*this, interiorTrigger, true);
        door->setTrigger("CloseFromOutside");
        doorSound(*source, closeDoorSfx, 0.5f, 0.9f, 0.85f, 1.1f);
        setClosed(*this, interiorTrigger, true);
    }
    // Scheduled on each player exit, even when the door was not shut here. The delay gives the
    // animator time to react before the triggers are cleared, and a trigger still set by then
    // cannot act on a later visit.
    invoke(triggerResetDelay, [this] {
        door->resetTrigger("CloseFromOutside");
        door->resetTrigger("CloseFromInside");
        door->resetTrigger("OpenFromOutside");
    });
}

static const TypeRegistrar<cabinDoor> regCabinDoor("cabinDoor");

void cabinDoorInterior::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("door", door);
    v("exteriorTrigger", exteriorTrigger);
    v("source", source);
    v("openDoorSfx", openDoorSfx);
    v("closeDoorSfx", closeDoorSfx);
    v("closed", closed);
    v("middle", middle);
}

void cabinDoorInterior::onTriggerEnter(Collider& other) {
    // From this side only the player opens the door; a clown is ignored.
    if (!tagged(other, "Player") || !closed) return;
    door->setTrigger("OpenFromInside");
    doorSound(*source, openDoorSfx, 0.5f, 0.9f, 0.85f, 1.1f);
    setClosed(*this, exteriorTrigger, false);
}

void cabinDoorInterior::onTriggerExit(Collider& other) {
    if (!tagged(other, "Player")) return;
    if (!closed && !middle) {
        door->setTrigger("CloseFromOutside");
        // The first of the two close sounds can go slightly lower in pitch, down to 0.8 against
        // 0.85 for the second.
        doorSound(*source, closeDoorSfx, 0.5f, 0.9f, 0.8f, 1.05f);
        door->setTrigger("CloseFromInside");
        doorSound(*source, closeDoorSfx, 0.5f, 0.9f, 0.85f, 1.1f);
        setClosed(*this, exteriorTrigger, true);
    }
    // Same reset as outside, but it clears this side's own opening trigger.
    invoke(triggerResetDelay, [this] {
        door->resetTrigger("CloseFromInside");
        door->resetTrigger("CloseFromOutside");
        door->resetTrigger("OpenFromInside");
    });
}

static const TypeRegistrar<cabinDoorInterior> regCabinDoorInterior("cabinDoorInterior");

void CabinDoorMiddle::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("interior", interior);
    v("exterior", exterior);
}

void CabinDoorMiddle::setMiddle(bool inDoorway) {
    // Each side is looked up separately, so one missing component does not keep the other from
    // being told.
    if (auto* inside = componentOf<cabinDoorInterior>(interior)) inside->middle = inDoorway;
    if (auto* outside = componentOf<cabinDoor>(exterior)) outside->middle = inDoorway;
}

void CabinDoorMiddle::onTriggerStay(Collider& other) {
    // Set again on each stay report, not just once on entry.
    if (tagged(other, "Player")) setMiddle(true);
}

void CabinDoorMiddle::onTriggerExit(Collider& other) {
    if (tagged(other, "Player")) setMiddle(false);
}

static const TypeRegistrar<CabinDoorMiddle> regCabinDoorMiddle("CabinDoorMiddle");

}  // namespace dusk
