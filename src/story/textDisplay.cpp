#include "story/textDisplay.h"

#include "platform/ui/UI.h"

namespace dusk {
namespace {
// Sentence ends hold the reveal this many letters long.
constexpr float sentenceEndPause = 12;

bool endsSentence(char c) { return c == '.' || c == '!' || c == '?'; }

// Bytes in the UTF-8 character that starts with `lead` (a stray byte counts alone).
size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

void textDisplay::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("letterDelay", letterDelay);
    v("textLabel", textLabel);
    v("fullText", fullText);
}

size_t textDisplay::nextStop(const std::string& text, size_t i) {
    if (i >= text.size()) return text.size();
    if (text[i] == '<') {
        const size_t close = text.find('>', i);
        if (close != std::string::npos) return close + 1;
    }
    return std::min(text.size(), i + utf8Length(static_cast<unsigned char>(text[i])));
}

void textDisplay::onEnable() {
    Text* label = textLabel.get();
    if (!label) return;
    // A label shown again while (or after) a reveal ran still holds the reveal's own
    // output: the text to type is the one captured before, never that partial copy.
    // Anything else there is a new text to type (a scheme change rewrites prompts).
    if (!captured_ || label->text != written_) fullText = label->text;
    captured_ = true;
    stopAllSequences();
    written_.clear();
    label->text.clear();
    startSequence(reveal());
}

void textDisplay::onDisable() {
    // A hidden label types nothing; showing it again starts over.
    stopAllSequences();
}

Sequence textDisplay::reveal() {
    size_t i = 0;
    while (i < fullText.size()) {
        const size_t next = nextStop(fullText, i);
        const bool tag = fullText[i] == '<' && next - i > 1;
        const char last = fullText[next - 1];
        written_.append(fullText, i, next - i);
        textLabel->text = written_;
        i = next;
        if (tag) continue;
        co_await wait(endsSentence(last) ? sentenceEndPause * letterDelay : letterDelay);
    }
}

static const TypeRegistrar<textDisplay> regTextDisplay("textDisplay");

}  // namespace dusk
