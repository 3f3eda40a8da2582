/*
 * Turns festival boxes from the wallet into goods and hands out a free gift that a timer tick
 * renews each day. Both OpenGbox overloads end in Open, which takes the boxes, draws one weighted
 * row per box, gives the same list to the equipment and goods models, shows it and saves. The free
 * count is static: OnTimer refills it and BuyFreeGift uses it up.
 */
#include "liveops/gifts/GboxModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/core/TimerModel.h"
#include "framework/core/WeightedPick.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "growth/equipment/EquipModel.h"
#include "persistence/save/SaveDataModel.h"

void GboxModel::SetData(std::vector<std::shared_ptr<ActivityVo>> list) {
  activityList = std::move(list);
  event_updateList.Invoke();
}

void GboxModel::Init() {
  if (timerOn_) return;
  timerOn_ = true;
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &GboxModel::OnTimer);
}

void GboxModel::OnTimer() {
  const int32_t today = TimerModel::Today();
  // ts starts at 0, so the first tick grants the gift; a clock moved back to an earlier day grants
  // nothing.
  if (ts >= today) return;
  ts = today;
  // Set, not added to: unused gifts do not pile up.
  free_num = 1;
  event_update.Invoke();
}

bool GboxModel::BuyFreeGift(int32_t gold, int32_t gbox) {
  if (free_num < 1 || gold < 0 || gbox < 0) return false;
  GameModel::Ist().AddGold(gold);
  GameModel::Ist().AddGbox(gbox);
  Alert::Show("获得" + std::to_string(gold) + "金币，" + std::to_string(gbox) + "个节日礼盒");
  --free_num;
  event_update.Invoke();
  SaveDataModel::SaveNow();
  return true;
}

bool GboxModel::OpenGbox(int32_t open) {
  if (GameModel::Ist().gbox < open) {
    Alert::Show("开启的礼包数超过拥有数量，请重新确定数量");
    return false;
  }
  // The wallet is checked first: 150 asked with 120 held raises the alert, 150 asked with 200 held
  // fails silently here.
  return open <= MAX_NUM && Open(open);
}

bool GboxModel::OpenGbox() { return Open(std::min(GameModel::Ist().gbox, MAX_NUM)); }

bool GboxModel::Open(int32_t open) {
  // The boxes are paid for before the draw, so a refused payment yields no goods.
  if (open < 1 || !GameModel::Ist().CostGbox(open)) return false;
  MixList list = GboxReward(open);
  EquipModel::Ist().AddList(list);
  GoodsModel::Ist().AddList(list);
  Reward::Show("获得物品", list, "确定", false);
  SaveDataModel::SaveGame();
  return true;
}

MixList GboxModel::GboxReward(int32_t boxNum) { return GboxReward(boxNum, gbox_goods); }

MixList GboxModel::GboxReward(int32_t boxNum, std::span<const GboxGoods> table) {
  MixList out;
  // A table without weight has no range to draw from: nothing is drawn at all.
  for (int32_t i = 0; i < boxNum; ++i) {
    const auto won = weighted::DrawRow(table);
    if (!won) break;
    out.push_back(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(table[won->first].id, won->second)));
  }
  return out;
}

// With gbox_goods the running sums begin 1000, 2000, 3000, 6000: roll 2999 selects the third row
// (id 2), roll 3000 the fourth (id 13).
std::optional<size_t> GboxModel::GboxPick(std::span<const GboxGoods> table, int64_t roll) {
  return weighted::PickRow(table, roll);
}

MixList GboxModel::GboxPreview() {
  MixList out;
  for (const GboxGoods& g : gbox_goods)
    out.push_back(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(g.id, g.min)));
  return out;
}
