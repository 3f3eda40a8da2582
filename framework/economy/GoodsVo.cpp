/*
 * Looks up a stack's goods row once, at construction, and resolves a reward entry's id and name
 * with equipment ahead of goods.
 */
#include "framework/economy/GoodsVo.h"

#include "framework/economy/GoodsModel.h"

GoodsVo::GoodsVo(int32_t id, int64_t num) : id(id), num(num), basic(GoodsModel::GetBasic(id, true)) {}

int32_t MixVo::Id() const {
  if (evo) return evo->id;
  if (gvo) return gvo->id;
  return 0;
}

std::string MixVo::Name() const {
  if (evo) return evo->basic ? evo->basic->name : std::string();
  if (gvo) return gvo->basic ? gvo->basic->name : std::string();
  return {};
}
