#pragma once
#include <cstdint>
#include <memory>
#include <vector>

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
};

using ForgeList = std::vector<std::shared_ptr<ForgeVo>>;

// The eight slot records. Upgrades come with the forge.
class ForgeModel : public Singleton<ForgeModel> {
 public:
  static constexpr int32_t MAX_SOUL = 50;
  static inline JXEventType<std::shared_ptr<ForgeVo>> event_updateVo;
  static inline JXEventType<> event_updateList;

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

  // Rows of (type, level); (soul, type) for the soul table. A missing key gives a fresh empty
  // row when default_data, else none.
  static Row<Base_stren> StrenBasic(int32_t type, int32_t stren, bool default_data);
  static Row<Base_gem> GemBasic(int32_t type, int32_t gem, bool default_data);
  static Row<Base_refine> RefineBasic(int32_t type, int32_t lv, bool default_data);
  static Row<Base_soul> SoulBasic(int32_t type, int32_t soul, bool default_data);

 private:
  friend class Singleton<ForgeModel>;
  ForgeModel() = default;
};
