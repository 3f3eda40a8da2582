#include "growth/hero/HeroVo.h"

#include <limits>

#include "growth/hero/HeroModel.h"

void HeroVo::AddExp(int64_t amount) {
  if (amount > 0) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    exp = exp > kMax - amount ? kMax : exp + amount;
  }
  HeroModel::Event_AddExp();
}
