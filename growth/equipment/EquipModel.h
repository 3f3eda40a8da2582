#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"
#include "growth/equipment/EquipVo.h"

class ForgeVo;

using EquipVoList = std::vector<std::shared_ptr<EquipVo>>;

// Every item the player owns, in the bag and worn, in one list in bag-view order. At most one
// item per slot type is worn. Lookups walk the list in order, so the order decides ties.
class EquipModel : public Singleton<EquipModel> {
 public:
  static inline JXEventType<> event_updateList;  // the list changed
  static inline JXEventType<std::shared_ptr<EquipVo>> event_updateVo;  // one item changed
  static inline JXEventType<> event_EquipChange;  // the worn set or a worn item changed
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_updateList.Clear();
    event_updateVo.Clear();
    event_EquipChange.Clear();
  });

  EquipVoList list;
  int32_t MaxNum = 120;  // bag capacity
  bool newNum = false;  // the list changed since the last automatic dismantling

  // The equipment row of the type id; when missing, a fresh empty row if default_data, else none.
  static Row<Base_equip> GetBasic(int32_t typeId, bool default_data);
  // The star row of (slot type, star), the same way.
  static Row<Base_star> StarBasic(int32_t type, int32_t star, bool default_data);

  // The first item with the id, or none.
  std::shared_ptr<EquipVo> GetData(int32_t id) const;
  // The worn item of a slot type, or none.
  std::shared_ptr<EquipVo> GetEquipUsed(int32_t type) const;
  // Every worn item, in list order.
  EquipVoList GetEquipUsed() const;
  // The bag items of a slot type in list order; with lim_lv > 0 only those of row level up to it.
  EquipVoList GetEquipListByType(int32_t type, int32_t lim_lv) const;
  // The first bag item of the slot type that the hero may wear and whose own power beats the
  // worn item's (and every earlier candidate's); none when nothing beats the worn item.
  std::shared_ptr<EquipVo> BestEquipOnBag(int32_t type) const;
  // The upgrade mark of a bag item: wearable, and the slot is empty or the item's own power is
  // higher; an item of purple or below never beats a worn orange or red one.
  bool CheckForUse(const std::shared_ptr<EquipVo>& item) const;
  // The bag item of the id when the hero's level reaches its row level, else none (with the
  // reason as a toast when showMsg).
  std::shared_ptr<EquipVo> CheckOnEquip(int32_t id, bool showMsg) const;
  // The hero's equipment source: the sum of the stat blocks of the worn items, in list order.
  BasePro CalcHeroEquip() const;
  // Stars over all items, bag and worn.
  int32_t StarNum() const;
  // Items in the bag.
  int32_t BagNum() const;
  bool IsFull() const { return BagNum() >= MaxNum; }

  // Replaces the whole list (loading a save) and raises event_updateList.
  void SetData(EquipVoList _list);
  // One item: an item of the same id is replaced in place and reported (UpdateEquipVo);
  // otherwise the item is appended and event_updateList raised. Nothing for none.
  void SetData(const std::shared_ptr<EquipVo>& item);
  // Replaces the first item of the same id, or appends; raises nothing.
  void AddData(const std::shared_ptr<EquipVo>& item);
  // Appends the item of every reward entry that holds one, in order, then raises
  // event_updateList; nothing for an empty list. The bag capacity is not checked here.
  void AddList(const MixList& rewards);
  // Wears a bag item (the item worn in its slot type goes back to the bag, at the end of the
  // list); false, with a toast, when the item is not in the bag or above the hero's level.
  bool OnEquip(int32_t id);
  // Takes a worn item off into the bag, at the end of the list; false when it is not worn.
  bool OffEquip(int32_t id);
  // Moves a held item to the end of the list.
  void MoveBack(const std::shared_ptr<EquipVo>& item);
  // Sorts by slot type, row level and colour, then raises event_updateList.
  void SortEquip();
  // Dismantles the item (or, for none, every item from the last to the first) when it is held
  // in the bag, unlocked, and of a colour up to minColor and at most orange: orange items give
  // their black iron ore, the rest their iron ore. Returns the number dismantled; with none,
  // nothing is granted, shown or raised.
  int32_t BreakEquip(const std::shared_ptr<EquipVo>& item, int32_t minColor);
  // Dismantles one held item at its own colour; true when it went.
  bool SellEquip(const std::shared_ptr<EquipVo>& item);
  int32_t SellEquip(int32_t minColor) { return BreakEquip(nullptr, minColor); }
  // Raises event_EquipChange when the item is worn, then event_updateVo with it.
  void UpdateEquipVo(const std::shared_ptr<EquipVo>& item);

  // The one-second tick: after a list change, dismantles the bag up to the threshold colour of
  // the settings; a negative threshold switches it off.
  void AutoSell();
  void NumberChange() { newNum = true; }
  // A forge record changed: the item worn in its slot type is recomputed and reported.
  void ForgeUpdate(std::shared_ptr<ForgeVo> vo);
  // The sort order: slot type, then row level, then colour, each ascending (-1, 0 or 1).
  static int32_t CompareEquip(const std::shared_ptr<EquipVo>& a, const std::shared_ptr<EquipVo>& b);

 private:
  friend class Singleton<EquipModel>;
  EquipModel();
  bool Holds(const std::shared_ptr<EquipVo>& item) const;
};
