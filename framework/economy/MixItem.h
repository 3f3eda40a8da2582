#pragma once
#include <memory>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/GoodsVo.h"
#include "framework/ui/CellList.h"

class EquipItem;
class GoodsItem;

// The template of the cell.
inline const engine::TemplatePath kMixItemTemplate("UI/Items/MixItem");

// One reward entry: its equipment item or its goods stack in the matching inner cell.
class MixItem : public PooledCell, public engine::Describable {
 public:
  EquipItem* equip = nullptr;
  GoodsItem* goods = nullptr;
  std::shared_ptr<MixVo> vo;

  void Bind(engine::Binder& b) override;
  // An entry with neither an item nor a stack leaves both inner cells as they were; no entry
  // hides the cell.
  void SetData(std::shared_ptr<MixVo> data);
  // What the inner cell that is shown holds.
  std::string Describe() const override;
};
