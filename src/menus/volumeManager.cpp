#include "menus/volumeManager.h"

#include "menus/storedSettings.h"
#include "platform/audio/Audio.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<volumeManager> regVolume("volumeManager");
constexpr const char* volumeKey = "volumeAudio";
}  // namespace

void volumeManager::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("slider", slider);
    v("sliderValue", sliderValue);
    v.operation("ChangeSlider", [this](float x) { ChangeSlider(x); });
}

void volumeManager::start() {
    slider->setValue(storedFloat(volumeKey, 1));
    AudioSystem::setMasterVolume(slider->value());
}

void volumeManager::ChangeSlider(float v) {
    sliderValue = v;
    if (Prefs* p = engine().prefs) p->setFloat(volumeKey, v);
    // Called by a script or a binding rather than by the slider, the slider follows too.
    slider->setValueWithoutNotify(v);
    AudioSystem::setMasterVolume(slider->value());
}

}  // namespace dusk
