/*
 * Holds an opaque black cover over the scene as it starts, then runs one sequence that fades it
 * out and destroys its object.
 */
#include "story/blackScreenFadeEnter.h"

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "story/StoryShow.h"

namespace dusk {
namespace {
constexpr double fadeStartsAfter = 0.1;
constexpr float fadeSeconds = 2, goneAfterFadeStarts = 5;
}  // namespace

void blackScreenFadeEnter::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("blackScreen", blackScreen);
    v("blackScreenObj", blackScreenObj);
}

void blackScreenFadeEnter::start() {
    setShown(blackScreenObj, true);
    blackScreen->setAlpha(1);
    startSequence(fade());
}

Sequence blackScreenFadeEnter::fade() {
    co_await wait(fadeStartsAfter);
    blackScreen->crossFadeAlpha(0, fadeSeconds);
    // The delay counts from the start of the fade: 2 s of fading, then 3 s at zero alpha.
    if (blackScreenObj) engine().destroy(blackScreenObj.get(), goneAfterFadeStarts);
}

static const TypeRegistrar<blackScreenFadeEnter> regBlackScreenFadeEnter("blackScreenFadeEnter");

}  // namespace dusk
