#pragma once
// The user interface: canvases, images, text labels and the focusable
// elements (buttons, toggles, sliders, dropdowns) with keyboard/gamepad focus,
// navigation, submit and pointer events.
//
// Positions: an element's rectangle is centred on its object's position
// (x, y) in reference UI pixels, 1280 x 720, origin top-left, y down (the
// same space as InputState::pointerPosition), sized by its RectTransform.
//
// Other screen shapes: the UI canvas keeps the reference scale that fits the
// screen and grows the other way (1280 x 960 at 4:3, 1600 x 720 at 20:9), so it
// always reaches the screen's edges. Each element keeps its distance to the
// point of the reference screen its anchor names: (0, 0) the top-left corner,
// (1, 1) the bottom-right, (0.5, 1) the middle of the bottom edge; an element
// without an anchor of its own takes its parent element's, and the top one the
// centre. An element the size of the whole reference screen covers the whole
// canvas (veils, fades, full-screen panels). Headless the canvas is the reference.
//
// The UI runs in the late phase and keeps real time, so it works while the
// game is paused (pause menu). Image cross-fades follow scaled time unless
// asked otherwise: a fade that belongs to a scene's story freezes with pause.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RichText.h"

namespace dusk {

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const UIRect&) const = default;
};

// A handler list plus scene-bound operations "Object/Path/componentType.operation"
// (resolved through the component's reflected operation list when fired, checked
// when the scene loads). A bound operation that takes an argument gets the
// event's value (a slider's number, a toggle's state) unless the binding fixes
// one: "Canvas/Menu/MainMenuSelectScheme.choose(2)".
template <class... Args>
struct UIEvent {
    std::vector<std::function<void(Args...)>> handlers;
    std::vector<std::string> bindings;

    void addListener(std::function<void(Args...)> fn) { handlers.push_back(std::move(fn)); }
    void invoke(Args... args) const;
    // Lists the bindings under `name` for the scene loader, dumps and clones.
    void reflect(FieldVisitor& v, const char* name) { v.bindings(name, bindings, argType()); }
    static constexpr ArgType argType() {
        if constexpr (sizeof...(Args) == 0)
            return ArgType::None;
        else
            return detail::argTypeOf<std::remove_cvref_t<Args>...>();
    }
};

// Runs one bound operation with the event's value; false (and a log line naming
// it) when it cannot be resolved.
bool invokeBinding(std::string_view binding, const OperationArg& eventArg = {});

template <class... Args>
void UIEvent<Args...>::invoke(Args... args) const {
    // Copies: a handler may change the list (a panel rebinding its buttons).
    auto hs = handlers;
    auto bs = bindings;
    for (auto& h : hs)
        if (h) h(args...);
    OperationArg arg;
    if constexpr (sizeof...(Args) == 1) {
        if constexpr ((std::is_same_v<std::remove_cvref_t<Args>, bool> && ...))
            arg = OperationArg::of(args...);
        else
            arg = OperationArg::of(static_cast<double>(args)...);
    }
    for (auto& b : bs) invokeBinding(b, arg);
}

// The reference screen the scenes are laid out on.
constexpr float kUiReferenceWidth = 1280, kUiReferenceHeight = 720;

// How a screen of width x height pixels shows the UI: pixels per UI pixel and the
// canvas size in UI pixels (at least the reference in both directions).
struct UiScreenMap {
    float scale = 1, canvasWidth = kUiReferenceWidth, canvasHeight = kUiReferenceHeight;
};
UiScreenMap uiScreenMap(int width, int height);

class RectTransform : public Component {
public:
    Vec2 size{100, 30};
    Vec2 pivot{0.5f, 0.5f};  // where the object's position sits in the rectangle
    // Which point of the screen the element keeps its distance to, 0..1 each way;
    // negative: the parent element's (the centre at the top).
    Vec2 anchor{-1, -1};

    // The anchor in force: this one's, else the nearest parent element's, else the centre.
    Vec2 resolvedAnchor() const;

    // The rectangle in UI pixels.
    UIRect rect() const;
    static UIRect rectOf(const GameObject* o);  // zero-sized at the position without a RectTransform

    void reflect(FieldVisitor& v) override;
};

// A screen layer; shown with its object.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;
};

// Anything visible on a canvas: a colour and a timed alpha fade.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // State tint of the element this is the target image of (normal, highlighted,
    // pressed, disabled); the renderer draws color * tint. Set by the UI system.
    Color tint = Color::white();

    // Fades color.a to `alpha` over `duration` seconds (scaled time unless ignoreTimeScale).
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = false);
    bool fading() const { return fade_.active; }
    float alpha() const { return color.a; }
    void setAlpha(float a);  // also stops a running fade
    void stepFade(float scaledDt, float unscaledDt);

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    struct Fade {
        bool active = false;
        bool unscaled = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
    } fade_;
};

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Graphic {
public:
    const Sprite* sprite = nullptr;
    float fillAmount = 1;  // 0..1
    FillMethod fillMethod = FillMethod::Horizontal;
    UIRect uvRect{0, 0, 1, 1};  // texture rectangle, 0..1
    bool preserveAspect = false;

    void reflect(FieldVisitor& v) override;
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 24;
    TextAlign alignment = TextAlign::Left;
    bool wrap = true;

    // Laid out in the label's RectTransform width (no wrapping without one or with wrap off).
    TextLayout layout(TextMetrics metrics = {}) const;

    void reflect(FieldVisitor& v) override;
};

enum class MoveDirection { Left, Right, Up, Down };

// A focusable element. Non-interactable ones are skipped by navigation and
// ignore submit and clicks.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Image> targetImage;  // tinted by state
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Explicit neighbours; empty ones are found by position.
    Ref<GameObject> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

    UIEvent<> onSelect;
    UIEvent<> onDeselect;
    UIEvent<> onPointerEnter;
    UIEvent<> onPointerExit;
    // A pointer click or tap on the element, apart from submit: it reaches
    // handlers even on a non-interactable element (a card refreshing on a greyed item).
    UIEvent<> onPointerClick;

    bool isNavigable() const { return interactable && isActiveAndEnabled(); }
    bool isSelected() const;
    bool isHovered() const { return hovered_; }
    // The tint its target image should show now.
    Color stateColor() const;

    // Enter / gamepad South or a click while focused.
    virtual void submit() {}
    // Arrow/stick move while focused; true when the element used it (slider steps).
    virtual bool move(MoveDirection) { return false; }
    // Escape / gamepad East while focused; true when used (closing a dropdown list).
    virtual bool cancel() { return false; }

    void reflect(FieldVisitor& v) override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class UISystem;
    bool hovered_ = false;
};

class Button : public Selectable {
public:
    UIEvent<> onClick;
    void submit() override;
    void reflect(FieldVisitor& v) override;
};

class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    Ref<Image> graphic;  // the check mark, shown while on

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // notifies on change
    void setIsOnWithoutNotify(bool on);
    void submit() override;
    void reflect(FieldVisitor& v) override;

private:
    bool isOn_ = false;
};

class Slider : public Selectable {
public:
    UIEvent<float> onValueChanged;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float keyStep = 0.1f;  // fraction of the range per arrow press
    Ref<Image> fillImage;  // its fillAmount follows the value

    float value() const { return value_; }
    void setValue(float v);  // clamped; notifies on change
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    bool move(MoveDirection d) override;
    void reflect(FieldVisitor& v) override;

private:
    float clampValue(float v) const;
    float value_ = 0;
};

class Dropdown : public Selectable {
public:
    UIEvent<int> onValueChanged;
    std::vector<std::string> options;
    Ref<Text> captionText;  // shows the chosen option

    // Always an index into the list (0 when empty), even after `options` was edited directly.
    int value() const { return clampIndex(value_); }
    // Limited to the list (0 when empty); notifies on change.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    // Empties the list and puts the value back to 0, without notifying.
    void clearOptions();
    void addOptions(const std::vector<std::string>& more);
    // Writes the chosen option into the caption.
    void refreshShownValue();

    // The option list: submit opens it, up/down moves, submit picks, cancel closes.
    bool expanded() const { return expanded_; }
    int highlighted() const { return highlighted_; }
    void show();
    void hide();
    // Picks an option of the open list (a click on it): value, then close.
    void choose(int index);
    // The open list hangs below the element, one row per option, each at least 28 px tall.
    UIRect optionRect(int index) const;
    // The row of the open list under a UI position, or -1 (also while closed).
    int optionAt(Vec2 position) const;
    void setHighlighted(int index) { highlighted_ = clampIndex(index); }
    void submit() override;
    bool move(MoveDirection d) override;
    bool cancel() override;
    void reflect(FieldVisitor& v) override;

private:
    int clampIndex(int v) const;
    int value_ = 0;
    bool expanded_ = false;
    int highlighted_ = 0;
};

class UISystem : public System {
public:
    // Through the current engine.
    static UISystem* get();
    // The canvas in UI pixels (the screen's shape at the reference scale; the
    // reference itself headless). The window sets it from its size each frame.
    static Vec2 canvasSize();
    static void setCanvasSize(Vec2 size);
    static GameObject* selected();
    // Focuses the object (null clears); the previous one gets onDeselect, the new one onSelect.
    static void setSelected(GameObject* object);
    static void clearSelection() { setSelected(nullptr); }
    // Presses the element at path ("Canvas/ShopPanel/BuyMotor") the way a
    // player would: focus it, then submit. False (with a log line) when it is
    // missing, hidden, not focusable or not interactable.
    static bool click(std::string_view path);
    // A pointer click or tap at a UI position, handled in the next late phase.
    static void pointerClick(Vec2 position);
    // The focusable element under a UI position (topmost), if any.
    static Selectable* elementAt(Vec2 position);
    // The neighbour that navigation from `from` in direction d reaches.
    static Selectable* findNeighbour(const Selectable& from, MoveDirection d);

    // Stick navigation: first move at the threshold, repeats after the delay at the rate.
    float stickThreshold = 0.5f;
    float repeatDelay = 0.5f;
    float repeatInterval = 0.1f;

    // Something over the whole UI (a full-screen ad), as its owner reports it: while
    // covered the UI takes no hover, taps or keys, and keeps the taps for the cover.
    void setCovered(bool covered) { covered_ = covered; }
    bool covered() const { return covered_; }
    // Whether a tap landed on the cover since the last call.
    bool takeCoverTap() { return std::exchange(coverTapped_, false); }

    void late(Engine& e) override;
    void sceneUnloaded(Engine& e) override;

private:
    void setSelectedNow(GameObject* object, long frame);
    void navigate(Engine& e);
    void submitSelected();
    Ref<GameObject> selected_;
    Vec2 canvas_{kUiReferenceWidth, kUiReferenceHeight};
    long selectedFrame_ = -1;
    Ref<Selectable> hovered_;
    std::vector<Vec2> pendingClicks_;
    int heldDirection_ = -1;
    double nextRepeat_ = 0;
    bool covered_ = false;
    bool coverTapped_ = false;
};

}  // namespace dusk
