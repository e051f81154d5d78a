/*
 * Keeps the eleven prompt labels in step with the chosen control scheme, the bindings and the
 * touch prompts. A dropdown change goes through writePrompts(), which stores the scheme and then
 * shows it; update() watches for binding and touch changes and calls showPrompts() alone, so
 * nothing is stored.
 */
#include "menus/dropdownControls.h"

#include "input/PromptGlyphs.h"
#include "input/PromptTexts.h"
#include "menus/storedSettings.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<dropdownControls> regDropdown("dropdownControls");
}  // namespace

void dropdownControls::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("dropdown", dropdown);
    // The loop below reads one name per label, so this list must have kPromptTexts entries in
    // label order.
    static const char* names[] = {"textoOpcion0", "textoOpcion1", "textoOpcion2", "textoOpcion3",
                                  "textoOpcion4", "textoOpcion5", "textoOpcion6", "textoOpcion7",
                                  "textoOpcion8", "textoOpcion9", "textoOpcion10"};
    for (int i = 0; i < kPromptTexts; ++i) v(names[i], textoOpcion[i]);
}

void dropdownControls::start() {
    Ref<dropdownControls> self(this);
    if (Dropdown* d = dropdown.get())
        d->onValueChanged.addListener([self](int s) {
            if (auto* c = self.get()) c->writePrompts(s);
        });
    if (engine().prefs && engine().prefs->hasKey(kControlSchemeKey)) {
        const int s = engine().prefs->getInt(kControlSchemeKey, 0);
        dropdown->setValue(s);
        // Called directly, so the labels do not depend on setValue() reaching the listener.
        writePrompts(s);
    }
}

void dropdownControls::update() {
    // The shipped keys are what the scene's texts already say; anything else is written once seen.
    const KeyBindings& b = currentBindings();
    const bool touch = touchPromptsOn();
    if (b.version() == bindingsShown_ && touch == touchShown_) return;
    // rebound_ stays true once set: after a return to the shipped keys the labels still hold the
    // changed texts and must be written again.
    bindingsShown_ = b.version();
    // The on-screen controls name their buttons; once they have, the texts are always written.
    rebound_ = rebound_ || !b.keysAreDefault() || !b.padsAreDefault() || touch != touchShown_;
    touchShown_ = touch;
    if (rebound_) showPrompts(controlScheme());
}

void dropdownControls::writePrompts(int scheme) {
    storeInt(kControlSchemeKey, scheme, true);
    showPrompts(scheme);
}

void dropdownControls::showPrompts(int scheme) {
    if (scheme < 0 || scheme >= kControlSchemes) return;  // stored, but no texts change
    // The label's position is the PromptText value, so textoOpcion[6] receives the lantern tip.
    for (int i = 0; i < kPromptTexts; ++i) textoOpcion[i]->text = promptText(i, scheme);
}

}  // namespace dusk
