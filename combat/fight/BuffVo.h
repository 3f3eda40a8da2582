#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

enum class BUFF_TYPE : int32_t { positive = 1, negative = 2 };

// One active buff of a fighter, made from a talent. Its stat block is what it adds to its owner.
class BuffVo : public BasePro {
 public:
  int32_t id = 0;  // the talent it came from
  std::string name;
  std::string describe;
  int32_t icon = 0;
  BUFF_TYPE buffType{};  // 0 when not set
  Row<Base_talent> basic;  // the talent row of id; an empty row when the id is missing
  int32_t turns = 0;  // turns left

  // A buff of the talent id with its row; every other field 0 or empty.
  explicit BuffVo(int32_t id);
  // A new buff with the same stats, id, name, description, icon, type and turns.
  static std::shared_ptr<BuffVo> Copy(const BuffVo& vo);
};
