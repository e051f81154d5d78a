/*
 * Shows short texts for certain sounds, on the side they come from. update walks the audio
 * system's play records from seen_ onwards, looks each clip up in the table and hands a match to
 * show, which sets that side's text and time. refresh then clears the sides whose time is up and
 * copies both texts to the screen. The two sides run independently.
 */
#include "menus/soundCaptions.h"

#include <cstring>

#include "menus/storedSettings.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<soundCaptions> regCaptions("soundCaptions");
constexpr const char* captionsKey = "soundCaptions";
// Nearer to the listener than this, left and right mean nothing: the caption goes right.
constexpr float sideDeadZone = 0.5f;

struct Caption {
    const char* clip;
    const char* text;
};
constexpr Caption captions[] = {
    {"ghoul_coming", "[the ghoul is coming]"},
    {"music_box", "[a music box plays]"},
    {"wendigo_roar", "[a wendigo roars]"},
    {"candle_out", "[a candle goes out]"},
};
}  // namespace

// The name must match a table entry exactly, including case. A null result means the sound has no
// caption, and update passes over it.
const char* soundCaptions::captionFor(const std::string& clip) {
    for (const Caption& c : captions)
        if (clip == c.clip) return c.text;
    return nullptr;
}

void soundCaptions::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("toggle", toggle);
    v("listener", listener);
    v("leftCaption", leftCaption);
    v("rightCaption", rightCaption);
    v("captionsOn", captionsOn);
    v("showTime", showTime);
    v("leftText", leftText);
    v("rightText", rightText);
    v.operation("ChangeCaptions", [this](bool on) { ChangeCaptions(on); });
}

void soundCaptions::start() {
    captionsOn = storedInt(captionsKey, 0) != 0;
    if (toggle) toggle->setIsOnWithoutNotify(captionsOn);
    seen_ = AudioSystem::played().size();  // sounds of before this scene are not captioned
    refresh();
}

void soundCaptions::ChangeCaptions(bool on) {
    captionsOn = on;
    if (toggle) toggle->setIsOnWithoutNotify(on);
    storeInt(captionsKey, on ? 1 : 0, true);
    // With both times at 0, the refresh below empties the texts at once instead of letting them
    // run out.
    if (!on) leftLeft_ = rightLeft_ = 0;
    refresh();
}

void soundCaptions::update() {
    const auto& played = AudioSystem::played();
    // A record shorter than the position already read can only have been emptied, so reading
    // starts over from its beginning.
    if (seen_ > played.size()) seen_ = 0;  // the record was cleared
    for (; seen_ < played.size(); ++seen_) {
        const AudioSystem::PlayRecord& r = played[seen_];
        const char* text = captionFor(r.clip);
        // seen_ still advances while captions are off, so switching them on does not bring up
        // earlier sounds.
        if (!text || !captionsOn) continue;
        // Right is the fallback when the source or the listener cannot be found. With the listener
        // at x = 4, a source at 3.4 is left (-0.6) and one at 3.6 is right (-0.4).
        bool left = false;
        if (GameObject* from = engine().find(r.source); from && listener)
            left = from->position().x - listener->position().x < -sideDeadZone;
        show(left, text);
    }
    const float dt = engine().time().deltaTime();
    if (leftLeft_ > 0) leftLeft_ -= dt;
    if (rightLeft_ > 0) rightLeft_ -= dt;
    refresh();
}

// A newer caption replaces the one on its side and starts the full time again; there is no queue.
void soundCaptions::show(bool left, const char* text) {
    (left ? leftText : rightText) = text;
    (left ? leftLeft_ : rightLeft_) = showTime;
}

// Runs on every update, so a change made to the caption objects from elsewhere is overwritten in
// the next frame.
void soundCaptions::refresh() {
    if (leftLeft_ <= 0) leftText.clear();
    if (rightLeft_ <= 0) rightText.clear();
    if (leftCaption) leftCaption->text = leftText;
    if (rightCaption) rightCaption->text = rightText;
}

}  // namespace dusk
