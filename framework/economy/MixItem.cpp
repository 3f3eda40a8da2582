/*
 * Shows a reward entry in one of two inner cells and hides the other, checking equipment before
 * goods in both SetData and Describe.
 */
#include "framework/economy/MixItem.h"

#include "framework/economy/GoodsItem.h"
#include "growth/equipment/EquipItem.h"

REGISTER_COMPONENT(MixItem);

void MixItem::Bind(engine::Binder& b) {
  b.Bind("equip", equip);
  b.Bind("goods", goods);
}

std::string MixItem::Describe() const {
  if (!vo) return {};
  if (vo->evo) return equip->Describe();
  if (vo->gvo) return goods->Describe();
  return {};
}

void MixItem::SetData(std::shared_ptr<MixVo> data) {
  vo = std::move(data);
  if (vo && vo->evo) {
    equip->SetData(vo->evo);
    equip->SetIsHide(false);
    // Hiding the goods cell also drops its stack, so nothing of an earlier entry lingers.
    goods->SetIsHide(true);
  } else if (vo && vo->gvo) {
    goods->SetData(vo->gvo);
    goods->SetIsHide(false);
    equip->SetIsHide(true);
  }
  SetIsHide(vo == nullptr);
}
