#include "growth/stones/StoneStep.h"

#include "framework/economy/GoodsModel.h"
#include "growth/hero/HeroModel.h"

namespace stones {

int32_t CheckStep(bool hasNext, int32_t stid, int32_t snum, int32_t level) {
  if (!hasNext) return 1;
  // The whole count, so that a stack beyond 32 bits is not read as a small one.
  if (snum < 0 || GoodsModel::Ist().GetBigNum(stid) < snum) return 2;
  if (level > HeroModel::HeroLevel()) return 3;
  return 0;
}

bool PayStep(int32_t stid, int32_t snum) { return snum == 0 || GoodsModel::Ist().UseGoods(stid, snum); }

}  // namespace stones
