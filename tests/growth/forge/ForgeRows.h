#pragma once
#include <cstdint>
#include <memory>

#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// An equipment row of a slot type, level, black iron ore value and next tier.
inline void AddEquipRow(int32_t typeId, int32_t type, int32_t level, int32_t ora, int32_t next, int32_t atk = 100) {
  Base_equip row;
  row.typeid_ = typeId;
  row.type = type;
  row.level = level;
  row.ora = ora;
  row.next = next;
  row.atk = atk;
  ConfigData::equipDic.Add(typeId, std::make_shared<const Base_equip>(row));
}
