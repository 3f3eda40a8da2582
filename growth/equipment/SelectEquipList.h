#pragma once
#include <memory>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/ui/CellList.h"
#include "framework/ui/SelectList.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"

class EquipItem;

// The template of the cell.
inline const engine::TemplatePath kSelectEquipItemTemplate("UI/Items/SelectEquipItem");

// One candidate of the selection list: the item's cell and its name, power, level and quality.
class SelectEquipItem : public PooledCell, public engine::Describable {
 public:
  JXEventType<SelectEquipItem*> Event_OnClick;
  engine::Text* msg = nullptr;
  EquipItem* item = nullptr;
  std::shared_ptr<EquipVo> vo;

  void SetData(std::shared_ptr<EquipVo> data);
  const std::shared_ptr<EquipVo>& GetData() const { return vo; }
  void OnSelectClick();
  // Hiding also clears the click event.
  void SetIsHide(bool value) override;
  std::string Describe() const override;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;
};

// The window that offers candidate items for a slot (SelectList).
class SelectEquipList : public SelectList<SelectEquipList, SelectEquipItem, EquipVo> {
 public:
  static const engine::TemplatePath& WindowTemplate();
  static const engine::TemplatePath& CellTemplate() { return kSelectEquipItemTemplate; }
};
