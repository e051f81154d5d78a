/*
 * Counts timeRemaining down by the frame time while the hold action is on; the restart action
 * refills it, and running out wipes the prefs store and plays a sound.
 */
#include "menus/deleteSaveData.h"

#include "input/InputActions.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace dusk {
namespace {
const TypeRegistrar<deleteSaveData> regDelete("deleteSaveData");
}  // namespace

void deleteSaveData::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("timeRemaining", timeRemaining);
    v("deletedSound", deletedSound);
}

void deleteSaveData::update() {
    if (uses::deleteSaveHold.test()) timeRemaining -= engine().time().deltaTime();
    // Tested first, so a restart in the frame where the count runs out prevents the erase.
    if (uses::deleteSaveRestart.test()) {
        timeRemaining = holdSeconds;
    } else if (timeRemaining <= 0) {
        // Refilled at once, so holding on erases again only after another 8 s.
        timeRemaining = holdSeconds;
        if (Prefs* p = engine().prefs) {
            p->deleteAll();
            p->save();  // the erase the player held for must survive a crash
        }
        deletedSound->play();
    }
}

}  // namespace dusk
