#include "growth/equipment/EquipModel.h"

#include <utility>

#include "growth/forge/ForgeModel.h"

namespace {
constexpr int32_t kUse = static_cast<int32_t>(EQUIP_POS::use);
constexpr int32_t kBag = static_cast<int32_t>(EQUIP_POS::bag);
}  // namespace

EquipModel::EquipModel() {
  ForgeModel::event_updateVo.Add(this, &EquipModel::ForgeUpdate);
  event_updateList.Add(this, &EquipModel::NumberChange);
}

Row<Base_equip> EquipModel::GetBasic(int32_t typeId, bool default_data) {
  return ConfigData::GetBasic(ConfigData::equipDic, typeId, default_data);
}

Row<Base_star> EquipModel::StarBasic(int32_t type, int32_t star, bool default_data) {
  return ConfigData::GetBasic(ConfigData::starDic, PairKey{type, star}, default_data);
}

std::shared_ptr<EquipVo> EquipModel::GetData(int32_t id) const {
  for (const auto& item : list)
    if (item && item->id == id) return item;
  return nullptr;
}

std::shared_ptr<EquipVo> EquipModel::GetEquipUsed(int32_t type) const {
  for (const auto& item : list)
    if (item && item->pos == kUse && item->basic->type == type) return item;
  return nullptr;
}

EquipList EquipModel::GetEquipUsed() const {
  EquipList worn;
  for (const auto& item : list)
    if (item && item->pos == kUse) worn.push_back(item);
  return worn;
}

BasePro EquipModel::CalcHeroEquip() const {
  BasePro sum;
  for (const auto& item : list)
    if (item && item->pos == kUse) sum.AddValue(*item);
  return sum;
}

int32_t EquipModel::BagNum() const {
  int32_t n = 0;
  for (const auto& item : list)
    if (item && item->pos == kBag) ++n;
  return n;
}

void EquipModel::SetData(EquipList _list) {
  list = std::move(_list);
  event_updateList.Invoke();
}

void EquipModel::SetData(const std::shared_ptr<EquipVo>& item) {
  if (!item) return;
  if (GetData(item->id)) {
    AddData(item);
    UpdateEquipVo(item);
    return;
  }
  list.push_back(item);
  event_updateList.Invoke();
}

void EquipModel::AddData(const std::shared_ptr<EquipVo>& item) {
  if (!item) return;
  for (auto& slot : list) {
    if (slot && slot->id == item->id) {
      slot = item;
      return;
    }
  }
  list.push_back(item);
}

void EquipModel::AddList(const MixList& rewards) {
  if (rewards.empty()) return;
  for (const auto& entry : rewards)
    if (entry && entry->evo) list.push_back(entry->evo);
  event_updateList.Invoke();
}

void EquipModel::UpdateEquipVo(const std::shared_ptr<EquipVo>& item) {
  if (!item) return;
  if (item->pos == kUse) event_EquipChange.Invoke();
  event_updateVo.Invoke(item);
}

void EquipModel::ForgeUpdate(std::shared_ptr<ForgeVo> vo) {
  if (!vo) return;
  if (auto worn = GetEquipUsed(vo->type)) {
    worn->Calculate();
    UpdateEquipVo(worn);
  }
}
