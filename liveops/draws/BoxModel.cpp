/*
 * Draws loot boxes, fantasy boxes, timed gold chests and the spin wheel, and hands what was won to
 * the goods and equipment models. Init collects the box rows, which PrizeGoods filters and draws
 * from by weight; the single, ten and fifty draws all go through it. The timer keeps the chest
 * count, the daily draw count and the free-draw flags up to date. Cooldowns are absolute server
 * times in seconds, capped at the 32-bit limit.
 */
#include "liveops/draws/BoxModel.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "engine/Random.h"
#include "framework/core/TimerModel.h"
#include "framework/core/WeightedPick.h"
#include "framework/data/BasePro.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EnchantModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"
#include "growth/hero/HeroModel.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
// Held as 64 bits so that sums are compared with the limit before they are narrowed.
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

// A MixVo carries either an equipment item or goods; the other half is null.
std::shared_ptr<MixVo> GoodsEntry(int32_t id, int32_t num) {
  return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
}

// A new bag item of an equipment row in a colour, its extra attributes rolled and stats computed.
std::shared_ptr<MixVo> MakeEquip(int32_t typeId, int32_t color) {
  auto item = std::make_shared<EquipVo>(typeId, EQUIP_POS::bag);
  item->color = color;
  item->enchatList = EnchantModel::MakeData(item->basic->type, color, item->basic->level);
  item->Calculate();
  return std::make_shared<MixVo>(std::move(item), nullptr);
}

// A server time some seconds on, held within the 32-bit range of the saved field.
int32_t After(int64_t now, int64_t seconds) { return static_cast<int32_t>(std::min(now + seconds, kMax32)); }

// A counter plus n, stopping at the 32-bit limit.
int32_t Plus(int32_t held, int32_t n) { return static_cast<int32_t>(std::min(int64_t{held} + n, kMax32)); }

}  // namespace

void BoxModel::Init() {
  // Emptied first, so that a second Init does not double the rows and their weights.
  boxs.clear();
  for (const auto& [index, row] : ConfigData::boxDic)
    if (row) boxs.push_back(row);
  if (timerOn_) return;
  timerOn_ = true;
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &BoxModel::OnTimer);
}

void BoxModel::OnTimer() {
  const int32_t now = TimerModel::NowTime();
  bool changed = false;
  // A long absence pays at most the twelve chests the box holds.
  while (gold_cd <= now) {
    changed = true;
    if (gold_ts < MAX_GOLDS) {
      ++gold_ts;
      // Counted from the old due time, not from now, so the part of a period already waited is
      // kept.
      gold_cd = After(gold_cd, GOLD_CD);
    }
    if (gold_ts >= MAX_GOLDS) {
      gold_ts = MAX_GOLDS;
      // Moving the due time past now keeps a full box from entering the loop on every tick. With
      // two places free and three periods overdue, two chests are added and the third is dropped.
      gold_cd = After(now, GOLD_CD + 1);
      break;
    }
  }
  if (now > n_ts) {
    // n_ts becomes the start of the next day, so boxnum is reset once per day.
    n_ts = After(TimerModel::Today(), 86400);
    boxnum = 0;
    changed = true;
  }
  // The flag only tells listeners that a free draw is ready; OpenPrizeBox10 tests box10_cd itself.
  if (free_state == 0 && box10_cd < now) {
    free_state = 1;
    changed = true;
  }
  if (sw_free_state == 0 && spinwheel_cd < now) {
    sw_free_state = 1;
    changed = true;
  }
  if (changed) event_update.Invoke();
}

// Counts n for the day, for the tasks and, in its first seven days, for the welcome activity.
// Callers pass the nominal size of a draw, without the extra draws that play adds.
void BoxModel::CountDraws(int32_t n) {
  boxnum = Plus(boxnum, n);
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::box, n);
  if (ActivityModel::wlc_activity >= 1 && ActivityModel::wlc_day <= 7)
    ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::lbox, n);
}

std::optional<MixList> BoxModel::OpenPrizeBox10(bool play, bool onlyFree) {
  const int32_t now = TimerModel::NowTime();
  // The free draw is tried first, so gems are never spent while it is ready. With onlyFree set, a
  // running cooldown returns before any charge.
  if (now >= box10_cd) {
    box10_cd = After(now, BOX10_CD);
    free_state = 0;
  } else if (onlyFree) {
    return std::nullopt;
  } else if (!GameModel::Ist().CostGem(BOX10_PRICE)) {
    MessageModel::Show("钻石不足");
    return std::nullopt;
  }
  // play turns 10 draws into 12, while the line below still counts 10.
  playTimes = play ? 12 : 10;
  CountDraws(10);
  MixList list = OpenPrizeBoxAddGoods(playTimes);
  event_update.Invoke();
  SaveDataModel::SaveGame();
  return list;
}

MixList BoxModel::OpenPrizeBoxAddGoods(int32_t times) {
  // prcNum counts the rows with prc of 1 or more drawn in this batch. PrizeGoods raises it and
  // then leaves such rows out of normal draws, so a batch holds at most one.
  prcNum = 0;
  MixList list;
  for (int32_t i = 0; i < times; ++i) {
    std::shared_ptr<MixVo> vo;
    // If the batch has none by index PITY_DRAW, this draw is limited to rows with a prc. When no
    // such row fits the hero's level, it falls back to a normal draw.
    if (i == PITY_DRAW && prcNum == 0) vo = PrizeGoods(PrizeType::prc);
    if (!vo) vo = PrizeGoods(PrizeType::normal);
    // A draw without a result is left out, so the list can be shorter than times.
    if (vo) list.push_back(std::move(vo));
  }
  GoodsModel::Ist().AddList(list);
  EquipModel::Ist().AddList(list);
  return list;
}

std::shared_ptr<MixVo> BoxModel::PrizeGoods(PrizeType ptype) {
  const int32_t level = HeroModel::HeroLevel();
  std::vector<const Base_box*> rows;
  int64_t total = 0;
  for (const auto& row : boxs) {
    // Both level bounds are inclusive.
    if (row->min > level || level > row->max) continue;
    if (ptype == PrizeType::normal ? (row->prc >= 1 && prcNum != 0) : row->prc == 0) continue;
    rows.push_back(row.get());
    // A negative weight counts as 0 here and in the running sum below; the two must agree for the
    // roll to land on a row.
    total += std::max(row->pro, 0);
  }
  if (rows.empty()) return nullptr;
  // All weights 0 leave nothing to draw from: the first row is taken, as a roll of 0 would.
  const int32_t r = total > 0 ? engine::Random::Range(0, static_cast<int32_t>(std::min(total, kMax32))) : 0;
  // The last row stands if no running sum reaches the roll. With weights 10 and 30 the sums are 10
  // and 40: a roll of 10 stops at the first row, 11 at the second.
  const Base_box* drawn = rows.back();
  int64_t sum = 0;
  for (const Base_box* row : rows) {
    sum += std::max(row->pro, 0);
    if (sum >= r) {
      drawn = row;
      break;
    }
  }
  if (drawn->prc >= 1) ++prcNum;
  return BoxToVo(*drawn);
}

std::shared_ptr<MixVo> BoxModel::BoxToVo(const Base_box& row) {
  switch (row.type) {
    // For an equipment row num is the colour, not a count.
    case 1: return MakeEquip(row.mid, row.num);
    // A count below 1 would take goods away (gold and gems too): such a row pays nothing.
    case 2: return row.num >= 1 ? GoodsEntry(row.mid, row.num) : nullptr;
    default: return NormalEquip(HeroModel::HeroLevel(), 3);
  }
}

std::shared_ptr<MixVo> BoxModel::NormalEquip(int32_t level, int32_t color) {
  std::vector<int32_t> ids;
  // Takes rows from the ten levels up to the hero's: at level 25 those of 16 to 25. The 64-bit
  // subtraction cannot overflow for a very low level.
  for (const auto& [typeId, row] : ConfigData::equipDic)
    if (row && int64_t{row->level} > int64_t{level} - 10 && row->level <= level) ids.push_back(row->typeid_);
  // Null tells the caller that this draw yields nothing.
  if (ids.empty()) return nullptr;
  const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(ids.size()));
  return MakeEquip(ids[static_cast<size_t>(std::clamp(pick, 0, static_cast<int32_t>(ids.size()) - 1))], color);
}

std::optional<MixList> BoxModel::OpenPrizeBox() {
  if (!GameModel::Ist().CostGold(BOX_PRICE)) {
    MessageModel::Show("金币不足");
    return std::nullopt;
  }
  MixList list;
  if (auto vo = PrizeGoods(PrizeType::normal)) {
    // Only one half of the entry is set, so it goes to the model that owns that kind.
    if (vo->evo) EquipModel::Ist().SetData(vo->evo);
    else if (vo->gvo) GoodsModel::Ist().SetData(vo->gvo);
    list.push_back(std::move(vo));
  }
  CountDraws(1);
  GameModel::Ist().AddLuckBoxCredit(1);
  SaveDataModel::SaveGame();
  return list;
}

std::optional<MixList> BoxModel::OpenPrizeBox50(bool play) {
  if (!GameModel::Ist().CostGold(BOX50_PRICE)) {
    MessageModel::Show("金币不足");
    return std::nullopt;
  }
  playTimes = play ? 7 : 5;
  MixList list;
  // Ten batches, each with its own prcNum, so the limit of one prc row holds per batch and not for
  // the whole draw.
  for (int32_t batch = 0; batch < 10; ++batch) {
    MixList one = OpenPrizeBoxAddGoods(playTimes);
    list.insert(list.end(), one.begin(), one.end());
  }
  CountDraws(50);
  // The credit follows the real number of draws, 50 or with play 70, while the tasks above count
  // 50.
  GameModel::Ist().AddLuckBoxCredit(10 * playTimes);
  event_update.Invoke();
  SaveDataModel::SaveGame();
  return list;
}

bool BoxModel::OpenGoldBox() {
  if (gold_ts <= 0) return false;
  GameModel::Ist().AddGold(GOLDS);
  // A full box stopped its clock; opening one starts it again.
  if (gold_ts > MAX_GOLDS - 1) gold_cd = After(TimerModel::NowTime(), GOLD_CD);
  // Lowered only after the full-box test above, which needs the count from before this opening.
  --gold_ts;
  SaveDataModel::SaveGame();
  Alert::Show("获得" + std::to_string(GOLDS) + "金币");
  event_update.Invoke();
  return true;
}

// Pays the same gold without using up a chest or touching the chest clock.
void BoxModel::OpenGoldBoxEx() {
  GameModel::Ist().AddGold(GOLDS);
  SaveDataModel::SaveGame();
  Alert::Show("获得" + std::to_string(GOLDS) + "金币");
}

void BoxModel::BoxReward(int32_t eid, int32_t num) {
  if (num > MAX_BOX_NUM) {
    MessageModel::Show("超过单次上限");
    return;
  }
  if (num < 1) {
    MessageModel::Show("数量不足");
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
  // Each box is rolled separately, so several boxes opened at once can give different bonuses.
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
    // An entry is a goods id followed by the lowest and highest amount.
    out.push_back(GoodsEntry(e[0], weighted::Between(e[1], e[2])));
  }
  const int32_t r1 = engine::Random::Range(0, BasePro::M);
  const int32_t r2 = engine::Random::Range(0, BasePro::M);
  const int32_t r3 = engine::Random::Range(0, BasePro::M);
  const int32_t r4 = engine::Random::Range(0, BasePro::M);
  // Exactly one bonus is added, and the order sets the odds: a later rate counts only when the
  // earlier rolls miss. If vrate2 and vrate were both half of M, voucher2 would come in about half
  // of the boxes and voucher in about a quarter. Gold is left when all four miss.
  if (r1 < row.vrate2) out.push_back(GoodsEntry(row.voucher2, 1));
  else if (r2 < row.vrate) out.push_back(GoodsEntry(row.voucher, 1));
  else if (r3 < row.rate2) out.push_back(GoodsEntry(row.soul2, 1));
  else if (r4 < row.rate) out.push_back(GoodsEntry(row.soul, 1));
  else out.push_back(GoodsEntry(GoodsModel::GOLD_ID, row.gold));
  return out;
}

// --- Spin wheel ---

std::optional<size_t> BoxModel::SpinWheelPick(std::span<const SwGoods> table, int64_t roll) {
  return weighted::PickRow(table, roll);
}

std::optional<std::pair<size_t, int32_t>> BoxModel::SpinWheelRoll(std::span<const SwGoods> table) {
  return weighted::DrawRow(table);
}

// Draws a row and its amount, pays it and returns the row's index with the prize. No price is
// taken here; default_free only restarts the free-spin cooldown. An empty result from the roll
// returns before anything is changed.
std::optional<std::pair<size_t, std::shared_ptr<MixVo>>> BoxModel::SpinWheelDraw(bool default_free) {
  const auto won = SpinWheelRoll(sw_goods);
  if (!won) return std::nullopt;
  auto entry = GoodsEntry(sw_goods[won->first].id, won->second);
  GoodsModel::Ist().AddData(entry->gvo);
  if (default_free) {
    // Added in 64 bits and capped before narrowing, so a late server time cannot wrap to a
    // negative cooldown.
    spinwheel_cd = static_cast<int32_t>(
        std::min<int64_t>(int64_t{TimerModel::NowTime()} + SPINWHEEL_CD, std::numeric_limits<int32_t>::max()));
    sw_free_state = 0;
  }
  // Stops at the limit, since a signed overflow would be undefined.
  if (GameModel::draw_num < std::numeric_limits<int32_t>::max()) ++GameModel::draw_num;
  event_update.Invoke();
  SaveDataModel::SaveNow();
  return std::make_pair(won->first, std::move(entry));
}
