/*
 * Joins a worn item to the forge record of its slot type for the forge views. SetData stores both,
 * ForgeModel's record event makes the cell run SetData again, and a tap on the inner item cell is
 * passed on with this cell as argument.
 */
#include "growth/forge/ForgeEquip.h"

#include "growth/equipment/EquipItem.h"
#include "growth/forge/ForgeModel.h"

REGISTER_COMPONENT(ForgeEquip);

void ForgeEquip::Bind(engine::Binder& b) {
  b.Bind("item", item);
  b.Bind("selbox", selbox);
  b.Value("type", type);
}

void ForgeEquip::SetData(std::shared_ptr<EquipVo> data) {
  vo = std::move(data);
  item->SetData(vo);
  fvo.reset();
  // An empty cell keeps its type, which ForgeView::FillCell needs to look up the worn item next
  // time.
  if (!vo) return;
  fvo = ForgeModel::Ist().GetData(vo->basic->type);
  type = vo->basic->type;
}

std::shared_ptr<ForgeVo> ForgeEquip::GetForge() const { return fvo ? fvo : std::make_shared<ForgeVo>(); }

bool ForgeEquip::ShowTips() const { return item->showTips; }
void ForgeEquip::SetShowTips(bool value) { item->showTips = value; }

void ForgeEquip::UpdateForge(std::shared_ptr<ForgeVo> data) {
  if (data && fvo && data->type == fvo->type) SetData(vo);
}

void ForgeEquip::OnEnable() {
  item->Event_OnClick.Add(this, &ForgeEquip::ItemClick);
  ForgeModel::event_updateVo.Add(this, &ForgeEquip::UpdateForge);
}

void ForgeEquip::OnDisable() {
  item->Event_OnClick.Remove(this, &ForgeEquip::ItemClick);
  ForgeModel::event_updateVo.Remove(this, &ForgeEquip::UpdateForge);
  // Views must subscribe again after a hide, as MakePickable does.
  Event_OnClick.Clear();
}

void ForgeEquip::ItemClick(EquipItem*) { Event_OnClick.Invoke(this); }
