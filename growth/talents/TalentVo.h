#pragma once
#include <cstdint>
#include <string>

#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// One talent of a fighter: its id, level, talent row and the rows of its level and the next.
// Its own stat block stays empty: a talent acts through the buff it gives.
class TalentVo : public BasePro {
 public:
  static constexpr int32_t MAX_LV = 5;

  int32_t id = 0;
  int32_t lv = 0;
  Row<Base_talent> basic;  // the talent row of id; an empty row when the id is missing
  Row<Base_talent_up> data;  // the level row of (id, lv): the stats of its buff
  Row<Base_talent_up> next;  // the level row of (id, lv + 1); none when the table has no such row

  // TalentVo(0, 0) is the empty talent.
  TalentVo(int32_t id, int32_t lv);

  // Looks up data and next for the current level.
  void Config();
  // Whether an upgrade is allowed now: a next level, a free point, the pages at hand, the hero
  // level high enough for the talent and for the next level, and below MAX_LV.
  bool CheckUpLv() const;
  // The pages paid for the next level.
  int32_t UpPrice() const;
  // The description: the trigger chance in percent and the buff's turns.
  std::string Describe() const;
};
