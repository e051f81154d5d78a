#include "input/PromptTexts.h"

#include "input/PromptGlyphs.h"

namespace dusk {

std::string promptText(int index, int scheme) {
    const int s = validScheme(scheme);
    const std::string interact = promptTag(Action::Interact, s);
    switch (index) {
        case kSkipPrompt:
            return skipLabel(s);
        case kGetUpPrompt:
            return "GET UP " + interact;
        case kSeedsLine:
            return "Take these seeds,<br>Pick them up with " + interact + "<br>I'll wait for you outside";
        case kWalkPrompt:
            return "Don't you know how to walk?<br>Use the " + promptTag(Action::Move, s) +
                   (s == 0 ? " keys." : " joystick.");
        case kPlantWaterLine:
            return "Here!<br>You can plant seeds in the<br>area up there, by pressing " + promptTag(Action::Plant, s) +
                   "<br>Then, water them by pressing " + promptTag(Action::Water, s);
        case kWellTip:
            return "If you need to refill water, you have<br>a well down there.<br>Hold " + interact +
                   " to refill your water.";
        case kLanternTip:
            return "Oh, you can also use your lantern with " + promptTag(Action::Lantern, s) +
                   "<br>but use it carefully.";
        case kNoiseLine:
            return "What's that noise?<br>I have to go, and you should... hide.<br>Try to sprint with " +
                   promptTag(Action::Run, s);
        case kPressPrompt:
        case kPressPrompt2:
            return interact;
        case kHoldPrompt:
            return "Hold " + interact;
        default:
            return {};
    }
}

std::string promptText(int index) { return promptText(index, controlScheme()); }

}  // namespace dusk
