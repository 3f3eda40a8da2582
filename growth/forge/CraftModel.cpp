/*
 * Looks up crafting recipes and turns two materials into a product. BatchCraft checks recipe,
 * level and stock before it touches the bag, then pays both materials and adds the product; Craft
 * is a batch of one.
 */
#include "growth/forge/CraftModel.h"

#include <limits>
#include <memory>

#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"

CraftModel::CraftModel() {
  for (const auto& [id, row] : ConfigData::craftDic) bcs.push_back(row);
}

Row<Base_craft> CraftModel::CraftBasic(int32_t id, bool default_data) {
  return ConfigData::GetBasic(ConfigData::craftDic, id, default_data);
}

bool CraftModel::Craft(int32_t id) { return BatchCraft(id, 1); }

bool CraftModel::BatchCraft(int32_t id, int32_t num) {
  const Row<Base_craft> row = CraftBasic(id, false);
  if (!row || num <= 0 || row->num <= 0 || row->snum <= 0) return false;
  if (HeroModel::HeroLevel() < row->level) {
    MessageModel::Show("未到合成所需等级");
    return false;
  }
  const int64_t first = int64_t{row->num} * num;
  const int64_t second = int64_t{row->snum} * num;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // UseGoods takes 32-bit amounts. With 3000 per piece, a batch of 1,000,000 needs 3,000,000,000,
  // more than 2,147,483,647, and is refused before the casts below could cut it.
  if (first > kMax || second > kMax) return false;
  GoodsModel& goods = GoodsModel::Ist();
  // Both materials of one goods are paid from the same stack count.
  if (row->tid == row->stid) {
    // With 3 and 2 of the same goods per piece, four pieces need 12 + 8 = 20; separate checks
    // would already pass at 12.
    if (goods.GetBigNum(row->tid) < first + second) return false;
  } else if (goods.GetBigNum(row->tid) < first || goods.GetBigNum(row->stid) < second) {
    return false;
  }
  if (!goods.UseGoods(row->tid, static_cast<int32_t>(first))) return false;
  if (!goods.UseGoods(row->stid, static_cast<int32_t>(second))) {
    // The bag changed under the first use: the first material goes back and nothing is made.
    goods.SetData(std::make_shared<GoodsVo>(row->tid, first));
    return false;
  }
  goods.SetData(std::make_shared<GoodsVo>(row->next, num));
  return true;
}
