#pragma once
// Settings read and written through the prefs store; without a store (a bare
// test scene) reads give the defaults and writes go nowhere.
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

namespace dusk {

inline int storedInt(const char* key, int def) { return engine().prefs ? engine().prefs->getInt(key, def) : def; }
inline float storedFloat(const char* key, float def) {
    return engine().prefs ? engine().prefs->getFloat(key, def) : def;
}
// `flush` saves the store now.
inline void storeInt(const char* key, int v, bool flush) {
    if (Prefs* p = engine().prefs) {
        p->setInt(key, v);
        if (flush) p->save();
    }
}

}  // namespace dusk
