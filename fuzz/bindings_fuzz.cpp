// Feeds arbitrary text to the readers of the stored key bindings and touch
// layout (prefs "keyBindings", "padBindings", "touchLayout"). A refusal says
// why and changes nothing; an accepted text leaves one key per slot, factors
// in range, every control inside its zone, and writes back to the same thing.
// The replay test includes this file with FUZZ_NO_ENTRY defined.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/input/KeyBindings.h"
#include "platform/input/TouchLayout.h"

namespace dusk {

inline std::string checkBindingsInput(std::string_view text) {
    for (int pads = 0; pads < 2; ++pads) {
        KeyBindings b;
        b.bind(Key::R, Key::T);  // a state a refusal must keep
        std::string error;
        const bool ok = pads ? b.setPadsText(text, error) : b.setKeysText(text, error);
        if (!ok) {
            if (error.empty()) return "refused without a message";
            if (b.key(Key::R) != Key::T || !b.padsAreDefault()) return "a refusal changed the bindings";
            continue;
        }
        for (Key slot : KeyBindings::keySlots())
            if (b.slotOf(b.key(slot)) != slot) return "a key stands for two slots";
        for (PadButton slot : KeyBindings::padSlots())
            if (b.slotOf(b.pad(slot)) != slot) return "a button stands for two slots";
        KeyBindings again;
        if (!again.setKeysText(b.keysText(), error) || !again.setPadsText(b.padsText(), error))
            return "what was written does not read back";
        if (again.keysText() != b.keysText() || again.padsText() != b.padsText()) return "a round trip changed it";
    }
    TouchLayout layout;
    layout.setOpacity(TouchControl::Run, 0.5f);
    std::string error;
    if (!layout.setText(text, error)) {
        if (error.empty()) return "layout refused without a message";
        if (layout.adjust(TouchControl::Run).opacity != 0.5f) return "a refusal changed the layout";
        return {};
    }
    const Vec2 phone{844, 390};
    for (size_t i = 0; i < TouchLayout::kControls; ++i) {
        const auto c = static_cast<TouchControl>(i);
        const TouchLayout::Adjust& a = layout.adjust(c);
        if (!(a.size >= TouchLayout::minSize && a.size <= TouchLayout::maxSize)) return "a size out of range";
        if (!(a.opacity >= TouchLayout::minOpacity && a.opacity <= TouchLayout::maxOpacity))
            return "an opacity out of range";
        const TouchLayout::Circle p = layout.place(c, phone);
        if (!(p.center.x - p.radius >= -0.01f && p.center.x + p.radius <= phone.x + 0.01f &&
              p.center.y - p.radius >= -0.01f && p.center.y + p.radius <= phone.y + 0.01f))
            return "a control off the screen";
    }
    return {};
}

}  // namespace dusk

#ifndef FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!dusk::checkBindingsInput(std::string_view(reinterpret_cast<const char*>(data), size)).empty()) std::abort();
    return 0;
}
#endif
