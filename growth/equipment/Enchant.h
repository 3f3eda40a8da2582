#pragma once
#include <cstdint>

#include "framework/data/BasePro.h"

// One extra attribute of an item: a stat type (1..17, the stat index order), its value in that
// stat's unit and the roll percent (80 to 120). Its stat block holds the value in the one field
// that the type names. The rolls themselves come with the equipment.
class Enchant : public BasePro {
 public:
  int32_t type = 0;
  int32_t value = 0;
  int32_t flow = 0;

  void SetValue(int32_t type, int32_t value);
  void SetValue(int32_t type, int32_t value, int32_t flow);
  // Zeroes the stat block and writes value into the field of the type; a type outside 1..17
  // leaves the block zero.
  void Calculate();
};
