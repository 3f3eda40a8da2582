#pragma once
#include <memory>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "growth/equipment/EquipVo.h"
#include "growth/mystery/MysteryVo.h"

// The small icon of an equipment or mystery item: its frame by colour and its picture.
// Refreshed when shown and after each SetData.
class ShowIcon : public PooledCell, public engine::Describable {
 public:
  engine::Image* colorBg = nullptr;
  engine::Image* pic = nullptr;
  engine::Text* stren = nullptr;
  std::shared_ptr<EquipVo> vo;
  std::shared_ptr<MysteryVo> mvo;

  // Each form shows its own item and forgets the other kind.
  void SetData(std::shared_ptr<EquipVo> item);
  void SetData(std::shared_ptr<MysteryVo> item);
  void UpdateView();
  // Hiding also forgets the item.
  void SetIsHide(bool value) override;
  std::string Describe() const override;

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
};
