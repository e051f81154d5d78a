#include "input/schemePrompt.h"

#include "input/InputActions.h"
#include "input/PromptGlyphs.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<schemePrompt> regSchemePrompt("schemePrompt");

bool actionNamed(const std::string& name, Action& out) {
    for (int i = 0; i < kActionCount; ++i)
        if (name == actionName(static_cast<Action>(i))) {
            out = static_cast<Action>(i);
            return true;
        }
    return false;
}
}  // namespace

void schemePrompt::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("action", action);
    v("before", before);
    v("after", after);
    v("label", label);
}

void schemePrompt::start() {
    if (!label.get()) label = Ref<Text>(gameObject()->getComponent<Text>());
    Action a;
    if (!actionNamed(action, a)) log(gameObject()->path() + "/schemePrompt: no action named \"" + action + "\"");
    write(controlScheme());
}

// The stored scheme is read each frame: a small lookup, and any panel may change it; so may the player's keys.
void schemePrompt::update() {
    const int s = controlScheme();
    if (s != shown_ || currentBindings().version() != shownBindings_ || touchPromptsOn() != shownTouch_) write(s);
}

void schemePrompt::write(int scheme) {
    shown_ = scheme;
    shownBindings_ = currentBindings().version();
    shownTouch_ = touchPromptsOn();
    Action a;
    if (!actionNamed(action, a)) return;
    // Pause has no glyph: its key is named, as the skip prompt names it.
    label->text = before + (a == Action::Pause ? pausePrompt(scheme) : promptTag(a, scheme)) + after;
}

}  // namespace dusk
