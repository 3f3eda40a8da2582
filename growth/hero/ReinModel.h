#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsModel.h"

// The rebirth record: its level, the experience gathered towards the next one, and the stats
// (its own stat block) and power of its level row.
class ReinVo : public BasePro {
 public:
  int32_t level = 0;
  int64_t exp = 0;
  int64_t exp_lim = 0;  // the experience the next level needs; 0 when there is none
  int64_t power = 0;
  bool other = false;  // another player's record
  Row<Base_rein> basic;  // never none: a missing row is an empty one

  // Level 0.
  ReinVo();
  // The level, its row and its stats; the experience is kept.
  void Config(int32_t lv);
  // The stats of the row and their power.
  void Calculate();
  // Spends exp_lim of the experience and moves to the next level, without any check.
  void UpLevel();
};

// One rebirth equipment item: its type row, its level row and the stats that the level's power
// gives with the type's shares.
class ReinEquipVo : public BasePro {
 public:
  static constexpr int32_t MAX_LV = 100;

  int32_t level = 0;
  int64_t power = 0;
  bool other = false;  // another player's item: never upgraded
  Row<Base_rein_equip> basic;  // never none: a missing row is an empty one of the type
  Row<Base_rein_equip_lv> basic_lv;  // never none

  ReinEquipVo(int32_t type, int32_t lv);
  void Config(int32_t type, int32_t lv);
  // Attack, defence, maximum life and regeneration from the level's power, then the power.
  void Calculate();
  // 0 when the item can rise a level; 1 without a next level or a type row (silent); 3 at the
  // top level or below the rebirth level it needs, 2 short of black iron ore (with a toast).
  int32_t Check_Up() const;
  // Pays the black iron ore of the level and rises one level; false (nothing changed) when the
  // item is another player's or Check_Up refuses.
  bool UpLevel();
  // One line per stat above 0 (attack, defence, life, regeneration), each starting with space.
  std::string GetAttrString() const { return GetAttrString(""); }
  std::string GetAttrString(const std::string& space) const;
};

using ReinEquipList = std::vector<std::shared_ptr<ReinEquipVo>>;

// Rebirth: the record and the rebirth equipment, which add to the hero's stats and raise its
// level cap, and the actions that move them. Their state comes from the save.
class ReinModel : public Singleton<ReinModel> {
 public:
  static constexpr int32_t MAX_LV = 30;  // highest rebirth level
  static constexpr int32_t OPEN_LV = 140;  // hero level needed to rise a rebirth level
  static constexpr int32_t EXCHANGE_LV = 140;  // hero level needed for the exchange
  static constexpr int64_t EXCHANGE_VAL = 100000;  // hero experience per point of rebirth experience
  static constexpr int64_t MIN_EXP = 5000000000;  // hero experience needed for the exchange
  static constexpr int32_t MATERIAL_ID = GoodsModel::ORANGE_STONE;  // black iron ore, paid for equipment levels

  static inline JXEventType<> event_ReinChange;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_ReinChange.Clear(); });  // between tests

  std::shared_ptr<ReinVo> data = std::make_shared<ReinVo>();
  ReinEquipList list;

  // The row of the key; when missing, a fresh empty row if default_data, else none.
  static Row<Base_rein> GetBasic(int32_t lv, bool default_data) {
    return ConfigData::GetBasic(ConfigData::reinDic, lv, default_data);
  }
  static Row<Base_rein_equip> GetEquipBasic(int32_t type, bool default_data) {
    return ConfigData::GetBasic(ConfigData::reinEquipDic, type, default_data);
  }
  static Row<Base_rein_equip_lv> GetEquipLvBasic(int32_t lv, bool default_data) {
    return ConfigData::GetBasic(ConfigData::reinEquipLvDic, lv, default_data);
  }

  // The stats of the record plus those of every equipment item.
  BasePro CalcHeroRein() const;
  // The sum of the equipment levels.
  int32_t Elv() const;
  // The first item of the type; when there is none, a new one at level 0, appended.
  std::shared_ptr<ReinEquipVo> GetEquipData(int32_t type);
  // Raises event_ReinChange when it has subscribers.
  static void UpdateData() { event_ReinChange.Invoke(); }

  // Whether the record can rise a level; a refusal shows its toast.
  bool CheckUpLevel() const;
  // Rises a level when CheckUpLevel allows it.
  void UpLevel();
  // Rebirth experience back into hero experience, EXCHANGE_VAL each.
  void PickUp();
  // All the hero's experience into rebirth experience, one point per EXCHANGE_VAL; the
  // remainder is lost.
  void Exchange();
  // Adds to the rebirth experience (stopping at the 64-bit limit) and raises event_ReinChange.
  void AddExp(int64_t exp);

 private:
  friend class Singleton<ReinModel>;
  ReinModel() = default;
};
