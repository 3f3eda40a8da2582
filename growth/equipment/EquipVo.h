#pragma once
#include <cstdint>
#include <memory>

#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// One equipment item. Only what reward entries read so far: the instance id, the row key, the
// quality colour and the item's row of the equipment table.
class EquipVo : public BasePro {
 public:
  int32_t id = 0;
  int32_t typeid_ = 0;
  int32_t color = 0;
  Row<Base_equip> basic = std::make_shared<const Base_equip>();
};
