#pragma once
// The farm's pieces from their real prefabs, in a small scene of their own:
// the money record, a shop, the player (a character mover tagged "Player"),
// the HUD's money display and hotbar icons, and whatever the test adds.
#include <string>

#include "farming/plantCrop.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "player/moneyCount.h"
#include "shop/shopManager.h"
#include "support/Harness.h"

namespace dusk::test {

struct FarmRig {
    // `objects`: more root objects, as scene JSON (comma-separated, without brackets).
    explicit FarmRig(const std::string& objects = "");

    template <class T>
    T* component(const std::string& path) const {
        GameObject* o = h.engine->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<T>() : nullptr;
    }
    GameObject* object(const std::string& path) const { return h.engine->find(path); }
    bool shown(const std::string& path) const {
        GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }

    // The player steps to the object's position, away (far off), or somewhere.
    void standAt(const std::string& path);
    void walkAway();
    // Input given in the next frame.
    void press(Key k) { h.input.press(h.now(), k); }
    void hold(Key k, double seconds) { h.input.hold(h.now(), k, seconds); }
    void pressPad(PadButton b) { h.input.pressPad(h.now(), b); }
    void holdPad(PadButton b, double seconds) { h.input.holdPad(h.now(), b, seconds); }
    void holdVirtual(VirtualButton b, double seconds) { h.input.holdVirtual(h.now(), b, seconds); }
    void run(double seconds) { h.run(seconds); }
    double clock() const { return h.engine->time().time(); }
    // How many times the clip started since the rig was built.
    static int played(const std::string& clip);

    Harness h{0.02};
    moneyCount* money = nullptr;
    shopManager* shop = nullptr;
    GameObject* player = nullptr;
};

}  // namespace dusk::test
