#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

// What a killed monster leaves behind, and the loot bag in which the loot of fights and of idle
// farming waits until the player claims it into the goods and equipment inventories.
class DropModel : public Singleton<DropModel> {
 public:
  static constexpr int32_t MaxNum = 80;
  // Ids of a boss drop list above it are equipment type ids, the others goods ids.
  static constexpr int32_t EQUIP_ID_FLOOR = 110000;
  static inline JXEventType<> event_updateList;  // the loot bag changed
  // The start of the current day, kept up to date every second; only the save reads it.
  static inline int32_t ts = 0;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_updateList.Clear();
    ts = 0;
  });

  std::vector<Row<Base_equip>> equips;  // the equipment table in table order, taken at construction
  MixList list;  // the loot bag, in the order the loot arrived

  // At login: the day stamp on the one-second timer, and the (empty) level-up handler.
  void Init();
  // The loot of a killed monster: type 2 elite, 3 boss, 9 VIP boss, any other ordinary; level
  // is the monster's.
  MixList Drop(int32_t type, int32_t monid, int32_t level);
  // Puts a loot list into the bag: with 80 or more entries already there the toast
  // "临时背包已满，请领取物品！" and the list is lost; otherwise all of it is appended (the bag
  // may pass 80) and event_updateList raised. True when the list was taken.
  bool AddDrop(const MixList& loot);
  int32_t BagNum() const { return static_cast<int32_t>(list.size()); }
  bool IsFull() const { return BagNum() >= MaxNum; }
  // Moves the whole bag into the goods bag (and wallet) and the equipment bag, empties it and
  // raises event_updateList.
  void Claim();

  // One rolled equipment entry for a monster of the level; type 2 and 3 drop purple. The entry
  // holds no item when no row fits the level.
  std::shared_ptr<MixVo> DropEquip(int32_t type, int32_t level);
  // An orange item from the boss's drop group; a purple DropEquip(3, level) without one.
  std::shared_ptr<MixVo> OrangeEquip(int32_t bossid, int32_t level);
  // One entry of a VIP boss's drop group: an orange item or a goods stack.
  std::shared_ptr<MixVo> VipBossDropMixVo(int32_t bossid, int32_t level);
  // The red-star material.
  static std::shared_ptr<MixVo> BossGoods();

 private:
  friend class Singleton<DropModel>;
  DropModel();

  void UpdateTs();
  void OnLevelUp() {}
  MixList EliteDrop(int32_t monid, int32_t level);
  MixList BossDrop(int32_t bossid, int32_t level);
  MixList VipBossDrop(int32_t bossid, int32_t level);
  // The id drawn from the list of the group row chosen by weight; none when the boss has no
  // group, the weights sum to nothing, no row is chosen or the chosen row's list is empty.
  static std::optional<int32_t> DrawGroupId(int32_t bossid);
  // An item of the row key in the bag, of the colour, with its extra attributes, calculated.
  static std::shared_ptr<MixVo> MakeEquip(int32_t typeId, int32_t color);
  static std::shared_ptr<MixVo> GoodsEntry(int32_t id, int32_t num);
};
