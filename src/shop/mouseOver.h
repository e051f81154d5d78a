#pragma once
// An item button's description card: when the button is selected it fills the
// shop panel's detail area (big icon, name, description, amount line).
#include <string>

#include "platform/core/Component.h"

namespace dusk {

class Animator;
class Text;

class mouseOver : public Behaviour {
public:
    Ref<GameObject> bigIcon;  // carries the panel's large Image
    Ref<Text> itemName, itemDescription, itemAmount;
    std::string textBoxItemName, textBoxItemDescription;
    std::string upgradeOrAmount;  // prefix of the amount line
    float numberLevel = 0;
    std::string textBoxItemAmount;  // suffix of the amount line
    Ref<Animator> bandejaPlay;

    void reflect(FieldVisitor& v) override;
    void awake() override;

    void Selected();
    // Prefix, number and suffix with nothing between them.
    std::string amountLine() const;
    // 3 reads "3", 2.5 reads "2.5".
    static std::string formatNumber(float value);

private:
    void showAmount();
};

}  // namespace dusk
