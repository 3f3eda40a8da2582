/*
 * Draws the shop's offers by weight, replaces them on a timer and sells them. Init hooks OnTimer
 * to the one-second timer, OnTimer redraws both lists through Draw once flash_time is reached, and
 * Buy spends the price, hands over the goods and marks the offer. Views redraw from the lists held
 * here, so the state is changed before event_update is raised.
 */
#include "liveops/shop/ShopModel.h"

#include <algorithm>
#include <limits>

#include "engine/Random.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"

ShopVo::ShopVo(int32_t id_, int32_t dc_) : id(id_), dc(dc_), basic(ShopModel::GetBasic(id_)) {
  // Multiplied in 64 bits before the division, which truncates: dc 3 on a price of 25 gives 75 /
  // 10 = 7.
  dcPrice = int64_t{dc} * basic->price / 10;
}

ShopModel::ShopModel() {
  for (const auto& [id, row] : ConfigData::shopDic) {
    if (row->type == 1) mystery.push_back(row);
    else if (row->type == 2) privilege.push_back(row);
  }
}

void ShopModel::Init() {
  if (timerOn_) return;
  timerOn_ = true;
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &ShopModel::OnTimer);
}

void ShopModel::OnTimer() {
  const int32_t now = TimerModel::NowTime();
  // Below the opening level flash_time stays as it is, so a new player's first draw comes on the
  // first tick at level 15 or above.
  if (now < flash_time || HeroModel::HeroLevel() < OPEN_LV) return;
  const bool first = flash_time == 0;
  Flash_mystery();
  Flash_privilege();
  if (first && !mystery_goods.empty()) mystery_goods.front()->SetFree();
  mystery_red = 1;
  flash_time = static_cast<int32_t>(std::min<int64_t>(int64_t{now} + FLASH_CD, std::numeric_limits<int32_t>::max()));
  event_update.Invoke();
}

ShopVoList ShopModel::Draw(const RowList<Base_shop>& rows, int32_t lo, int32_t hi) {
  const int32_t level = HeroModel::HeroLevel();
  RowList<Base_shop> eligible;
  int64_t total = 0;
  for (const auto& row : rows) {
    if (row->minlv > level || level > row->maxlv) continue;
    eligible.push_back(row);
    total += row->rand;
  }
  ShopVoList out;
  // Rows that weigh nothing in all give no offer, and no draw is made from an empty range.
  if (total <= 0) return out;
  const int32_t range = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
  for (int32_t i = 0; i < MAX_NUM; ++i) {
    const int32_t r = engine::Random::Range(0, range);
    int64_t sum = 0;
    for (const auto& row : eligible) {
      // Running sums pick the row: weights 30, 50 and 20 with r = 45 pass over 30 and stop at 80,
      // the second row.
      sum += row->rand;
      if (sum < r) continue;
      // A row drawn twice gives two records, each with its own discount and bought mark. The upper
      // bound is exclusive, hence hi + 1.
      out.push_back(std::make_shared<ShopVo>(row->id, engine::Random::Range(lo, hi + 1)));
      break;
    }
  }
  return out;
}

void ShopModel::Flash_mystery() {
  mystery_goods = Draw(mystery, 2, 5);
  SaveDataModel::SaveNow();
}

void ShopModel::Flash_privilege() {
  privilege_goods = Draw(privilege, 3, 5);
  SaveDataModel::SaveNow();
}

void ShopModel::Buy(const std::shared_ptr<ShopVo>& vo) {
  if (!vo || vo->state == 1) return;
  const Base_shop& row = *vo->basic;
  if (row.type == 2) {
    if (std::find(privilege.begin(), privilege.end(), vo->basic) == privilege.end()) return;
  } else if (row.type != 1) {
    return;
  }
  // CostCC takes 32 bits, so a price that would not fit is refused before the cast.
  if (vo->dcPrice < 0 || vo->dcPrice > std::numeric_limits<int32_t>::max()) return;
  if (!GameModel::Ist().CostCC(row.ptype, static_cast<int32_t>(vo->dcPrice))) return;
  GoodsModel::Ist().AddData(row.gid, row.num);
  vo->state = 1;
  event_update.Invoke();
  MessageModel::Show("购买成功");
  SaveDataModel::SaveNow();
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::buy, 1);
}

void ShopModel::CancelRed() {
  if (mystery_red <= 0) return;
  mystery_red = 0;
  event_update.Invoke();
}

int64_t ShopModel::Balance(int32_t ptype) {
  const GameModel& w = GameModel::Ist();
  switch (ptype) {
    case 1: return w.gem;
    case 2: return w.gold;
    case 4: return w.luckbox_credit;
    case 5: return w.gbox;
    default: return 0;
  }
}
