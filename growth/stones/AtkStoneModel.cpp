/*
 * Moves an attack stone up level by level against the rows of its type, which are searched by
 * level. An upgrade is checked, paid and counted, and its row is reloaded before the event goes
 * out, so that subscribers see the new level together with its row.
 */
#include "growth/stones/AtkStoneModel.h"

AtkStoneVo::AtkStoneVo(int32_t type, int32_t level) : type(type), level(level) { Config(); }

void AtkStoneVo::Config() { basic = AtkStoneModel::GetBasic(type, level); }

int32_t AtkStoneVo::Check_Up() const {
  // A type without rows reads an empty row for every level: that is no step to take.
  if (ConfigData::GetList(ConfigData::atkStoneDic, type).empty()) return 1;
  return stones::CheckStep(AtkStoneModel::GetBasic(type, level + 1).get());
}

bool AtkStoneVo::UpLevel() {
  if (other || Check_Up() != 0) return false;
  // Never none here, since Check_Up returns 1 without a next row; going from level 3 to 4 costs
  // what row 4 asks.
  const Row<Base_atkStone> next = AtkStoneModel::GetBasic(type, level + 1);
  if (!stones::PayStep(next->stid, next->snum)) return false;
  ++level;
  Config();
  AtkStoneModel::Ist().Update_Data(stones::Self(this));
  return true;
}

Row<Base_atkStone> AtkStoneModel::GetBasic(int32_t type, int32_t level) {
  const RowList<Base_atkStone>& rows = ConfigData::GetList(ConfigData::atkStoneDic, type);
  if (rows.empty()) return std::make_shared<const Base_atkStone>();
  for (const auto& row : rows)
    if (row->level == level) return row;
  return nullptr;
}
