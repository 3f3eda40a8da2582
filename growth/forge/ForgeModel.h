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

// The forge record of one equipment slot type: its four levels, the row of each, and their
// summed stats, which the item worn in that slot type adds to its own.
class ForgeVo : public BasePro {
 public:
  int32_t type = 0;  // slot type 1..8
  int32_t stren = 0;
  int32_t gem = 0;
  int32_t soul = 0;
  int32_t refine = 0;
  int32_t max_star = 0;
  // Never none: a level without a row holds an empty row of the slot type.
  Row<Base_stren> base_stren;
  Row<Base_gem> base_gem;
  Row<Base_soul> base_soul;
  Row<Base_refine> base_refine;

  ForgeVo();
  // Looks the four rows up for the current levels and recomputes the stats.
  void Config();
  // Attack, defence and life of the strengthen, gem and refine rows, plus the whole soul row.
  void Calculate();
  // A new configured record with the slot type and four levels of vo (not max_star).
  static std::shared_ptr<ForgeVo> CopyData(const ForgeVo& vo);

  // The tooltip's lines of the four rows in force; `space` is put before every line.
  std::string GetStrenString(const std::string& space) const;
  std::string GetGemString(const std::string& space) const;
  std::string GetRefineString(const std::string& space) const;
  std::string GetSoulString(const std::string& space) const;
};

using ForgeList = std::vector<std::shared_ptr<ForgeVo>>;

class EquipVo;

// The eight slot records, their level upgrades, and the orange and red-star upgrades of items.
// Refusals show their own toasts; material is spent only after every check has passed.
class ForgeModel : public Singleton<ForgeModel> {
 public:
  static constexpr int32_t MAX_SOUL = 50;
  static inline JXEventType<std::shared_ptr<ForgeVo>> event_updateVo;
  static inline JXEventType<> event_updateList;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_updateVo.Clear();
    event_updateList.Clear();
  });

  ForgeList list;
  std::shared_ptr<ForgeVo> prevVo;  // the soul view's preview record; none until it sets one

  // The first record of the slot type; a fresh zero record (type 0, not in the list) when
  // there is none. Never none.
  std::shared_ptr<ForgeVo> GetData(int32_t type) const;
  // prevVo when it is set and of this slot type, else GetData(type).
  std::shared_ptr<ForgeVo> PrevData(int32_t type) const;
  // Replaces the list; raises event_updateVo for each record in order, then event_updateList.
  void SetData(ForgeList _list);
  // Stores one record (AddData) and raises event_updateVo with it; nothing for none.
  void SetData(const std::shared_ptr<ForgeVo>& vo);
  // Replaces the first record of the same slot type in place, or appends.
  void AddData(const std::shared_ptr<ForgeVo>& vo);

  // Soul levels over all records.
  int32_t SoulNum() const;
  // The star count (exclusive) up to which the red-star view accepts an item, from the lowest
  // max_star of the records: 1, 4, 7, 10, 13, 16 for 0, 1..3, ..., 13..15, else 21.
  int32_t StarLimit() const;
  // The record of the lowest level of its kind among the slot types with a worn item (the
  // lower slot type on a tie); none when nothing is worn.
  std::shared_ptr<ForgeVo> GetMinStren() const;
  std::shared_ptr<ForgeVo> GetMinGem() const;
  std::shared_ptr<ForgeVo> GetMinRefine() const;
  // The refine level cap of the hero's level: 0 up to 50, (L - 50) / 10 × 10 + 10 below 200,
  // 180 from 200.
  static int32_t MAX_RLV();

  // One level of a kind for the slot type, paid with the next row's material; false when
  // refused ("已经满级", "材料不足").
  bool Stren(int32_t type);
  bool UpGem(int32_t type);
  bool UpRefine(int32_t type);
  bool UpSoul(int32_t type);
  // The orange upgrade: a purple item becomes orange, an orange or red one takes the row of
  // the next tier (the preview `next`); paid with black iron ore.
  bool CompOrange(const std::shared_ptr<EquipVo>& old, const std::shared_ptr<EquipVo>& next);
  // The red-star upgrade: an orange or red item gains its next star and becomes red.
  bool CompRed(const std::shared_ptr<EquipVo>& vo);

  // Rows of (type, level); (soul, type) for the soul table. A missing key gives a fresh empty
  // row when default_data, else none.
  static Row<Base_stren> StrenBasic(int32_t type, int32_t stren, bool default_data);
  static Row<Base_gem> GemBasic(int32_t type, int32_t gem, bool default_data);
  static Row<Base_refine> RefineBasic(int32_t type, int32_t lv, bool default_data);
  static Row<Base_soul> SoulBasic(int32_t type, int32_t soul, bool default_data);

 private:
  friend class Singleton<ForgeModel>;
  ForgeModel() = default;
  enum class Kind { stren, gem, refine, soul };
  std::shared_ptr<ForgeVo> GetMin(Kind kind) const;
  bool LevelUp(int32_t type, Kind kind);
};
