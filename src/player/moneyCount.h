#pragma once
// The run's record of money and carried items. Every behaviour that earns,
// spends, plants or gathers reads and writes these fields directly; this
// behaviour also draws the money counter and the water gauge.
#include "platform/core/Component.h"

namespace dusk {

class Slider;
class Text;

class moneyCount : public Behaviour {
public:
    int count = 0;       // money in hand
    int totalMoney = 0;  // money spent so far; count + totalMoney is the run's earnings
    Ref<Text> text;
    float water = 0;
    Ref<Slider> waterBar;
    float maxWater = 0;
    int seed1Obtained = 0;
    Ref<GameObject> waterEdge;
    int numSeeds1 = 0, numSeeds2 = 0, numSeeds3 = 0, numSeeds4 = 0, numSeeds5 = 0;
    int numStick = 0;
    int numFiber = 0;
    int numIrisCoin = 0;
    float waterLerp = 0;
    bool alreadyOut = false;  // the dry-can marker was handled; the well clears it

    void reflect(FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    Sequence hideWaterEdge();
};

}  // namespace dusk
