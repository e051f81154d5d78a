#pragma once
// Types a label's text out letter by letter each time the label is shown:
// rich-text tags appear whole, sentence ends pause twelve times as long.
#include <string>

#include "platform/core/Component.h"

namespace dusk {

class Text;

class textDisplay : public Behaviour {
public:
    float letterDelay = 0.1f;
    Ref<Text> textLabel;
    std::string fullText;  // the text being revealed

    void reflect(FieldVisitor& v) override;

    // Where the reveal of `text` resumes after position i: the end of a whole
    // tag starting at i, or i + 1. Exposed for the table tests.
    static size_t nextStop(const std::string& text, size_t i);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Sequence reveal();
    std::string written_;  // what the reveal last put into the label
    bool captured_ = false;
};

}  // namespace dusk
