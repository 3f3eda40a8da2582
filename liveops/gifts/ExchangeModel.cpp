/*
 * Holds the claim state of two exchanges and pays out their goods. Init creates an entry for each
 * table row, and each entry keeps its row together with its own claim mark or trade count. Both
 * reward methods make all their checks before they change anything, then add the goods to the bag,
 * show them, update the entry, save and raise event_update.
 */
#include "liveops/gifts/ExchangeModel.h"

#include <algorithm>
#include <vector>

#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "persistence/save/SaveDataModel.h"

namespace {
// The goods of flat (goods id, count, unused) triples; a count below 1 pays nothing.
MixList Triples(const std::vector<int32_t>& flat) {
  MixList out;
  // Reads whole triples only: {14, 5, 0, 15} yields five of goods 14 and ignores the leftover 15.
  for (size_t i = 0; i + 3 <= flat.size(); i += 3)
    if (flat[i + 1] >= 1)
      out.push_back(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(flat[i], flat[i + 1])));
  return out;
}
}  // namespace

// The lookup gives an empty row for an unknown id, so basic can be dereferenced without a null
// check.
ConsumeExchangeVo::ConsumeExchangeVo(int32_t id, int32_t reward)
    : id(id), basic(ExchangeModel::GetCEBasic(id)), reward(reward) {}

MixList ConsumeExchangeVo::GetMixVos() const { return Triples(basic->goods); }

ActivityExchangeVo::ActivityExchangeVo(int32_t id, int32_t draw)
    : id(id), basic(ExchangeModel::GetAEBasic(id)), draw(draw) {}

MixList ActivityExchangeVo::GetMixVos() const { return Triples(basic->reward); }

void ExchangeModel::ResetConsume() {
  for (const auto& vo : cev)
    if (vo) vo->reward = 0;
}

void ExchangeModel::Init() {
  // Consumption entries are created only for an empty list, while activity rows are matched by id,
  // so entries already held keep their trade counts.
  if (cev.empty())
    for (const auto& [id, row] : ConfigData::consumeExchangeDic)
      if (row) cev.push_back(std::make_shared<ConsumeExchangeVo>(row->id, 0));
  for (const auto& [id, row] : ConfigData::activityExchangeDic) {
    if (!row) continue;
    const auto rowId = row->id;  // a structured binding cannot be captured before C++20
    const bool held = std::any_of(aev.begin(), aev.end(), [&](const auto& vo) { return vo && vo->id == rowId; });
    if (!held) aev.push_back(std::make_shared<ActivityExchangeVo>(row->id, 0));
  }
}

bool ExchangeModel::RewardConsume(const std::shared_ptr<ConsumeExchangeVo>& vo, const std::shared_ptr<MixVo>& mixVo) {
  if (!vo || !mixVo) return false;
  if (vo->reward >= 1) {
    Alert::Show("已经兑换过该奖励");
    return false;
  }
  // The points are a threshold: they are compared here but not spent by the claim.
  if (GameModel::Ist().points < vo->basic->num) {
    Alert::Show("消费积分不足！");
    return false;
  }
  GoodsModel::Ist().AddList(MixList{mixVo});
  Reward::Show("领取消费奖励", MixList{mixVo}, "确定", true);
  vo->reward = 1;
  event_update.Invoke();
  SaveDataModel::SaveNow();
  return true;
}

bool ExchangeModel::RewardActivity(const std::shared_ptr<ActivityExchangeVo>& vo) {
  if (!vo) return false;
  const Base_activity_exchange& row = *vo->basic;
  // A row that asks for no items is no trade: it would pay for nothing.
  if (row.mnum < 1 || GoodsModel::Ist().GetBigNum(row.mid) < row.mnum) {
    Alert::Show("活动物品不足！");
    return false;
  }
  // With a limit of 3, trades go through at counts 0, 1 and 2.
  if (vo->draw >= row.rnum) {
    Alert::Show("已达兑换数量限制！");
    return false;
  }
  // The goods are handed out only after the items were really taken, so a refusal here leaves bag
  // and count as they were.
  if (!GoodsModel::Ist().UseGoods(row.mid, row.mnum)) {
    Alert::Show("活动物品不足！");
    return false;
  }
  MixList rewards = vo->GetMixVos();
  GoodsModel::Ist().AddList(rewards);
  Reward::Show("领取兑换奖励", rewards, "确定", true);
  // Counted before the save, so the stored state includes this trade.
  ++vo->draw;
  SaveDataModel::SaveNow();
  event_update.Invoke();
  return false;
}
