#pragma once
// A second page of an options panel: Open hides what the first page shows and shows this
// one with the focus on its first control, Close goes back with the focus on
// the button that opened it. A page left open when its menu was closed (the
// pause menu resumed with Escape) is put back to the first page.
#include <vector>

#include "platform/core/Component.h"

namespace dusk {

class optionsPage : public Behaviour {
public:
    Ref<GameObject> firstPage;    // hidden while this page is up
    Ref<GameObject> page;         // this page
    Ref<GameObject> openButton;   // on the first page; focused again on Close
    Ref<GameObject> firstButton;  // focused on Open

    void reflect(FieldVisitor& v) override;
    void update() override;
    void Open();
    void Close();

private:
    void hideFirstPage();
    void showFirstPage();
    std::vector<Ref<GameObject>> hidden_;
};

}  // namespace dusk
