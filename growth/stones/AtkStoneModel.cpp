#include "growth/stones/AtkStoneModel.h"

AtkStoneVo::AtkStoneVo(int32_t type, int32_t level) : type(type), level(level) { Config(); }

void AtkStoneVo::Config() { basic = AtkStoneModel::GetBasic(type, level); }

Row<Base_atkStone> AtkStoneModel::GetBasic(int32_t type, int32_t level) {
  const RowList<Base_atkStone>& rows = ConfigData::GetList(ConfigData::atkStoneDic, type);
  if (rows.empty()) return std::make_shared<const Base_atkStone>();
  for (const auto& row : rows)
    if (row->level == level) return row;
  return nullptr;
}
