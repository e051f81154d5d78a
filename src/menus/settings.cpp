/*
 * Connects the option controls to the prefs store and the engine: control scheme, screen mode,
 * master volume and the erase. The components share no object state; they meet in the store, where
 * the first-run panel and the scheme dropdown both use kControlSchemeKey. Each start that adds
 * listeners does so before it sets its controls, so that a change event raised there is already
 * handled. Listeners hold a Ref to their component and test it on every call, as the control may
 * outlive the component.
 */
#include "menus/settings.h"

#include "input/InputActions.h"
#include "input/PromptGlyphs.h"
#include "input/PromptTexts.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<MainMenuSelectScheme> regScheme("MainMenuSelectScheme");
const TypeRegistrar<dropdownControls> regDropdown("dropdownControls");
const TypeRegistrar<fullscreenManager> regFullscreen("fullscreenManager");
const TypeRegistrar<volumeManager> regVolume("volumeManager");
const TypeRegistrar<deleteSaveData> regDelete("deleteSaveData");

constexpr const char* firstTimeKey = "FirstTime";
constexpr const char* volumeKey = "volumeAudio";
constexpr const char* resolutionKey = "numeroResolucion";
constexpr double firstFocusDelay = 0.5;

// Settings read and written without a store (a bare test scene) fall back to defaults.
int storedInt(const char* key, int def) { return engine().prefs ? engine().prefs->getInt(key, def) : def; }
float storedFloat(const char* key, float def) { return engine().prefs ? engine().prefs->getFloat(key, def) : def; }
// With flush false the value is set in the store but no save is asked for here; it then depends on
// a later save to reach the disk.
void storeInt(const char* key, int v, bool flush) {
    if (Prefs* p = engine().prefs) {
        p->setInt(key, v);
        if (flush) p->save();
    }
}
}  // namespace

// ---------------------------------------------------------------- first-run panel

void MainMenuSelectScheme::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("click", click);
    v("dropdown", dropdown);
    v("buttonOpcion1", buttonOpcion1);
    v("buttonOpcion2", buttonOpcion2);
    v("buttonOpcion3", buttonOpcion3);
    v("controlsFirstButton", controlsFirstButton);
    v("mainMenuFirstButton", mainMenuFirstButton);
    v.operation("OnButtonOpcion1Clicked", [this] { OnButtonOpcion1Clicked(); });
    v.operation("OnButtonOpcion2Clicked", [this] { OnButtonOpcion2Clicked(); });
    v.operation("OnButtonOpcion3Clicked", [this] { OnButtonOpcion3Clicked(); });
}

// A missing key reads as 1, so a fresh store shows the panel. pick writes 0, which keeps it hidden
// at later starts.
void MainMenuSelectScheme::awake() {
    // Shown on the first start only; hidden, the rest of it never runs.
    if (storedInt(firstTimeKey, 1) != 1) gameObject()->setActive(false);
}

// The focus is set twice. applyScheme at the end gives it to the main menu's first button, and
// focusFirstButton, after its half-second wait, takes it over for the panel.
void MainMenuSelectScheme::start() {
    startSequence(focusFirstButton());
    Ref<MainMenuSelectScheme> self(this);
    // Position in this array decides the scheme: entry i calls pick(i + 1), and pick subtracts the
    // 1 again.
    const Ref<Button>* buttons[] = {&buttonOpcion1, &buttonOpcion2, &buttonOpcion3};
    for (int i = 0; i < 3; ++i)
        if (Button* b = buttons[i]->get())
            b->onClick.addListener([self, i] {
                if (auto* s = self.get()) s->pick(i + 1);
            });
    // Writes the value back as well as reading it, so after this the key exists even if the player
    // has not picked anything; it is then 0.
    applyScheme(storedInt(kControlSchemeKey, 0));
}

Sequence MainMenuSelectScheme::focusFirstButton() {
    co_await wait(firstFocusDelay);
    UISystem::clearSelection();
    UISystem::setSelected(controlsFirstButton.get());
}

// Shared by start and pick. The focus goes to the main menu's button, the scheme is saved at once,
// and the dropdown is set last so that it shows what the store already holds.
void MainMenuSelectScheme::applyScheme(int scheme) {
    UISystem::clearSelection();
    UISystem::setSelected(mainMenuFirstButton.get());
    storeInt(kControlSchemeKey, scheme, true);
    dropdown->setValue(scheme);
}

// Buttons count from 1 and schemes from 0: the third button stores scheme 2.
void MainMenuSelectScheme::pick(int button) {
    applyScheme(button - 1);
    gameObject()->setActive(false);
    storeInt(firstTimeKey, 0, false);
    click->play();
}

// ---------------------------------------------------------------- scheme dropdown

void dropdownControls::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("dropdown", dropdown);
    // The order must match textoOpcion, as the loop pairs them by index. There are eleven names
    // and eleven slots, so kPromptTexts may not be larger than 11 unless both grow.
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
    // Without a stored scheme the dropdown and the texts stay as the scene has them.
    if (engine().prefs && engine().prefs->hasKey(kControlSchemeKey)) {
        const int s = engine().prefs->getInt(kControlSchemeKey, 0);
        dropdown->setValue(s);
        // Called directly as well, so the texts are written whether or not setting the dropdown
        // raised an event.
        writePrompts(s);
    }
}

// The slots are used without a null check, so each of the first kPromptTexts references must be
// set before a valid scheme arrives.
void dropdownControls::writePrompts(int scheme) {
    storeInt(kControlSchemeKey, scheme, true);
    if (scheme < 0 || scheme >= kControlSchemes) return;  // stored, but no texts change
    for (int i = 0; i < kPromptTexts; ++i) textoOpcion[i]->text = promptText(i, scheme);
}

// ---------------------------------------------------------------- screen mode

void fullscreenManager::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("toggle", toggle);
    v("resolucionesDropDown", resolucionesDropDown);
    v.operation("RevisarResolucion", [this] { RevisarResolucion(); });
}

// The order matters: listeners first, then the toggle, then the list, whose last step selects the
// stored resolution.
void fullscreenManager::start() {
    Ref<fullscreenManager> self(this);
    if (Toggle* t = toggle.get())
        t->onValueChanged.addListener([self](bool on) {
            if (auto* m = self.get()) m->ActivarPantallaCompleta(on);
        });
    if (Dropdown* d = resolucionesDropDown.get())
        d->onValueChanged.addListener([self](int i) {
            if (auto* m = self.get()) m->CambiarResolucion(i);
        });
    toggle->setIsOn(Display::fullScreen());
    RevisarResolucion();
}

// Rebuilds the list from scratch and can be called again at will, since the options and
// shownResolutions are cleared together. They must stay the same length and order, because the
// dropdown's index is used on the vector.
void fullscreenManager::RevisarResolucion() {
    resolutions = Display::modes();
    int best = 0;
    // The highest rate on offer decides which modes are listed; a size that exists only at a lower
    // rate is left out.
    for (const DisplayMode& m : resolutions) best = std::max(best, m.refreshRate);
    Dropdown& d = *resolucionesDropDown;
    d.clearOptions();
    shownResolutions.clear();
    std::vector<std::string> options;
    int current = 0;
    const DisplayMode now = Display::current();
    for (const DisplayMode& m : resolutions) {
        if (m.refreshRate != best) continue;
        options.push_back(std::to_string(m.width) + " x " + std::to_string(m.height));
        // Taken before the push, so it is the index this mode will have: with two modes already
        // listed, a match gives 2.
        if (Display::fullScreen() && m.width == now.width && m.height == now.height)
            current = static_cast<int>(shownResolutions.size());
        shownResolutions.push_back(m);
    }
    d.addOptions(options);
    // Only shown: a change event here would overwrite the stored choice before it is read.
    d.setValueWithoutNotify(current);
    d.refreshShownValue();
    d.setValue(storedInt(resolutionKey, 0));
}

// The dropdown's value is stored even when the index is out of range; only the mode change is
// skipped. The full-screen state is passed on as it is, so choosing a size does not switch it.
void fullscreenManager::CambiarResolucion(int index) {
    storeInt(resolutionKey, resolucionesDropDown->value(), false);
    if (index < 0 || index >= static_cast<int>(shownResolutions.size())) return;
    const DisplayMode& m = shownResolutions[static_cast<size_t>(index)];
    Display::setMode(m.width, m.height, m.refreshRate, Display::fullScreen());
}

void fullscreenManager::ActivarPantallaCompleta(bool on) { Display::setFullScreen(on); }

// ---------------------------------------------------------------- volume

void volumeManager::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("slider", slider);
    v("sliderValue", sliderValue);
}

void volumeManager::start() {
    Ref<volumeManager> self(this);
    if (Slider* s = slider.get())
        s->onValueChanged.addListener([self](float x) {
            if (auto* m = self.get()) m->ChangeSlider(x);
        });
    // Shown without an event, so reading the volume does not write it back. For the same reason it
    // must be applied by hand on the next line. A missing key gives full volume.
    slider->setValueWithoutNotify(storedFloat(volumeKey, 1));
    AudioSystem::setMasterVolume(slider->value());
}

// The store gets the new value without a save, while the volume itself is read from the slider.
void volumeManager::ChangeSlider(float v) {
    sliderValue = v;
    if (Prefs* p = engine().prefs) p->setFloat(volumeKey, v);
    AudioSystem::setMasterVolume(slider->value());
}

// ---------------------------------------------------------------- erase

void deleteSaveData::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("timeRemaining", timeRemaining);
    v("deletedSound", deletedSound);
}

// Counts the hold down from 8 seconds by frame time; at 60 frames a second that is about 480
// frames. The time is taken off before the restart test, so a frame with a restart refills it and
// cannot erase, even if it had just reached 0.
void deleteSaveData::update() {
    if (uses::deleteSaveHold.test()) timeRemaining -= engine().time().deltaTime();
    if (uses::deleteSaveRestart.test()) {
        timeRemaining = holdSeconds;
    } else if (timeRemaining <= 0) {
        // Refilled before the erase, so one full hold erases once and the next needs another 8
        // seconds.
        timeRemaining = holdSeconds;
        if (Prefs* p = engine().prefs) {
            // This takes the settings too. With the first-run key gone, its default of 1 applies
            // and the panel shows again at its next awake, unless the key was written in between.
            p->deleteAll();
            p->save();  // the erase the player held for must survive a crash
        }
        deletedSound->play();
    }
}

}  // namespace dusk
