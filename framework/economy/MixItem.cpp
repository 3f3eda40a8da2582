#include "framework/economy/MixItem.h"

#include <string>

#include "framework/economy/GoodsItem.h"
#include "framework/ui/ColorUtil.h"

REGISTER_COMPONENT(MixItem);

void MixItem::Bind(engine::Binder& b) {
  b.Bind("equip", equip);
  b.Bind("equipBg", equipBg);
  b.Bind("equipPic", equipPic);
  b.Bind("equipName", equipName);
  b.Bind("goods", goods);
}

void MixItem::SetData(std::shared_ptr<MixVo> data) {
  vo = std::move(data);
  if (vo && vo->evo) {
    ShowEquip(*vo->evo);
    equip->SetActive(true);
    goods->SetIsHide(true);
  } else if (vo && vo->gvo) {
    goods->SetData(vo->gvo);
    goods->SetIsHide(false);
    equip->SetActive(false);
  }
  SetIsHide(vo == nullptr);
}

void MixItem::ShowEquip(const EquipVo& item) {
  equipBg->sprite = "Goods/color_" + std::to_string(item.color);
  equipPic->sprite = "Goods/" + std::to_string(item.basic ? item.basic->icon : 0);
  equipName->text = ColorUtil::SetTextStrColor(item.basic ? item.basic->name : std::string(),
                                               static_cast<COLOR_TYPE>(item.color));
}
