#include "threats/candleMonster.h"

namespace dusk {

void candleMonster::reflect(FieldVisitor& v) { Behaviour::reflect(v); }

static const TypeRegistrar<candleMonster> regCandleMonster("candleMonster");

}  // namespace dusk
