/*
 * Builds reward lists and pays them out. Scaling creates new entries, so the built-in lists passed
 * in keep their own counts.
 */
#include "combat/challenges/ChallengeRewards.h"

#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "growth/equipment/EquipModel.h"

std::shared_ptr<MixVo> GoodsEntry(int32_t id, int64_t num) {
  return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
}

// Entries that are null or carry no goods are left out, so the result can be shorter than the
// list.
MixList TimesCounts(const MixList& list, int64_t num) {
  MixList out;
  for (const auto& e : list)
    if (e && e->gvo) out.push_back(GoodsEntry(e->gvo->id, e->gvo->num * num));
  return out;
}

void PayRewards(const MixList& rewards, const std::string& title) {
  EquipModel::Ist().AddList(rewards);
  GoodsModel::Ist().AddList(rewards);
  Reward::Show(title, rewards, "确定", true);
}
