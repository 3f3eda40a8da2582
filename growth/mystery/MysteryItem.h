#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/ui/CellList.h"
#include "growth/mystery/MysteryVo.h"

// The template of the cell.
inline const engine::TemplatePath kMysteryItemTemplate("UI/Items/MysteryItem");

// The mystery item cell every list of mystery items uses: frame, picture, level, the glow of
// orange and red items, two star bars (the first fills over stars 1 to 5, the second over 6 to
// 10) and the upgrade mark, which the cell's owner sets. A click opens the item's tooltip with
// the cell's menu type. While shown it follows the changes of its item.
class MysteryItem : public PooledCell, public engine::Describable {
 public:
  JXEventType<MysteryItem*> Event_OnClick;
  engine::Image* colorBg = nullptr;
  engine::Image* pic = nullptr;
  engine::Text* nameTxt = nullptr;
  engine::Text* stren = nullptr;
  engine::Node* red = nullptr;  // upgrade mark
  bool showName = true;
  std::shared_ptr<MysteryVo> vo;
  int32_t menuType = 0;  // 1 gives the tooltip its action buttons
  bool showTips = true;
  engine::Image* starMask = nullptr;  // stars 1 to 5
  engine::Image* starMask1 = nullptr;  // stars 6 to 10
  engine::Node* ui_effect = nullptr;
  int32_t oldColor = 0;

  // Stores the item and refreshes.
  void SetData(std::shared_ptr<MysteryVo> item);
  const std::shared_ptr<MysteryVo>& GetData() const { return vo; }
  void UpdateView();
  // An item event: the cell refreshes when it holds that very item.
  void UpdateData(std::shared_ptr<MysteryVo> item);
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
};
