#pragma once
#include <cstdint>
#include <memory>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/ui/CellList.h"
#include "growth/equipment/EquipVo.h"

// The template of the cell.
inline const engine::TemplatePath kEquipItemTemplate("UI/Items/EquipItem");

// The equipment cell every list of items uses: frame, picture, level, strengthen level, lock
// mark, glow of orange and red items, red-star count, soul stone and the upgrade mark. A click
// opens the item's tooltip with the cell's menu type. While shown it follows the changes of
// its item.
class EquipItem : public PooledCell, public engine::Describable {
 public:
  JXEventType<EquipItem*> Event_OnClick;
  engine::Image* colorBg = nullptr;
  engine::Image* pic = nullptr;
  engine::Text* nameTxt = nullptr;
  engine::Text* stren = nullptr;
  engine::Node* red = nullptr;  // upgrade mark; its owner sets it
  engine::Node* locked = nullptr;  // lock mark
  bool showName = true;
  std::shared_ptr<EquipVo> vo;
  int32_t menuType = 0;  // 1 gives the tooltip its action buttons
  bool showTips = true;
  engine::Node* starContainer = nullptr;
  engine::Image* starNum = nullptr;  // ones digit
  engine::Image* starNum1 = nullptr;  // tens digit
  engine::Image* stonePic = nullptr;  // soul stone, holding its digits
  engine::Image* stoneNum = nullptr;  // ones digit
  engine::Image* stoneNum1 = nullptr;  // tens digit
  engine::Node* ui_effect = nullptr;
  int32_t oldColor = 0;

  void SetData(std::shared_ptr<EquipVo> item);
  const std::shared_ptr<EquipVo>& GetData() const { return vo; }
  void UpdateView();
  void ShowRed(bool show);
  void ShowEffect(int32_t color);
  void HideEffect();
  void OnClick();
  // Hiding also forgets the item.
  void SetIsHide(bool value) override;
  std::string Describe() const override;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DataChange(std::shared_ptr<EquipVo> item);
};
