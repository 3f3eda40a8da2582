#pragma once
#include <cstdint>
#include <memory>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/ui/CellList.h"
#include "growth/equipment/EquipVo.h"

class EquipItem;
class ForgeVo;

// The forge cell of one slot type: an equipment cell with a selection frame that knows the
// forge record of its item's slot type. While shown it passes on the taps of its equipment
// cell and follows the changes of that record.
class ForgeEquip : public PooledCell {
 public:
  JXEventType<ForgeEquip*> Event_OnClick;
  int32_t type = 0;  // slot type: the template's, then that of the item set
  EquipItem* item = nullptr;
  bool redPoint = false;
  engine::Node* selbox = nullptr;  // selection frame
  std::shared_ptr<EquipVo> vo;
  std::shared_ptr<ForgeVo> fvo;

  // Shows the item (or nothing) and takes the forge record of its slot type.
  void SetData(std::shared_ptr<EquipVo> data);
  const std::shared_ptr<EquipVo>& GetData() const { return vo; }
  // The record; a fresh empty one without an item.
  std::shared_ptr<ForgeVo> GetForge() const;
  // Whether a tap opens the item's tooltip.
  bool ShowTips() const;
  void SetShowTips(bool value);
  // A forge record changed: the cell shows its item again when the record is of its slot type.
  void UpdateForge(std::shared_ptr<ForgeVo> data);

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  // Hidden, it also drops every subscriber of its own click event.
  void OnDisable() override;

 private:
  void ItemClick(EquipItem* cell);
};
