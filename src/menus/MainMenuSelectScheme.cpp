/*
 * Offers the choice of control scheme on the first run. awake() hides the panel once a choice is
 * on record; otherwise start() wires the three buttons, applies the stored scheme and queues a
 * move of focus onto the panel. A pick goes through applyScheme(), which stores the scheme and
 * sets the dropdown to match, then hides the panel and clears the first-run mark.
 */
#include "menus/MainMenuSelectScheme.h"

#include "input/PromptGlyphs.h"
#include "menus/storedSettings.h"
#include "platform/audio/Audio.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<MainMenuSelectScheme> regScheme("MainMenuSelectScheme");
constexpr const char* firstTimeKey = "FirstTime";
constexpr double firstFocusDelay = 0.5;
}  // namespace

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

void MainMenuSelectScheme::awake() {
    // Shown on the first start only; hidden, the rest of it never runs.
    if (storedInt(firstTimeKey, 1) != 1) gameObject()->setActive(false);
}

void MainMenuSelectScheme::start() {
    startSequence(focusFirstButton());
    Ref<MainMenuSelectScheme> self(this);
    const Ref<Button>* buttons[] = {&buttonOpcion1, &buttonOpcion2, &buttonOpcion3};
    for (int i = 0; i < 3; ++i)
        if (Button* b = buttons[i]->get())
            b->onClick.addListener([self, i] {
                if (auto* s = self.get()) s->pick(i + 1);
            });
    // This puts focus on the main menu's first button for the moment; the sequence started above
    // moves it to controlsFirstButton after 0.5 s.
    applyScheme(storedInt(kControlSchemeKey, 0));
}

Sequence MainMenuSelectScheme::focusFirstButton() {
    co_await wait(firstFocusDelay);
    UISystem::clearSelection();
    UISystem::setSelected(controlsFirstButton.get());
}

void MainMenuSelectScheme::applyScheme(int scheme) {
    UISystem::clearSelection();
    UISystem::setSelected(mainMenuFirstButton.get());
    storeInt(kControlSchemeKey, scheme, true);
    dropdown->setValue(scheme);
}

// Buttons count from 1 and schemes from 0, so the second button stores scheme 1. The 0 written
// under firstTimeKey is what makes awake() hide the panel next time.
void MainMenuSelectScheme::pick(int button) {
    applyScheme(button - 1);
    gameObject()->setActive(false);
    storeInt(firstTimeKey, 0, false);
    click->play();
}

}  // namespace dusk
