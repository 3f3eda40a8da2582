/*
 * Rebuilds another player's hero from the item lists held in this record. UpdateHero sums each
 * kind of item into a local block, copies the blocks into the hero and recalculates it, so the
 * lists must be filled before the call. The lookups then search the same lists for a worn item.
 */
#include "growth/hero/OtherPlayerVo.h"

namespace {
constexpr int32_t kWorn = static_cast<int32_t>(EQUIP_POS::use);
}

OtherPlayerVo::OtherPlayerVo() : rein(std::make_shared<ReinVo>()), hero(std::make_shared<HeroVo>(1)) {}

void OtherPlayerVo::UpdateHero() {
  BasePro equipPro;
  for (const auto& item : equip) {
    if (!item || item->pos != kWorn) continue;
    // An item without a row gets type 0, which matches no slot because the search takes types from
    // 1 up.
    const int32_t type = item->basic ? item->basic->type : 0;
    std::shared_ptr<ForgeVo> slot;
    for (const auto& f : forge)
      if (f && f->type >= 1 && f->type == type) {
        slot = f;
        break;
      }
    // With no matching slot a fresh one stands in, so otherVo is set for each worn item.
    if (!slot) slot = std::make_shared<ForgeVo>();
    item->other = true;
    item->otherVo = slot;
    item->Calculate();
    equipPro.AddValue(*item);
  }

  BasePro mysteryPro;
  for (const auto& item : mystery) {
    if (!item || item->pos != kWorn) continue;
    item->other = true;
    mysteryPro.AddValue(*item);
  }

  BasePro reinPro;
  if (rein) reinPro.AddValue(*rein);
  // No position test here: unlike the lists above, each item counts.
  for (const auto& item : reinEquip) {
    if (!item) continue;
    item->other = true;
    reinPro.AddValue(*item);
  }

  if (!hero) return;
  // Assigned, not added, so a repeated call does not count the items twice.
  hero->equipPro = equipPro;
  hero->mysteryPro = mysteryPro;
  hero->reinPro = reinPro;
  const auto mark = [](const auto& stone) {
    if (stone) stone->other = true;
  };
  mark(hero->lifeStone);
  mark(hero->defStone);
  mark(hero->atkStone1);
  mark(hero->atkStone2);
  mark(hero->atkStone3);
  mark(hero->atkStone4);
  hero->Calculate();
}

std::shared_ptr<EquipVo> OtherPlayerVo::GetEquipUsed(int32_t type) const {
  for (const auto& item : equip)
    if (item && item->basic && item->basic->type == type && item->pos == kWorn) return item;
  return nullptr;
}

std::shared_ptr<MysteryVo> OtherPlayerVo::GetMysteryUsed(int32_t type) const {
  for (const auto& item : mystery)
    if (item && item->basic && item->basic->type == type && item->pos == kWorn) return item;
  return nullptr;
}
