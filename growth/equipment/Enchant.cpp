#include "growth/equipment/Enchant.h"

void Enchant::SetValue(int32_t t, int32_t v) {
  type = t;
  value = v;
  Calculate();
}

void Enchant::SetValue(int32_t t, int32_t v, int32_t f) {
  type = t;
  value = v;
  flow = f;
  Calculate();
}

void Enchant::Calculate() {
  ResetValue();
  // Types 1..17 follow the stat index; 18 (hurt_boss) is no extra attribute.
  if (type >= 1 && type <= 17) SetPro(type, value);
}
