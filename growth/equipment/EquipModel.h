#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BasePro.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"
#include "growth/equipment/EquipVo.h"

class ForgeVo;

using EquipList = std::vector<std::shared_ptr<EquipVo>>;

// Every item the player owns, in the bag and worn, in one list in bag-view order. At most one
// item per slot type is worn. Wearing, sorting and dismantling come with the equipment.
class EquipModel : public Singleton<EquipModel> {
 public:
  static inline JXEventType<> event_updateList;                        // the list changed
  static inline JXEventType<std::shared_ptr<EquipVo>> event_updateVo;  // one item changed
  static inline JXEventType<> event_EquipChange;                       // the worn set or a worn item changed

  EquipList list;
  int32_t MaxNum = 120;  // bag capacity
  bool newNum = false;   // the list changed since the last automatic dismantling

  // The equipment row of the type id; when missing, a fresh empty row if default_data, else none.
  static Row<Base_equip> GetBasic(int32_t typeId, bool default_data);
  // The star row of (slot type, star), the same way.
  static Row<Base_star> StarBasic(int32_t type, int32_t star, bool default_data);

  // The first item with the id, or none.
  std::shared_ptr<EquipVo> GetData(int32_t id) const;
  // The worn item of a slot type, or none.
  std::shared_ptr<EquipVo> GetEquipUsed(int32_t type) const;
  // Every worn item, in list order.
  EquipList GetEquipUsed() const;
  // The hero's equipment source: the sum of the stat blocks of the worn items, in list order.
  BasePro CalcHeroEquip() const;
  // Items in the bag.
  int32_t BagNum() const;
  bool IsFull() const { return BagNum() >= MaxNum; }

  // Replaces the whole list (loading a save) and raises event_updateList.
  void SetData(EquipList _list);
  // One item: an item of the same id is replaced in place and reported (UpdateEquipVo);
  // otherwise the item is appended and event_updateList raised. Nothing for none.
  void SetData(const std::shared_ptr<EquipVo>& item);
  // Replaces the first item of the same id, or appends; raises nothing.
  void AddData(const std::shared_ptr<EquipVo>& item);
  // Appends the item of every reward entry that holds one, in order, then raises
  // event_updateList; nothing for an empty list. The bag capacity is not checked here.
  void AddList(const MixList& rewards);
  // Raises event_EquipChange when the item is worn, then event_updateVo with it.
  void UpdateEquipVo(const std::shared_ptr<EquipVo>& item);

  // A forge record changed: the item worn in its slot type is recomputed and reported.
  void ForgeUpdate(std::shared_ptr<ForgeVo> vo);
  void NumberChange() { newNum = true; }

 private:
  friend class Singleton<EquipModel>;
  EquipModel();
};
