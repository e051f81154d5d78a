/*
 * Places UI elements on the canvas, runs the focusable controls and drives them from player input.
 * Canvases, graphics and selectables enter an engine registry on attach and leave it on detach;
 * UISystem walks those registries to hit-test, find neighbours, tint and fade. Its late() settles
 * hover first, then queued clicks, submit, cancel and navigation, and sets the tints last so that
 * they show the result of that frame's input. Rectangles are computed on demand from the object's
 * transform and the current canvas size, so nothing has to be refreshed when the canvas changes.
 */
#include "platform/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"

namespace dusk {
namespace {
const TypeRegistrar<RectTransform> regRect("RectTransform");
const TypeRegistrar<Canvas> regCanvas("Canvas");
const TypeRegistrar<Image> regImage("Image");
const TypeRegistrar<Text> regText("Text");
const TypeRegistrar<Button> regButton("Button");
const TypeRegistrar<Toggle> regToggle("Toggle");
const TypeRegistrar<Slider> regSlider("Slider");
const TypeRegistrar<Dropdown> regDropdown("Dropdown");
// Before the ad SDK (90): a full-screen test ad takes the input before the UI does.
const SystemRegistrar<UISystem> regUI("ui", 80);

// The nearest canvas at or above the object decides, so a nested canvas overrides the one around
// it. Objects without a canvas count as order 0.
int canvasOrder(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c->sortingOrder;
    return 0;
}

// Where an object is drawn: its canvas's place among the canvases (by sorting
// order, ties as listed), then depth first in it, children after their parent.
struct DrawPosition {
    size_t canvas = 0;
    std::vector<size_t> path;
    // Paths compare element by element and a prefix sorts first: {1} < {1, 0} < {2}, that is
    // parent, its child, then the parent's next sibling.
    bool operator<(const DrawPosition& o) const { return canvas != o.canvas ? canvas < o.canvas : path < o.path; }
};

// Computes the draw position from the live tree. Returns nothing for an object under no canvas,
// which therefore can't be compared with others.
std::optional<DrawPosition> drawPosition(Engine& e, GameObject* obj) {
    Canvas* canvas = nullptr;
    for (GameObject* o = obj; o && !canvas; o = o->parent()) canvas = o->getComponent<Canvas>();
    if (!canvas) return std::nullopt;
    // The sort works on a local list; being stable, it keeps canvases of equal order in their
    // listed sequence.
    std::vector<Canvas*> canvases = e.registry<Canvas>().snapshot();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    DrawPosition at;
    at.canvas = static_cast<size_t>(std::find(canvases.begin(), canvases.end(), canvas) - canvases.begin());
    for (GameObject* o = obj; o != canvas->gameObject(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        at.path.push_back(static_cast<size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
    }
    // The indices were gathered from the object upwards, but comparison must start at the canvas.
    std::reverse(at.path.begin(), at.path.end());
    return at;
}

template <class E>
void reflectEnum(FieldVisitor& v, const char* name, E& e, int count) {
    // The visitor sees a plain int and may write back a number outside the enum, so the result is
    // clamped to the last enumerator. This needs enumerators numbered from 0 to count - 1.
    int i = static_cast<int>(e);
    v(name, i);
    e = static_cast<E>(std::clamp(i, 0, count - 1));
}
}  // namespace

// Resolves a textual binding to an object, a component and an operation, then calls it. True means
// that the operation was called; a binding that can't be resolved or fed is logged with the
// reason.
bool invokeBinding(std::string_view binding, const OperationArg& eventArg) {
    Binding b;
    const std::string why = parseBinding(binding, b);
    if (!why.empty()) {
        log("UI: bound operation \"" + std::string(binding) + "\" is " + why);
        return false;
    }
    if (!Engine::exists()) return false;
    GameObject* o = Engine::current().find(b.object);
    if (!o) {
        log("UI: bound operation \"" + std::string(binding) + "\": no object " + b.object);
        return false;
    }
    // The first component of the named type decides. If it lacks the operation, the call fails
    // even if another component of that type follows.
    for (auto& c : o->components()) {
        if (c->typeName() != b.component) continue;
        FoundOperation op = findAnyOperation(*c, b.operation);
        if (!op) {
            log("UI: bound operation \"" + std::string(binding) + "\": " + b.component + " has no operation " +
                b.operation);
            return false;
        }
        // A value written in the binding outranks the one the event carries. Operations without a
        // parameter skip the type check and accept either.
        const OperationArg& arg = b.hasFixedArg ? b.fixedArg : eventArg;
        if (op.arg != ArgType::None && !argFits(arg, op.arg)) {
            log("UI: bound operation \"" + std::string(binding) + "\" takes " + argTypeName(op.arg) + ": write " +
                b.operation + "(VALUE)");
            return false;
        }
        // Returns straight after the call, so the loop never resumes over a component list that
        // the operation may have changed.
        op.call(arg);
        return true;
    }
    log("UI: bound operation \"" + std::string(binding) + "\": no " + b.component + " on " + b.object);
    return false;
}

// ---------------------------------------------------------------- layout pieces

UiScreenMap uiScreenMap(int width, int height) {
    UiScreenMap m;
    if (width <= 0 || height <= 0) return m;
    // The smaller ratio makes the whole reference fit: a window twice the reference width and 1.5
    // times its height gets scale 1.5, and the spare width becomes extra canvas, 2 / 1.5 = 1.33
    // times the reference.
    m.scale = std::min(width / kUiReferenceWidth, height / kUiReferenceHeight);
    // Held upright, fitting the wide reference would make text unreadably small: the short side shows
    // as many UI pixels as the reference's short side, and wide panels shrink to fit (fitFactor).
    if (height > width) m.scale = std::max(m.scale, width / kUiReferenceHeight);
    m.canvasWidth = width / m.scale;
    m.canvasHeight = height / m.scale;
    return m;
}

namespace {
// How far the canvas outgrows the reference screen, in UI pixels.
Vec2 canvasGrowth() {
    const Vec2 c = UISystem::canvasSize();
    return {c.x - kUiReferenceWidth, c.y - kUiReferenceHeight};
}
// A negative anchor component means "not set here", and the search goes on to the parent. With no
// anchor found, the element keeps to the centre.
Vec2 anchorOf(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* r = o->getComponent<RectTransform>(); r && r->anchor.x >= 0 && r->anchor.y >= 0) return r->anchor;
    return {0.5f, 0.5f};
}
}  // namespace

Vec2 RectTransform::resolvedAnchor() const { return anchorOf(gameObject()); }

namespace {
// Half a pixel of slack absorbs rounding from scaled sizes.
bool coversReference(float w, float h) {
    return std::fabs(w - kUiReferenceWidth) < 0.5f && std::fabs(h - kUiReferenceHeight) < 0.5f;
}
// The outermost element at or above `o` wider than the canvas (the whole-screen ones aside).
const RectTransform* tooWide(const GameObject* o) {
    const float canvasW = UISystem::canvasSize().x;
    const RectTransform* found = nullptr;
    // The walk continues to the root and overwrites found, so a wide panel and its contents all
    // use the same outermost element and shrink together.
    for (; o; o = o->parent())
        if (auto* r = o->getComponent<RectTransform>()) {
            const Vec3 s = o->lossyScale();
            const float w = r->size.x * std::fabs(s.x), h = r->size.y * std::fabs(s.y);
            if (w > canvasW + 0.5f && !coversReference(w, h)) found = r;
        }
    return found;
}
}  // namespace

// Scale for things measured outside rect(), such as font sizes. On a canvas 900 wide, an element
// 1200 wide gives 0.75, for itself and for what lies below it.
float RectTransform::fitFactor(const GameObject* o) {
    const RectTransform* wide = tooWide(o);
    if (!wide) return 1;
    return UISystem::canvasSize().x / wide->unfittedRect().width;
}

UIRect RectTransform::rect() const {
    UIRect r = unfittedRect();
    const RectTransform* wide = tooWide(gameObject());
    if (!wide) return r;
    // Shrunk about the wide element's own centre, which its anchor keeps on screen.
    const UIRect outer = wide->unfittedRect();
    const float k = UISystem::canvasSize().x / outer.width;
    const float cx = outer.x + outer.width / 2, cy = outer.y + outer.height / 2;
    const float fitX = UISystem::canvasSize().x / 2;
    // With canvas width 900 and a wide element at x -150, width 1200: k is 0.75 and both centres
    // are 450, so its left edge lands at 450 - 600 * 0.75 = 0, and a child at x 50 goes to 150.
    // The vertical centre stays where it was.
    return {fitX + (r.x - cx) * k, cy + (r.y - cy) * k, r.width * k, r.height * k};
}

// The rectangle before any shrinking. rect() and fitFactor() measure the wide element with it,
// since using rect() there would recurse.
UIRect RectTransform::unfittedRect() const {
    const GameObject* o = gameObject();
    if (!o) return {};
    const Vec3 p = o->position();
    const Vec3 s = o->lossyScale();
    // Mirrored objects have a negative scale; a rectangle needs positive sides.
    const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    const Vec2 grow = canvasGrowth();
    if (grow.x == 0 && grow.y == 0) return {p.x - w * pivot.x, p.y - h * pivot.y, w, h};
    // The whole reference screen stands for the whole screen.
    if (coversReference(w, h)) return {p.x - w * pivot.x, p.y - h * pivot.y, w + grow.x, h + grow.y};
    // The anchor sets the share of the extra canvas that the element moves by: on a canvas 200
    // wider, anchor 0 stays put, 0.5 moves 100 and 1 moves 200.
    const Vec2 a = anchorOf(o);
    return {p.x - w * pivot.x + a.x * grow.x, p.y - h * pivot.y + a.y * grow.y, w, h};
}

// An object without a RectTransform yields a zero-sized rectangle at its anchored position, so its
// centre can still serve for navigation.
UIRect RectTransform::rectOf(const GameObject* o) {
    if (!o) return {};
    if (auto* r = o->getComponent<RectTransform>()) return r->rect();
    const Vec3 p = o->position();
    const Vec2 a = anchorOf(o), grow = canvasGrowth();
    return {p.x + a.x * grow.x, p.y + a.y * grow.y, 0, 0};
}

void RectTransform::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("size", size);
    v("pivot", pivot);
    v("anchor", anchor);
}

void Canvas::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("sortingOrder", sortingOrder);
}
// Registration makes the canvas count in drawPosition's ordering; it has to be undone on detach so
// that no pointer to a dead canvas remains.
void Canvas::onAttach() {
    if (Engine::exists()) Engine::current().registry<Canvas>().add(this);
}
void Canvas::onDetach() {
    if (Engine::exists()) Engine::current().registry<Canvas>().remove(this);
}

// ---------------------------------------------------------------- graphics

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Written as a negation so that NaN is caught as well as zero and below; stepFade divides by
    // the duration.
    if (!(duration > 0)) {
        setAlpha(alpha);
        return;
    }
    // Starts from the present alpha, so a new fade takes over from a running one without a jump.
    fade_ = {true, ignoreTimeScale, color.a, alpha, duration, 0};
}

void Graphic::setAlpha(float a) {
    color.a = a;
    // A fade left running would overwrite the new alpha at its next step.
    fade_.active = false;
}

void Graphic::stepFade(float scaledDt, float unscaledDt) {
    if (!fade_.active) return;
    fade_.elapsed += fade_.unscaled ? unscaledDt : scaledDt;
    const float t = std::min(1.0f, fade_.elapsed / fade_.duration);
    // The end value is assigned directly, so the fade finishes on it exactly.
    color.a = t >= 1 ? fade_.to : lerp(fade_.from, fade_.to, t);
    if (t >= 1) fade_.active = false;
}

void Graphic::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("color", color);
    v("raycastTarget", raycastTarget);
}
void Graphic::onAttach() {
    if (Engine::exists()) Engine::current().registry<Graphic>().add(this);
}
void Graphic::onDetach() {
    if (Engine::exists()) Engine::current().registry<Graphic>().remove(this);
}

void Image::reflect(FieldVisitor& v) {
    Graphic::reflect(v);
    v("sprite", sprite);
    v("fillAmount", fillAmount);
    reflectEnum(v, "fillMethod", fillMethod, 3);
    // The rectangle is offered as two vectors and rebuilt afterwards, so values written by the
    // visitor reach uvRect.
    Vec2 uvPos{uvRect.x, uvRect.y}, uvSize{uvRect.width, uvRect.height};
    v("uvRectPosition", uvPos);
    v("uvRectSize", uvSize);
    uvRect = {uvPos.x, uvPos.y, uvSize.x, uvSize.y};
    v("preserveAspect", preserveAspect);
}

// Width 0 tells RichText not to wrap, which also covers a text without a RectTransform. The
// rectangle is already shrunk by the fit factor, and the font is scaled by the same amount, so
// lines break where they would at full size.
TextLayout Text::layout(TextMetrics metrics) const {
    float width = 0;
    if (wrap)
        if (auto* r = getComponent<RectTransform>()) width = r->rect().width;
    return RichText::layout(text, fontSize * RectTransform::fitFactor(gameObject()), width, alignment, color, metrics);
}

void Text::reflect(FieldVisitor& v) {
    Graphic::reflect(v);
    v("text", text);
    v("fontSize", fontSize);
    reflectEnum(v, "alignment", alignment, 3);
    v("wrap", wrap);
}

// ---------------------------------------------------------------- selectables

bool Selectable::isSelected() const { return gameObject() && UISystem::selected() == gameObject(); }

// The order is the priority: disabled beats selected, and selected beats hovered.
Color Selectable::stateColor() const {
    if (!interactable) return disabledColor;
    if (isSelected()) return selectedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

void Selectable::reflect(FieldVisitor& v) {
    Component::reflect(v);
    v("interactable", interactable);
    v("targetImage", targetImage);
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("selectedColor", selectedColor);
    v("disabledColor", disabledColor);
    v("selectOnUp", selectOnUp);
    v("selectOnDown", selectOnDown);
    v("selectOnLeft", selectOnLeft);
    v("selectOnRight", selectOnRight);
    onSelect.reflect(v, "onSelect");
    onDeselect.reflect(v, "onDeselect");
    onPointerEnter.reflect(v, "onPointerEnter");
    onPointerExit.reflect(v, "onPointerExit");
    onPointerClick.reflect(v, "onPointerClick");
}
void Selectable::onAttach() {
    if (Engine::exists()) Engine::current().registry<Selectable>().add(this);
}
void Selectable::onDetach() {
    if (Engine::exists()) Engine::current().registry<Selectable>().remove(this);
}

// Acts only while usable, and the check is made here because submit arrives by several routes,
// among them the "press" operation below.
void Button::submit() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}
void Button::reflect(FieldVisitor& v) {
    Selectable::reflect(v);
    onClick.reflect(v, "onClick");
    v.operation("press", [this] { submit(); });
}

// Updates the state and the check mark without raising the event.
void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (Image* g = graphic.get()) g->setEnabled(on);
}
// Raises the event only on a real change. interactable is tested in submit() and not here, so code
// can still switch a disabled toggle.
void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}
void Toggle::submit() {
    if (!interactable || !isActiveAndEnabled()) return;
    setIsOn(!isOn_);
}
void Toggle::reflect(FieldVisitor& v) {
    Selectable::reflect(v);
    v("isOn", isOn_);
    v("graphic", graphic);
    onValueChanged.reflect(v, "onValueChanged");
}

// The limits may be given in either order, but std::clamp needs them sorted. NaN and both
// infinities become the lower limit. With limits 0 and 10, 12.3 gives 10, and 3.6 gives 4 when
// wholeNumbers is set.
float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}
// Equal limits give 0 rather than a division by zero. Reversed limits work too: from 10 to 0, the
// value 2 is -8 / -10 = 0.8.
float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : clamp01((value_ - minValue) / (maxValue - minValue));
}
void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    if (Image* f = fillImage.get()) f->fillAmount = normalizedValue();
}
void Slider::setValue(float v) {
    // Comparing after clamping means that pushing against an end of the range raises no event.
    const float c = clampValue(v);
    if (c == value_) return;
    setValueWithoutNotify(c);
    onValueChanged.invoke(value_);
}
// True means that the key is used up. Up and Down are left to focus navigation, while Left and
// Right are kept even when the slider is disabled, so focus doesn't slip away sideways.
bool Slider::move(MoveDirection d) {
    if (d != MoveDirection::Left && d != MoveDirection::Right) return false;
    if (!interactable) return true;
    // keyStep is a fraction of the range: limits 0 and 20 with keyStep 0.1 move by 2.
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * keyStep;
    setValue(value_ + (d == MoveDirection::Right ? step : -step));
    return true;
}
void Slider::reflect(FieldVisitor& v) {
    Selectable::reflect(v);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("keyStep", keyStep);
    v("value", value_);
    // Clamping needs the limits and wholeNumbers, so they must be visited before the value.
    value_ = clampValue(value_);
    v("fillImage", fillImage);
    onValueChanged.reflect(v, "onValueChanged");
}

// An empty list also gives 0, so callers must check options before indexing with the result.
int Dropdown::clampIndex(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}
void Dropdown::setValueWithoutNotify(int v) {
    value_ = clampIndex(v);
    refreshShownValue();
}
void Dropdown::setValue(int v) {
    const int c = clampIndex(v);
    if (c == value()) return;
    setValueWithoutNotify(c);
    onValueChanged.invoke(value_);
}
// Drops the choice along with the options and closes the list, since no row is left to show.
// onValueChanged is not raised.
void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    highlighted_ = 0;
    hide();
    refreshShownValue();
}
// Appends and keeps the current index; only the caption may need updating.
void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}
void Dropdown::refreshShownValue() {
    // Options may have changed since the value was set, so it is brought into range before it is
    // used as an index.
    value_ = clampIndex(value_);
    if (Text* t = captionText.get()) t->text = options.empty() ? std::string() : options[value_];
}
void Dropdown::show() {
    if (!interactable || options.empty()) return;
    expanded_ = true;
    // The highlight starts on the current choice, not on the row last pointed at.
    highlighted_ = clampIndex(value_);
}
void Dropdown::hide() { expanded_ = false; }
void Dropdown::choose(int index) {
    if (!expanded_) return;
    // Closed before the value changes, so handlers of onValueChanged find the list already shut.
    hide();
    setValue(index);
}
// Rows hang straight below the box, at least 28 high. For a box at y 100 with height 20, row 1
// starts at 100 + 20 + 28 = 148.
UIRect Dropdown::optionRect(int index) const {
    const UIRect r = RectTransform::rectOf(gameObject());
    const float rowH = std::max(28.0f, r.height);
    return {r.x, r.y + r.height + rowH * index, r.width, rowH};
}
int Dropdown::optionAt(Vec2 position) const {
    if (!expanded_ || !isActiveAndEnabled()) return -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (optionRect(i).contains(position)) return i;
    return -1;
}
// The first submit opens the list and the next one takes the highlighted row.
void Dropdown::submit() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (expanded_)
        choose(clampIndex(highlighted_));
    else
        show();
}
// While open, the list uses up all four directions, though only Up and Down move the highlight; it
// stops at both ends without wrapping round.
bool Dropdown::move(MoveDirection d) {
    if (!expanded_) return false;
    if (d == MoveDirection::Up) highlighted_ = clampIndex(highlighted_ - 1);
    if (d == MoveDirection::Down) highlighted_ = clampIndex(highlighted_ + 1);
    return true;  // the open list keeps focus
}
bool Dropdown::cancel() {
    if (!expanded_) return false;
    hide();
    return true;
}
void Dropdown::reflect(FieldVisitor& v) {
    Selectable::reflect(v);
    v("options", options);
    v("value", value_);
    // The options are visited first because they set the valid range.
    value_ = clampIndex(value_);
    v("captionText", captionText);
    onValueChanged.reflect(v, "onValueChanged");
}

// ---------------------------------------------------------------- system

UISystem* UISystem::get() { return Engine::exists() ? Engine::current().system<UISystem>() : nullptr; }

// Without a running UI system the reference size is returned, which makes canvasGrowth zero and
// leaves elements at their authored places.
Vec2 UISystem::canvasSize() {
    UISystem* ui = get();
    return ui ? ui->canvas_ : Vec2{kUiReferenceWidth, kUiReferenceHeight};
}

void UISystem::setCanvasSize(Vec2 size) {
    if (UISystem* ui = get()) {
        // Never smaller than the reference, which an upright screen holds turned on its side.
        if (size.y > size.x)
            ui->canvas_ = {std::max(kUiReferenceHeight, size.x), std::max(kUiReferenceWidth, size.y)};
        else
            ui->canvas_ = {std::max(kUiReferenceWidth, size.x), std::max(kUiReferenceHeight, size.y)};
    }
}

GameObject* UISystem::selected() {
    UISystem* ui = get();
    return ui ? ui->selected_.get() : nullptr;
}

void UISystem::setSelected(GameObject* object) {
    // Stamps the focus with the current frame, which late() compares so that a press from the same
    // frame doesn't submit the new element.
    if (UISystem* ui = get()) ui->setSelectedNow(object, Engine::current().time().frameCount());
}

// Moves focus and tells both sides, old element first. Callers acting on player input pass frame
// -1, which matches no real frame and so doesn't hold back a submit.
void UISystem::setSelectedNow(GameObject* object, long frame) {
    GameObject* old = selected_.get();
    if (old == object) return;
    // Set before the handlers run, so a handler that asks for the selection gets the new one.
    selected_ = Ref<GameObject>(object);
    selectedFrame_ = frame;
    if (old)
        if (auto* s = old->getComponent<Selectable>()) {
            // An open list belongs to the focused dropdown and must not stay open once focus
            // leaves.
            if (auto* d = dynamic_cast<Dropdown*>(s)) d->hide();
            s->onDeselect.invoke();
        }
    if (object)
        if (auto* s = object->getComponent<Selectable>()) s->onSelect.invoke();
}

// Activates an element by its path. There is no hit test, so a covered element still responds, and
// onPointerClick isn't raised; focus and submit follow as for a pointer click.
bool UISystem::click(std::string_view path) {
    const std::string p(path);
    if (!get()) return false;
    GameObject* o = Engine::current().find(path);
    if (!o) {
        log("UI: click on " + p + ": no such object");
        return false;
    }
    if (!o->activeInHierarchy()) {
        log("UI: click on " + p + ": hidden");
        return false;
    }
    Selectable* s = o->getComponent<Selectable>();
    if (!s) {
        log("UI: click on " + p + ": not a focusable element");
        return false;
    }
    if (!s->isNavigable()) {
        log("UI: click on " + p + ": not interactable");
        return false;
    }
    get()->setSelectedNow(o, -1);
    s->submit();
    return true;
}

// Only queues the position; late() handles it, so clicks are applied at one fixed point of the
// frame.
void UISystem::pointerClick(Vec2 position) {
    if (UISystem* ui = get()) ui->pendingClicks_.push_back(position);
}

// Finds what the pointer touches in two passes: the topmost selectable by canvas order, then the
// pictures drawn above it. Null means bare ground or a picture that blocks.
Selectable* UISystem::elementAt(Vec2 position) {
    if (!Engine::exists()) return nullptr;
    Engine& e = Engine::current();
    Selectable* best = nullptr;
    int bestOrder = std::numeric_limits<int>::min();
    // Later elements draw over earlier ones on the same canvas order.
    e.registry<Selectable>().each([&](Selectable& s) {
        if (!s.isActiveAndEnabled()) return;
        if (!RectTransform::rectOf(s.gameObject()).contains(position)) return;
        const int order = canvasOrder(s.gameObject());
        if (!best || order >= bestOrder) {
            best = &s;
            bestOrder = order;
        }
    });
    if (!best) return nullptr;
    // A picture drawn over the element (a panel in front of the menu) takes the
    // pointer, unless it belongs to a selectable itself (a button's icon).
    const std::optional<DrawPosition> bestAt = drawPosition(e, best->gameObject());
    // Without a canvas there is no draw position to compare pictures with.
    if (!bestAt) return best;
    Selectable* top = best;
    DrawPosition topAt = *bestAt;
    e.registry<Graphic>().each([&](Graphic& g) {
        auto* img = dynamic_cast<Image*>(&g);
        // Pictures that ignore the pointer, are all but transparent or aren't active let it
        // through.
        if (!img || !img->raycastTarget || img->color.a < 0.004f || !img->isActiveAndEnabled()) return;
        if (!RectTransform::rectOf(img->gameObject()).contains(position)) return;
        const std::optional<DrawPosition> at = drawPosition(e, img->gameObject());
        // Only a picture above the best so far counts, so the topmost wins whatever order the
        // registry lists them in.
        if (!at || !(topAt < *at)) return;
        // The nearest active selectable at or above the picture owns it. If there is none, top
        // becomes null and the picture shields what is below.
        Selectable* owner = nullptr;
        for (GameObject* o = img->gameObject(); o && !owner; o = o->parent())
            if (auto* s = o->getComponent<Selectable>(); s && s->isActiveAndEnabled()) owner = s;
        top = owner;
        topAt = *at;
    });
    return top;
}

// An explicit link settles the matter: if its target can't be navigated to, the answer is null and
// no search by position follows.
Selectable* UISystem::findNeighbour(const Selectable& from, MoveDirection d) {
    const Ref<GameObject>* explicitRef = nullptr;
    switch (d) {
        case MoveDirection::Up:
            explicitRef = &from.selectOnUp;
            break;
        case MoveDirection::Down:
            explicitRef = &from.selectOnDown;
            break;
        case MoveDirection::Left:
            explicitRef = &from.selectOnLeft;
            break;
        case MoveDirection::Right:
            explicitRef = &from.selectOnRight;
            break;
    }
    if (GameObject* o = explicitRef->get()) {
        auto* s = o->getComponent<Selectable>();
        return s && s->isNavigable() ? s : nullptr;
    }
    if (!Engine::exists()) return nullptr;
    const Vec2 dir = d == MoveDirection::Left    ? Vec2{-1, 0}
                     : d == MoveDirection::Right ? Vec2{1, 0}
                     : d == MoveDirection::Up    ? Vec2{0, -1}
                                                 : Vec2{0, 1};  // y grows downwards
    const Vec2 c = RectTransform::rectOf(from.gameObject()).center();
    Selectable* best = nullptr;
    float bestScore = 0;
    // Nearest in the direction, favouring straight lines: dot / distance^2.
    Engine::current().registry<Selectable>().each([&](Selectable& s) {
        if (&s == &from || !s.isNavigable() || s.gameObject() == from.gameObject()) return;
        const Vec2 v = RectTransform::rectOf(s.gameObject()).center() - c;
        const float dot = v.x * dir.x + v.y * dir.y;
        // Drops elements behind or exactly sideways. It also drops equal centres, so the division
        // below never sees a zero distance.
        if (dot <= 0) return;
        // Going right, an element at (100, 0) scores 100 / 10000 = 0.01, and one equally far at
        // (80, 60) only 0.008.
        const float score = dot / (v.x * v.x + v.y * v.y);
        if (score > bestScore) {
            bestScore = score;
            best = &s;
        }
    });
    return best;
}

void UISystem::submitSelected() {
    GameObject* o = selected_.get();
    if (!o || !o->activeInHierarchy()) return;
    if (auto* s = o->getComponent<Selectable>()) s->submit();
}

// Turns keys, pad and stick into single steps: one on the press, then repeats while the direction
// is held.
void UISystem::navigate(Engine& e) {
    const InputState& in = e.input();
    const auto* pad = in.gamepad();
    int edge = -1, held = -1;
    // Both tables must follow the order of MoveDirection, since the index is cast to it below; the
    // stick's 0 to 3 use the same order.
    const Key keys[4] = {Key::Left, Key::Right, Key::Up, Key::Down};
    const PadButton dpad[4] = {PadButton::DpadLeft, PadButton::DpadRight, PadButton::DpadUp, PadButton::DpadDown};
    for (int i = 0; i < 4; ++i) {
        if (in.keyDown(keys[i]) || (pad && pad->pressed(dpad[i]))) edge = edge < 0 ? i : edge;
        if (in.key(keys[i]) || (pad && pad->held(dpad[i]))) held = held < 0 ? i : held;
    }
    // The stick counts only when no key or pad direction is held. The longer axis decides, and a
    // tie goes to the horizontal.
    if (held < 0 && pad) {
        const Vec2 st = pad->leftStick();  // y up
        if (std::max(std::fabs(st.x), std::fabs(st.y)) >= stickThreshold)
            held = std::fabs(st.x) >= std::fabs(st.y) ? (st.x < 0 ? 0 : 1) : (st.y > 0 ? 2 : 3);
    }
    const double now = e.time().realtime();
    int dir = -1;
    // A press at time T steps at once, then at T + repeatDelay, then every repeatInterval. A fresh
    // press restarts this even if another direction is still held.
    if (edge >= 0) {
        dir = edge;
        heldDirection_ = edge;
        nextRepeat_ = now + repeatDelay;
    } else if (held >= 0) {
        // The stick reports no press, so its first step comes from here, when the held direction
        // changes.
        if (held != heldDirection_) {
            dir = held;
            heldDirection_ = held;
            nextRepeat_ = now + repeatDelay;
        } else if (now >= nextRepeat_ - 1e-9) {
            dir = held;
            nextRepeat_ = now + repeatInterval;
        }
    } else {
        // Forgetting the direction on release makes the next hold count as a new one.
        heldDirection_ = -1;
    }
    if (dir < 0) return;
    GameObject* o = selected_.get();
    Selectable* s = o && o->activeInHierarchy() ? o->getComponent<Selectable>() : nullptr;
    if (!s) return;
    const auto md = static_cast<MoveDirection>(dir);  // Left, Right, Up, Down
    // The control gets the first say: a slider uses Left and Right, an open dropdown everything.
    // Focus moves only if it declines.
    if (s->move(md)) return;
    if (Selectable* n = findNeighbour(*s, md)) setSelectedNow(n->gameObject(), -1);
}

void UISystem::late(Engine& e) {
    const InputState& in = e.input();
    const auto* pad = in.gamepad();
    // Read once, so hover and clicks follow the same rule even if a handler changes the cover
    // midway.
    const bool adCovers = covered_;

    // The open list of the focused dropdown lies over whatever is below it.
    auto openList = [this]() -> Dropdown* {
        GameObject* o = selected_.get();
        auto* d = o ? dynamic_cast<Dropdown*>(o->getComponent<Selectable>()) : nullptr;
        return d && d->expanded() ? d : nullptr;
    };

    // Pointer hover.
    Selectable* over = nullptr;
    // With the pointer hidden or the UI covered, over stays null, and the element hovered until
    // now gets its exit event below.
    if (in.pointerVisible && !adCovers) {
        Dropdown* open = openList();
        const int row = open ? open->optionAt(in.pointerPosition) : -1;
        if (row >= 0) {
            open->setHighlighted(row);
            over = open;
        } else {
            over = elementAt(in.pointerPosition);
        }
    }
    // Events fire only when the hovered element changes, exit before enter.
    if (over != hovered_.get()) {
        if (Selectable* old = hovered_.get()) {
            old->hovered_ = false;
            old->onPointerExit.invoke();
        }
        hovered_ = Ref<Selectable>(over);
        if (over) {
            over->hovered_ = true;
            over->onPointerEnter.invoke();
        }
    }

    // Taken out of the member first, so clicks that handlers queue during the loop wait for the
    // next frame.
    auto clicks = std::move(pendingClicks_);
    pendingClicks_.clear();
    if (adCovers) {
        // The cover takes taps and keys; nothing reaches the UI under it.
        if (!clicks.empty()) coverTapped_ = true;
    } else {
        for (Vec2 p : clicks) {
            // Looked up again for each click, because the one before may have opened or closed a
            // list.
            Dropdown* open = openList();
            if (const int row = open ? open->optionAt(p) : -1; row >= 0) {
                open->choose(row);
                continue;
            }
            Selectable* s = elementAt(p);
            // A click elsewhere closes the list; one on the dropdown itself goes on to its submit.
            if (open && open != s) open->hide();
            if (!s) continue;
            // Pointer handlers hear the click whatever the element's state; focus and submit need it usable.
            Ref<Selectable> keep(s);
            s->onPointerClick.invoke();
            // The handler may have destroyed or disabled the element, so the reference is checked
            // before it is used again.
            if (!keep || !keep->isNavigable()) continue;
            setSelectedNow(keep->gameObject(), -1);
            keep->submit();
        }
        const bool submitPressed = in.keyDown(Key::Enter) || (pad && pad->pressed(PadButton::South));
        const bool cancelPressed = in.keyDown(Key::Escape) || (pad && pad->pressed(PadButton::East));
        // A focus given by a behaviour this frame does not take this frame's press:
        // the press that opened a panel must not also buy its first item.
        if (submitPressed && selectedFrame_ != e.time().frameCount()) submitSelected();
        if (cancelPressed)
            if (GameObject* o = selected_.get())
                if (auto* s = o->getComponent<Selectable>()) s->cancel();
        // Comes after submit, so a direction pressed in the same frame acts on a list that has
        // just been opened.
        navigate(e);
    }

    // State tints and fades.
    e.registry<Selectable>().each([](Selectable& s) {
        // Writes tint and not color, which leaves the alpha that a fade is stepping alone.
        if (Image* img = s.targetImage.get()) img->tint = s.stateColor();
    });
    const float dt = static_cast<float>(e.time().delta), udt = static_cast<float>(e.time().unscaledDelta);
    e.registry<Graphic>().each([dt, udt](Graphic& g) {
        // The fade of an inactive graphic pauses and resumes where it stopped.
        if (g.isActiveAndEnabled()) g.stepFade(dt, udt);
    });
}

// Drops references to the old scene's objects directly, so no deselect or exit handlers run. With
// the held direction cleared, a key still down steps at once in the next scene.
void UISystem::sceneUnloaded(Engine&) {
    selected_.reset();
    hovered_.reset();
    pendingClicks_.clear();
    heldDirection_ = -1;
}

}  // namespace dusk
