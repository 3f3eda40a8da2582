#pragma once
#include <memory>
#include <string>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/ui/CellList.h"
#include "framework/ui/SelectList.h"
#include "growth/mystery/MysteryModel.h"
#include "growth/mystery/MysteryVo.h"

class MysteryItem;

// The template of the cell.
inline const engine::TemplatePath kSelectMysteryItemTemplate("UI/Items/SelectMysteryItem");

// One candidate of the selection list: the item's cell and its name, power, level and quality.
class SelectMysteryItem : public PooledCell, public engine::Describable {
 public:
  JXEventType<SelectMysteryItem*> Event_OnClick;
  engine::Text* msg = nullptr;
  MysteryItem* item = nullptr;
  std::shared_ptr<MysteryVo> vo;
  bool showPrice = true;

  void SetData(std::shared_ptr<MysteryVo> data);
  const std::shared_ptr<MysteryVo>& GetData() const { return vo; }
  void OnSelectClick();
  // Hiding also clears the click event.
  void SetIsHide(bool value) override;
  std::string Describe() const override;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;
};

// The window that offers candidate mystery items for a slot (SelectList).
class SelectMysteryList : public SelectList<SelectMysteryList, SelectMysteryItem, MysteryVo> {
 public:
  static const engine::TemplatePath& WindowTemplate();
  static const engine::TemplatePath& CellTemplate() { return kSelectMysteryItemTemplate; }
};
