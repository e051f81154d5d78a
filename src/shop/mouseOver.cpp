/*
 * Copies one shop button's icon and texts into the shared detail area when the button is selected,
 * and rebuilds the amount line on a click. The shop manager writes `numberLevel` and the suffix on
 * these cards; a change reaches the label the next time showAmount() runs.
 */
#include "shop/mouseOver.h"

#include <charconv>

#include "platform/anim/Animator.h"
#include "platform/ui/UI.h"

namespace dusk {

void mouseOver::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("bigIcon", bigIcon);
    v("itemName", itemName);
    v("itemDescription", itemDescription);
    v("itemAmount", itemAmount);
    v("textBoxItemName", textBoxItemName);
    v("textBoxItemDescription", textBoxItemDescription);
    v("upgradeOrAmount", upgradeOrAmount);
    v("numberLevel", numberLevel);
    v("textBoxItemAmount", textBoxItemAmount);
    v("bandejaPlay", bandejaPlay);
    v.operation("Selected", [this] { Selected(); });
}

void mouseOver::awake() {
    // A click on the card's button (greyed or not) brings its amount line up to date.
    if (auto* element = getComponent<Selectable>()) {
        // The listener holds a Ref and tests it, so a click that finds it empty does nothing.
        Ref<mouseOver> self(this);
        element->onPointerClick.addListener([self] {
            if (self) self->showAmount();
        });
    }
}

std::string mouseOver::formatNumber(float value) {
    char buf[32];
    // to_chars writes the shortest text that reads back as the same float, whatever the locale. It
    // adds no terminator, so the string is built up to `end`.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string mouseOver::amountLine() const { return upgradeOrAmount + formatNumber(numberLevel) + textBoxItemAmount; }

void mouseOver::showAmount() { itemAmount->text = amountLine(); }

void mouseOver::Selected() {
    if (bigIcon) {
        auto* own = getComponent<Image>();
        // The sprite is swapped before the icon is shown, so the previous item's picture does not
        // appear first.
        if (auto* big = bigIcon->getComponent<Image>(); big && own) big->sprite = own->sprite;
        bigIcon->setActive(true);
    } else {
        reportEmptyRef(typeid(GameObject));
    }
    itemName->text = textBoxItemName;
    itemDescription->text = textBoxItemDescription;
    showAmount();
    for (const Ref<Text>* label : {&itemName, &itemDescription, &itemAmount})
        if (*label && (*label)->gameObject()) (*label)->gameObject()->setActive(true);
    bandejaPlay->play("bandejaMov3");
}

static const TypeRegistrar<mouseOver> regmouseOver("mouseOver");

}  // namespace dusk
