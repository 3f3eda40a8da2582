#include "liveops/draws/BoxModel.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/Random.h"
#include "framework/core/TimerModel.h"
#include "framework/core/WeightedPick.h"
#include "framework/data/BasePro.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/MessageModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
std::shared_ptr<MixVo> GoodsEntry(int32_t id, int32_t num) {
  return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
}

// One draw, uniform from lo to hi inclusive; a most below the least counts as the least.
int32_t Between(int32_t lo, int32_t hi) {
  hi = std::max(lo, hi);
  // [lo, hi + 1) cannot be asked for at the top of the range; the draw then stops one short.
  const int32_t end = hi == std::numeric_limits<int32_t>::max() ? hi : hi + 1;
  return std::clamp(engine::Random::Range(lo, end), lo, hi);
}
}  // namespace

void BoxModel::BoxReward(int32_t eid, int32_t num) {
  if (num > MAX_BOX_NUM) {
    MessageModel::Show("超过单次上限");
    return;
  }
  // Looked up before any box is used: a box without contents is kept, not spent for nothing.
  const Row<Base_fantasy_box> row = CompBasic(eid, false);
  if (!row || row->rewards.empty()) {
    MessageModel::Show("暂未开放");
    return;
  }
  if (!GoodsModel::Ist().UseGoods(eid, num)) {
    MessageModel::Show("数量不足");
    return;
  }
  MixList rewards;
  for (int32_t i = 0; i < num; ++i) {
    MixList one = GetBoxReward(*row);
    rewards.insert(rewards.end(), one.begin(), one.end());
  }
  Reward::Show("获得物品", rewards, "确定", true);
  GoodsModel::Ist().AddList(rewards);
  event_update.Invoke();
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::ebox, num);
  SaveDataModel::SaveGame();
}

MixList BoxModel::GetBoxReward(const Base_fantasy_box& row) {
  MixList out;
  for (const auto& e : row.rewards) {
    if (e.size() < 3) continue;  // the data check reports a malformed entry
    out.push_back(GoodsEntry(e[0], Between(e[1], e[2])));
  }
  const int32_t r1 = engine::Random::Range(0, BasePro::M);
  const int32_t r2 = engine::Random::Range(0, BasePro::M);
  const int32_t r3 = engine::Random::Range(0, BasePro::M);
  const int32_t r4 = engine::Random::Range(0, BasePro::M);
  if (r1 < row.vrate2) out.push_back(GoodsEntry(row.voucher2, 1));
  else if (r2 < row.vrate) out.push_back(GoodsEntry(row.voucher, 1));
  else if (r3 < row.rate2) out.push_back(GoodsEntry(row.soul2, 1));
  else if (r4 < row.rate) out.push_back(GoodsEntry(row.soul, 1));
  else out.push_back(GoodsEntry(GoodsModel::GOLD_ID, row.gold));
  return out;
}

// --- Spin wheel ---

std::optional<size_t> BoxModel::SpinWheelPick(std::span<const SwGoods> table, int64_t roll) {
  return weighted::PickIndex(
      table, [](const SwGoods& s) { return s.weight; }, roll, weighted::Rule::Above);
}

std::optional<std::pair<size_t, int32_t>> BoxModel::SpinWheelRoll(std::span<const SwGoods> table) {
  const std::optional<int64_t> roll = weighted::Roll(weighted::Total(table, [](const SwGoods& s) { return s.weight; }));
  if (!roll) return std::nullopt;
  const std::optional<size_t> index = SpinWheelPick(table, *roll);
  if (!index) return std::nullopt;
  const SwGoods& s = table[*index];
  return std::make_pair(*index, Between(s.min, s.max));
}

std::optional<std::pair<size_t, std::shared_ptr<MixVo>>> BoxModel::SpinWheelDraw(bool default_free) {
  const auto won = SpinWheelRoll(sw_goods);
  if (!won) return std::nullopt;
  auto entry = GoodsEntry(sw_goods[won->first].id, won->second);
  GoodsModel::Ist().AddData(entry->gvo);
  if (default_free) {
    spinwheel_cd = static_cast<int32_t>(
        std::min<int64_t>(int64_t{TimerModel::NowTime()} + SPINWHEEL_CD, std::numeric_limits<int32_t>::max()));
    sw_free_state = 0;
  }
  if (GameModel::draw_num < std::numeric_limits<int32_t>::max()) ++GameModel::draw_num;
  event_update.Invoke();
  SaveDataModel::SaveNow();
  return std::make_pair(won->first, std::move(entry));
}
