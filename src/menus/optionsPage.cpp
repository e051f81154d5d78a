/*
 * Swaps two pages of a panel by switching objects on and off. Open records the first page's active
 * children in hidden_ and hides them; Close, or update when the menu was closed around an open
 * page, switches those same children back on.
 */
#include "menus/optionsPage.h"

#include "platform/ui/UI.h"

namespace dusk {
namespace {
const TypeRegistrar<optionsPage> regPage("optionsPage");
}  // namespace

void optionsPage::reflect(FieldVisitor& v) {
    Behaviour::reflect(v);
    v("firstPage", firstPage);
    v("page", page);
    v("openButton", openButton);
    v("firstButton", firstButton);
    v.operation("Open", [this] { Open(); });
    v.operation("Close", [this] { Close(); });
}

void optionsPage::update() {
    // Active itself but not in the hierarchy means that a parent was switched off, so the whole
    // menu has closed.
    if (page && page->activeSelf() && !page->activeInHierarchy()) {
        page->setActive(false);
        showFirstPage();
    }
}

void optionsPage::hideFirstPage() {
    // The first page's own object is driven by its menu's animation, so its contents are hidden instead.
    hidden_.clear();
    for (GameObject* child : firstPage->children())
        if (child->activeSelf()) {
            // Only children that are on now are recorded; one that was already off stays off when
            // the page returns.
            hidden_.emplace_back(child);
            child->setActive(false);
        }
}

void optionsPage::showFirstPage() {
    // The references are checked again because a child may have gone while it was hidden.
    for (Ref<GameObject>& child : hidden_)
        if (child) child->setActive(true);
    hidden_.clear();
}

void optionsPage::Open() {
    if (!firstPage) return;
    hideFirstPage();
    page->setActive(true);
    UISystem::clearSelection();
    UISystem::setSelected(firstButton.get());
}

void optionsPage::Close() {
    page->setActive(false);
    showFirstPage();
    UISystem::clearSelection();
    UISystem::setSelected(openButton.get());
}

}  // namespace dusk
