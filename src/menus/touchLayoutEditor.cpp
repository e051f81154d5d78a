/*
 * Edits the shared touch layout on a page of previews: a pointer press or Choose() picks a control
 * and mutes the game's bindings, and update() turns dragging or held directions into layout moves.
 * endMoving() stores the result and schedules the unmute. The sliders change the same layout and
 * store it at once. place() then redraws the previews, sliders and label from the layout, so the
 * layout is the single source of what is shown. Pointer positions arrive in UI units and are
 * converted to window pixels before the layout sees them.
 */
#include "menus/touchLayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/WindowState.h"
#include "platform/input/InputState.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<touchLayoutEditor> regTouchEditor("touchLayoutEditor");
constexpr const char* layoutKey = "touchLayout";
// The preview's look: white as the on-screen controls, gold for the picked one, faded as they are.
constexpr float previewAlpha = 0.8f, chosenMinAlpha = 0.35f;
const Color chosenColor{1.0f, 0.82f, 0.42f, 1};

// A reference to the input system's own layout, not a copy, so each edit here changes the shared
// one directly.
TouchLayout& layout() { return engine().input().touchLayout; }
Vec2 windowSize() {
    return {static_cast<float>(WindowState::windowWidth()), static_cast<float>(WindowState::windowHeight())};
}

// The match is exact, case included. `out` is left untouched when nothing matches, so test the
// result before using it.
bool controlNamed(const std::string& name, TouchControl& out) {
    for (size_t i = 0; i < TouchLayout::kControls; ++i)
        if (name == TouchLayout::name(static_cast<TouchControl>(i))) {
            out = static_cast<TouchControl>(i);
            return true;
        }
    return false;
}

// The unsigned char parameter matters: toupper is undefined for negative values, which plain char
// can hold.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
}  // namespace

void touchLayoutEditor::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("page", page);
    v("sizeSlider", sizeSlider);
    v("opacitySlider", opacitySlider);
    v("chosenLabel", chosenLabel);
    v("message", message);
    v("chosen", chosen);
    v("moving", moving);
    v("nudgeSpeed", nudgeSpeed);
    v.operation("Choose", [this](std::string c) { Choose(c); });
    v.operation("ChangeSize", [this](float x) { ChangeSize(x); });
    v.operation("ChangeOpacity", [this](float x) { ChangeOpacity(x); });
    v.operation("ResetLayout", [this] { ResetLayout(); });
}

void touchLayoutEditor::start() {
    // A stored layout is applied without writing it back; a bad one keeps the shipped layout and says why.
    if (Prefs* p = engine().prefs; p && p->hasKey(layoutKey)) {
        std::string error;
        if (!layout().setText(p->getString(layoutKey), error))
            log(std::string("prefs ") + layoutKey + ": " + error + "; the shipped layout is used");
    }
    // An unknown name falls back to Interact, and the name is then written back so that `chosen`
    // and `chosen_` agree.
    if (!controlNamed(chosen, chosen_)) chosen_ = TouchControl::Interact;
    chosen = TouchLayout::name(chosen_);
}

// Looks at the page's direct children only. Null means no page or no such preview, and callers
// skip the control.
GameObject* touchLayoutEditor::preview(TouchControl c) const {
    if (!page) return nullptr;
    const std::string name = std::string("Ctl_") + TouchLayout::name(c);
    for (GameObject* child : page->children())
        if (child->name == name) return child;
    return nullptr;
}

void touchLayoutEditor::store() {
    dirty_ = false;
    Prefs* p = engine().prefs;
    if (!p) return;
    const std::string text = layout().text();
    // With nothing to keep, the key is removed, so the next start() applies no stored layout.
    if (text.empty())
        p->deleteKey(layoutKey);
    else
        p->setString(layoutKey, text);
    p->save();
}

void touchLayoutEditor::Choose(const std::string& name) {
    TouchControl c;
    if (!controlNamed(name, c)) {
        log("touchLayoutEditor: no touch control named \"" + name + "\"");
        return;
    }
    chosen_ = c;
    chosen = name;
    moving = true;
    // The arrows and the pad move the control now, not the focus, and the game hears none of it.
    engine().input().bindings.setMuted(true);
    // Cancels an unmute still waiting from a control put down just before; otherwise update()
    // would lift the mute in the middle of this move.
    unmuteAfter_ = -1;
    UISystem::clearSelection();
    if (message) message->text = "Drag it, or move it with the arrows, d-pad or stick; Enter puts it down";
    place();
}

// The bindings stay muted on return. Put down on frame 100, they are unmuted by update() on frame
// 101 at the earliest.
void touchLayoutEditor::endMoving() {
    moving = false;
    unmuteAfter_ = engine().time().frameCount();  // the press that put it down acts on nothing else
    if (dirty_) store();
    if (message) message->text = "Choose a control to move it; the sliders size and fade the chosen one";
}

void touchLayoutEditor::ChangeSize(float size) {
    layout().setSize(chosen_, size, windowSize());
    store();
    place();
}

void touchLayoutEditor::ChangeOpacity(float opacity) {
    layout().setOpacity(chosen_, opacity);
    store();
    place();
}

void touchLayoutEditor::ResetLayout() {
    // Ends the move first, so the unmute gets scheduled; the message it sets is replaced below.
    if (moving) endMoving();
    layout().reset();
    store();
    place();
    if (message) message->text = "The touch controls are back where they were shipped";
}

void touchLayoutEditor::place() {
    const Vec2 window = windowSize();
    const float s = TouchLayout::scaleFor(window);
    // The scale is a divisor below; without a positive one the previews stay where they were.
    if (s <= 0) return;
    for (size_t i = 0; i < TouchLayout::kControls; ++i) {
        const auto c = static_cast<TouchControl>(i);
        GameObject* o = preview(c);
        if (!o) continue;
        const TouchLayout::Circle circle = layout().place(c, window);
        const Vec2 ui = TouchLayout::windowToUi(circle.center, window);
        o->setPosition({ui.x, ui.y, 0});
        // The diameter in UI units: a radius of 90 window pixels at scale 1.5 gives 90 * 2 / 1.5 =
        // 120.
        const float d = circle.radius * 2 / s;
        if (auto* rt = o->getComponent<RectTransform>()) rt->size = {d, d};
        const float fade = layout().adjust(c).opacity;
        // At opacity 0.2 the chosen preview is still drawn at 0.35 so it can be seen, while
        // another one gets 0.8 * 0.2 = 0.16.
        if (auto* img = o->getComponent<Image>())
            img->color = c == chosen_
                             ? Color{chosenColor.r, chosenColor.g, chosenColor.b, std::max(fade, chosenMinAlpha)}
                             : Color{1, 1, 1, previewAlpha * fade};
        for (GameObject* child : o->children())
            if (child->name == "Label")
                if (auto* t = child->getComponent<Text>()) {
                    t->text = c == TouchControl::Stick ? "MOVE" : upper(TouchLayout::label(c));
                    if (auto* lrt = child->getComponent<RectTransform>()) lrt->size = {std::max(d, 60.0f), 30};
                }
    }
    const TouchLayout::Adjust& a = layout().adjust(chosen_);
    // The sliders only mirror the layout here; a notifying set could come back through
    // ChangeSize() or ChangeOpacity() and store again.
    if (sizeSlider) sizeSlider->setValueWithoutNotify(a.size);
    if (opacitySlider) opacitySlider->setValueWithoutNotify(a.opacity);
    if (chosenLabel)
        chosenLabel->text =
            std::string("CHOSEN: ") + upper(chosen_ == TouchControl::Stick ? "Stick" : TouchLayout::label(chosen_));
}

void touchLayoutEditor::update() {
    InputState& in = engine().input();
    const long frame = engine().time().frameCount();
    // Comes before the page check, so the mute also lifts if the page was closed right after the
    // control was put down.
    if (unmuteAfter_ >= 0 && frame > unmuteAfter_) {
        unmuteAfter_ = -1;
        in.bindings.setMuted(false);
        if (GameObject* o = preview(chosen_); o && o->activeInHierarchy()) UISystem::setSelected(o);
    }
    if (!page || !page->activeInHierarchy()) {
        if (moving || dragging_) {
            // Left with a control in hand: it stays where it is.
            moving = dragging_ = false;
            if (dirty_) store();
            in.bindings.setMuted(false);
            unmuteAfter_ = -1;
        }
        // Tracked while the page is hidden too, so a pointer already down when it opens is not
        // taken for a new press.
        pointerWasHeld_ = in.pointerHeld;
        return;
    }
    const Vec2 window = windowSize();
    // Real time, so nudging keeps its speed when game time is slowed or stopped.
    const float dt = static_cast<float>(engine().time().unscaledDelta);

    // A drag: the pointer went down on a control's preview and follows it until it lets go.
    const bool held = in.pointerHeld;
    if (held && !pointerWasHeld_) {
        // Runs backwards, so where circles overlap the later control wins. The test allows a tenth
        // more: a radius of 50 takes presses up to 55 pixels away.
        for (size_t i = TouchLayout::kControls; i-- > 0;) {
            const auto c = static_cast<TouchControl>(i);
            const TouchLayout::Circle circle = layout().place(c, window);
            const Vec2 p = TouchLayout::uiToWindow(in.pointerPosition, window);
            if ((p - circle.center).length() <= circle.radius * 1.1f) {
                if (c != chosen_ || !moving) Choose(TouchLayout::name(c));
                dragging_ = true;
                break;
            }
        }
    }
    if (dragging_ && held) {
        // The centre goes to the pointer itself. The move is only marked dirty, which avoids
        // saving the store on every frame of a drag.
        layout().moveTo(chosen_, TouchLayout::uiToWindow(in.pointerPosition, window), window);
        dirty_ = true;
    }
    if (dragging_ && !held) {
        // Let go: put down where it is, as Enter would.
        dragging_ = false;
        endMoving();
    }
    pointerWasHeld_ = held;

    if (moving && !dragging_) {
        const InputState::Gamepad* pad = in.gamepad();
        auto down = [&](Key k, PadButton b) { return in.key(k) || (pad && pad->held(b)); };
        Vec2 dir{};
        if (down(Key::Left, PadButton::DpadLeft)) dir.x -= 1;
        if (down(Key::Right, PadButton::DpadRight)) dir.x += 1;
        if (down(Key::Up, PadButton::DpadUp)) dir.y -= 1;
        if (down(Key::Down, PadButton::DpadDown)) dir.y += 1;
        // The stick counts only when keys and d-pad give no direction, and a deflection of 0.2 or
        // less is taken as rest.
        if (pad && dir == Vec2{}) {
            const Vec2 st = pad->leftStick();  // y up
            if (st.length() > 0.2f) dir = {st.x, -st.y};
        }
        if (dir != Vec2{} && dt > 0) {
            // At 320 per second a frame of 1/60 s moves about 5.3 reference pixels; one of 1/500 s
            // would give 0.64 and is raised to 1. The scale turns this into window pixels.
            const float s = TouchLayout::scaleFor(window);
            const Vec2 now = layout().place(chosen_, window).center;
            // Whole pixels per step, at least one: a tap moves it a little.
            const float step = std::max(1.0f, nudgeSpeed * dt) * s;
            layout().moveTo(chosen_, now + dir * step, window);
            dirty_ = true;
        }
        // Read straight from the keys and the pad, since the bindings are muted during a move.
        const bool done = in.keyDown(Key::Enter) || in.keyDown(Key::Escape) ||
                          (pad && (pad->pressed(PadButton::South) || pad->pressed(PadButton::East)));
        if (done) endMoving();
    }
    // Done on every frame the page is open, so the previews also follow a resized window.
    place();
}

}  // namespace dusk
