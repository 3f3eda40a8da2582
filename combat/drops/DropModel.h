#pragma once
#include <cstdint>

#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/economy/GoodsVo.h"

// The drops and the loot bag. Only the operations the fight calls so far: no monster drops
// anything until the drop rules come, and the bag only takes loot in.
class DropModel : public Singleton<DropModel> {
 public:
  static constexpr int32_t MaxNum = 80;
  static inline JXEventType<> event_updateList;

  MixList list;  // the loot bag, in the order the loot arrived

  // At login: the day stamp comes with the drop rules.
  void Init() {}
  // The loot of a killed monster: none yet.
  MixList Drop(int32_t type, int32_t monid, int32_t level) { return {}; }
  // Puts a loot list into the bag: with 80 or more entries already there the toast
  // "临时背包已满，请领取物品！" and the list is lost; otherwise all of it is appended (the bag
  // may pass 80) and event_updateList raised. True when the list was taken.
  bool AddDrop(const MixList& loot);
  int32_t BagNum() const { return static_cast<int32_t>(list.size()); }

 private:
  friend class Singleton<DropModel>;
  DropModel() = default;
};
