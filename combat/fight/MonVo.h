#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"
#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// The monster table.
class MonModel : public Singleton<MonModel> {
 public:
  // The monster row of the id, or a new empty row when the table has none.
  static Row<Base_mon> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::monDic, id, true); }

 private:
  friend class Singleton<MonModel>;
  MonModel() = default;
};

// A monster built from the monster table: its stat block is the row's.
class MonVo : public BasePro {
 public:
  int32_t id = 0;
  Row<Base_mon> basic;

  explicit MonVo(int32_t id) { Config(id); }
  // Sets id and row and adds the row's stats onto the block.
  void Config(int32_t monId) {
    id = monId;
    basic = MonModel::GetBasic(monId);
    AddValue(basic.get());
  }
};
