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
#include "growth/mystery/MysteryVo.h"

class MixVo;
using MysteryVoList = std::vector<std::shared_ptr<MysteryVo>>;

// Every mystery item of the player, worn and in the bag, in one list in creation order (an item
// that leaves its slot moves to the end). At most one item per slot type is worn; the worn
// items' stats are one of the hero's stat sources. Items come from the builds: single and ten
// builds paid with silver ore from a roll drawn in advance, with a pity counter; box and
// recovery builds of a fixed quality.
class MysteryModel : public Singleton<MysteryModel> {
 public:
  static inline JXEventType<> event_updateList;  // the set or order of items changed
  static inline JXEventType<std::shared_ptr<MysteryVo>> event_updateVo;  // one item changed
  static inline JXEventType<> event_mysteryChange;  // the worn set or a worn item changed

  static constexpr int32_t MAKE_NUM = 5;  // silver ore per single build
  static constexpr int32_t MAKE_TEN_NUM = 50;  // per ten-build
  static constexpr int32_t MAKE_RED_NUM = 40;  // builds below quality 5 before one is sure
  static constexpr int32_t SILVER = 17, MITHRIL = 18, TRUE_SILVER = 19;  // goods ids

  static inline int32_t ts = 0;  // server time from which the free daily box opens
  static inline int32_t advts = 0;  // server time until which box openings cool down
  static inline int32_t noprc_num = 0;  // single and ten-build items since the last of quality 5
  static inline int32_t NextRnd = 0;  // the roll of the next single or ten-build item
  static inline int32_t NextType = 1;  // its slot type
  static inline int32_t recovery = 0;  // recovery points
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_updateList.Clear();
    event_updateVo.Clear();
    event_mysteryChange.Clear();
    ts = advts = noprc_num = NextRnd = recovery = 0;
    NextType = 1;
  });

  MysteryVoList list;
  int32_t MaxNum = 200;  // bag capacity; worn items take no place

  // The shared rows; for a missing key a fresh empty row when default_data, else none.
  static Row<Base_mystery> GetBasic(int32_t type, int32_t qua, bool default_data);
  static Row<Base_mystery_lv> GetLvBasic(int32_t id, bool default_data);

  // Replaces the whole list (loading a save) and raises event_updateList.
  void SetData(MysteryVoList _list);
  // One item: a held item is reported (UpdateMysteryVo); another is appended and
  // event_updateList raised. Nothing for none.
  void SetData(const std::shared_ptr<MysteryVo>& vo);
  // Raises event_mysteryChange when the item is worn, then event_updateVo with it.
  void UpdateMysteryVo(const std::shared_ptr<MysteryVo>& vo);
  // The hero's mystery source: the sum of the worn items' stat blocks.
  BasePro CalcHeromystery() const;

  // Wears the item; the item worn in its slot type goes back to the bag, at the end of the list.
  bool OnMystery(const std::shared_ptr<MysteryVo>& vo);
  // Takes a worn item off into the bag, at the end of the list.
  bool OffMystery(const std::shared_ptr<MysteryVo>& vo);
  void MoveBack(const std::shared_ptr<MysteryVo>& vo);

  // The first worn item of the slot type, or none.
  std::shared_ptr<MysteryVo> GetMysteryUsed(int32_t type) const;
  // The worn items in list order.
  MysteryVoList GetMysteryUsed() const;
  // The bag items of the slot type in list order.
  MysteryVoList GetMysteryListByType(int32_t type) const;
  // The first bag item of the slot type whose colour beats the worn one's (and every earlier
  // candidate's); none when nothing does.
  std::shared_ptr<MysteryVo> BestMysteryOnBag(int32_t type) const;
  // The upgrade mark of a bag item: its slot is empty or worn with a lower colour.
  bool CheckForUse(const std::shared_ptr<MysteryVo>& vo) const;

  int32_t BagNum() const;
  int32_t CellNum() const { return MaxNum - BagNum(); }
  bool IsFull() const { return BagNum() >= MaxNum; }
  static void FullAlertTip();

  // Dismantles the item (or, for none, every item from the last to the first) when it is in the
  // bag, unlocked and of a colour up to minColor: silver ore by colour, mithril ore by level and
  // quality, a recovery point per red item. Returns the number dismantled.
  int32_t BreakMystery(const std::shared_ptr<MysteryVo>& evo, int32_t minColor);
  // The tooltip's dismantle: refused with a toast for an item with stars.
  bool SellMystery(const std::shared_ptr<MysteryVo>& vo);
  int32_t SellMystery(int32_t minColor) { return BreakMystery(nullptr, minColor); }
  // Undoes the last star, returning half its true-silver.
  void ResetStar(const std::shared_ptr<MysteryVo>& vo);

  // The daily box: pays its ores with the reward popup and saves.
  static void OpenMysteryBox();
  // The box's ores: a true-silver one time in five, 4 to 8 silver and 200 to 500 mithril.
  static std::vector<std::shared_ptr<MixVo>> MysteryBoxGoods();

  // By slot type, quality and level, each ascending (-1, 0 or 1).
  static int32_t CompareMystery(const std::shared_ptr<MysteryVo>& a, const std::shared_ptr<MysteryVo>& b);
  void SortMystery();

  // Builds. The checks show their refusal as a toast: no bag place ("装备背包空间不足"; a
  // ten-build needs eleven) or too little silver ore ("材料不足").
  bool CheckMake() const;
  bool CheckMakeTen() const;
  // One item from the pre-drawn roll; none when refused.
  std::shared_ptr<MysteryVo> MakeMystery();
  // Ten items; the tenth is orange or red when none of the first nine is; empty when refused.
  MysteryVoList MakeMysteryTen();
  // An item of quality miniColor (0: drawn) and slot type _type (0: drawn); no check, no cost,
  // and the pre-drawn roll is left alone.
  std::shared_ptr<MysteryVo> MakeMysteryByBox(int32_t miniColor, int32_t _type);
  // The same, paid with three recovery points.
  std::shared_ptr<MysteryVo> MakeMysteryByRecovery(int32_t miniColor, int32_t _type);
  // The quality of a roll: 1 below 4000, 2 below 6500, 3 below 8500, 4 below 9500, 5 below
  // 10000, 1 otherwise.
  static int32_t QuaRand(int32_t rnd);

 private:
  friend class Singleton<MysteryModel>;
  MysteryModel() = default;
  bool Holds(const std::shared_ptr<MysteryVo>& vo) const;
  // A new bag item of slot type t and quality q with its rolled attributes, appended.
  std::shared_ptr<MysteryVo> MakeOne(int32_t t, int32_t q);
  // Steps shared by single and ten-builds: the slot type and quality from the pre-drawn roll,
  // the pity counter, the item. The roll used goes to *roll.
  std::shared_ptr<MysteryVo> MakeDrawn(int32_t* roll, int32_t* quality);
  std::shared_ptr<MysteryVo> MakeFixed(int32_t miniColor, int32_t _type, int32_t record);
  // The tracking record of one item made.
  static void Track(int32_t type, const MysteryVo& vo, const std::string& extra2, const std::string& extra3,
                    const std::string& extra4);
};
