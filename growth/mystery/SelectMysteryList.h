#pragma once
#include <memory>
#include <string>

#include "engine/Describable.h"
#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/ui/CellList.h"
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

// The window that offers candidate mystery items for a slot, on the window layer. A choice
// raises Event_OnSelectData with the item and closes the window unless a handler opened it
// again; hiding the window clears the event, so a handler lives for one opening.
class SelectMysteryList : public engine::Behaviour, public engine::Bindable {
 public:
  JXEventType<std::shared_ptr<MysteryVo>> Event_OnSelectData;
  engine::Node* box = nullptr;  // cell container
  engine::Button* closeBtn = nullptr;  // may be left out
  CellList<SelectMysteryItem> cellList{ResourceType::Root, kSelectMysteryItemTemplate};
  bool isOpen = false;

  // The one window, made hidden on first use; null when it cannot be made.
  static SelectMysteryList* Ist();
  static bool Exists() { return ist_ != nullptr; }
  // Shows the items, the last first; an empty list only shows the toast "没有合适的装备".
  void OpenView(const MysteryVoList& list);
  void OnItemClick(SelectMysteryItem* cell);
  void Hide();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline SelectMysteryList* ist_ = nullptr;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { ist_ = nullptr; });  // between tests
};
