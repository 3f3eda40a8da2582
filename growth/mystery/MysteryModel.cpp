/*
 * Keeps the player's mystery items in one list and carries out what changes them: wearing, taking
 * off, dismantling, star resets and sorting. An item's pos alone tells worn from bag, so changing
 * it leaves the item in the list. Wearing and taking off first set pos and recalculate, then raise
 * the events, so that listeners read finished values. List order matters too, since the lookups
 * return the first match. Dismantling and the daily box pay into GoodsModel.
 */
#include "growth/mystery/MysteryModel.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/Random.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsVo.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipVo.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
constexpr int32_t kUse = static_cast<int32_t>(EQUIP_POS::use);
constexpr int32_t kBag = static_cast<int32_t>(EQUIP_POS::bag);

// Adds in 64 bits and then clamps, so recovery points and times stop at the limit: 2147483600 plus
// 120 gives 2147483647, not a negative number.
int32_t SaturatedAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

Row<Base_mystery> MysteryModel::GetBasic(int32_t type, int32_t qua, bool default_data) {
  return ConfigData::GetBasic(ConfigData::mysteryDic, PairKey{type, qua}, default_data);
}

Row<Base_mystery_lv> MysteryModel::GetLvBasic(int32_t id, bool default_data) {
  return ConfigData::GetBasic(ConfigData::mystery_lvDic, id, default_data);
}

bool MysteryModel::Holds(const std::shared_ptr<MysteryVo>& vo) const {
  // Looks for the same object; a copy with equal values is not held.
  return vo && std::find(list.begin(), list.end(), vo) != list.end();
}

void MysteryModel::SetData(MysteryVoList _list) {
  // Null entries are dropped here because the other methods dereference the list's entries without
  // a test.
  std::erase(_list, nullptr);
  list = std::move(_list);
  event_updateList.Invoke();
}

void MysteryModel::SetData(const std::shared_ptr<MysteryVo>& vo) {
  if (!vo) return;
  if (Holds(vo)) {
    UpdateMysteryVo(vo);
    return;
  }
  list.push_back(vo);
  event_updateList.Invoke();
}

void MysteryModel::UpdateMysteryVo(const std::shared_ptr<MysteryVo>& vo) {
  if (!vo) return;
  if (vo->pos == kUse) event_mysteryChange.Invoke();
  event_updateVo.Invoke(vo);
}

// Adds up what each worn item holds at this moment, so code that changes an item must call
// Calculate before raising event_mysteryChange.
BasePro MysteryModel::CalcHeromystery() const {
  BasePro sum;
  for (const auto& vo : list)
    if (vo->pos == kUse) sum.AddValue(*vo);
  return sum;
}

bool MysteryModel::OnMystery(const std::shared_ptr<MysteryVo>& vo) {
  if (!vo) return false;
  // Looked up before vo->pos changes, as the lookup could otherwise return vo itself. An item
  // already worn passes through the bag and ends up worn again, at the end of the list.
  if (std::shared_ptr<MysteryVo> worn = GetMysteryUsed(vo->Type())) {
    worn->pos = kBag;
    worn->Calculate();
    MoveBack(worn);
  }
  vo->pos = kUse;
  vo->Calculate();
  event_mysteryChange.Invoke();
  event_updateVo.Invoke(vo);
  event_updateList.Invoke();
  return true;
}

bool MysteryModel::OffMystery(const std::shared_ptr<MysteryVo>& vo) {
  if (!vo || vo->pos != kUse) return false;
  vo->pos = kBag;
  vo->Calculate();
  MoveBack(vo);
  event_mysteryChange.Invoke();
  event_updateVo.Invoke(vo);
  event_updateList.Invoke();
  return true;
}

// Pass a pointer held outside `list`: erase shifts the elements, so a reference into the list
// would name another item by the time of push_back.
void MysteryModel::MoveBack(const std::shared_ptr<MysteryVo>& vo) {
  auto it = std::find(list.begin(), list.end(), vo);
  if (it == list.end()) return;
  list.erase(it);
  list.push_back(vo);
}

std::shared_ptr<MysteryVo> MysteryModel::GetMysteryUsed(int32_t type) const {
  for (const auto& vo : list)
    if (vo->pos == kUse && vo->Type() == type) return vo;
  return nullptr;
}

MysteryVoList MysteryModel::GetMysteryUsed() const {
  MysteryVoList out;
  for (const auto& vo : list)
    if (vo->pos == kUse) out.push_back(vo);
  return out;
}

MysteryVoList MysteryModel::GetMysteryListByType(int32_t type) const {
  MysteryVoList out;
  for (const auto& vo : list)
    if (vo->pos == kBag && vo->Type() == type) out.push_back(vo);
  return out;
}

std::shared_ptr<MysteryVo> MysteryModel::BestMysteryOnBag(int32_t type) const {
  const std::shared_ptr<MysteryVo> worn = GetMysteryUsed(type);
  // Starting from the worn item means a candidate must beat its colour strictly. Worn 3 with bag
  // colours 3, 4, 5, 5 gives the first 5. When nothing is worn or found, both pointers are null
  // and the result is null.
  std::shared_ptr<MysteryVo> best = worn;
  for (const auto& vo : list) {
    if (vo->pos != kBag || vo->Type() != type) continue;
    if (!best || best->Color() < vo->Color()) best = vo;
  }
  return best == worn ? nullptr : best;
}

bool MysteryModel::CheckForUse(const std::shared_ptr<MysteryVo>& vo) const {
  if (!vo || vo->pos == kUse) return false;
  const std::shared_ptr<MysteryVo> worn = GetMysteryUsed(vo->Type());
  return !worn || worn->Color() < vo->Color();
}

int32_t MysteryModel::BagNum() const {
  int32_t n = 0;
  for (const auto& vo : list)
    if (vo->pos == kBag) ++n;
  return n;
}

void MysteryModel::FullAlertTip() { Alert::Show("神秘装备仓库已满，无法放入更多装备。"); }

int32_t MysteryModel::BreakMystery(const std::shared_ptr<MysteryVo>& evo, int32_t minColor) {
  if (list.empty()) return 0;
  // Only an item of the list is dismantled: an item from elsewhere is never paid for.
  MysteryVoList candidates;
  if (evo) {
    if (Holds(evo)) candidates.push_back(evo);
  } else {
    // A separate copy, since the loop below erases from `list` while it walks.
    candidates.assign(list.rbegin(), list.rend());
  }
  int32_t count = 0, reds = 0;
  int64_t silver = 0, mithril = 0;
  for (const auto& vo : candidates) {
    const int32_t c = vo->Color();
    // The lock, the worn state and the colour limit also apply to an item named by the caller.
    if (c > minColor || vo->locked != 0 || vo->pos != kBag) continue;
    // Two items of colour 3 and one of colour 5 pay 1 + 1 + 5 = 7 silver and one recovery point.
    // Lower colours pay no silver, only their StoneNum in mithril.
    if (c == 3) silver += 1;
    else if (c == 4) silver += 3;
    else if (c == 5) {
      silver += 5;
      ++reds;
    }
    mithril += vo->StoneNum();
    list.erase(std::find(list.begin(), list.end(), vo));
    ++count;
  }
  // When nothing was dismantled, no event is raised and the task gets no progress.
  if (count == 0) return 0;
  if (mithril >= 1) {
    GoodsModel::Ist().SetData(std::make_shared<GoodsVo>(MITHRIL, mithril));
    MessageModel::Show("获得" + std::to_string(mithril) + "秘银矿石");
  }
  if (silver >= 1) {
    GoodsModel::Ist().SetData(std::make_shared<GoodsVo>(SILVER, silver));
    MessageModel::Show("获得" + std::to_string(silver) + "银矿石");
  }
  recovery = SaturatedAdd(recovery, reds);
  event_updateList.Invoke();
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::sell, count);
  return count;
}

bool MysteryModel::SellMystery(const std::shared_ptr<MysteryVo>& vo) {
  if (!vo) return false;
  // Stars are tested here because BreakMystery does not look at them.
  if (vo->Star() > 0) {
    MessageModel::Show("已升星的装备请先重置再分解");
    return false;
  }
  // The item's own colour as the limit always passes the colour test, so only a lock or being worn
  // can still refuse it.
  return Holds(vo) && BreakMystery(vo, vo->Color()) > 0;
}

void MysteryModel::ResetStar(const std::shared_ptr<MysteryVo>& vo) {
  if (!vo) return;
  if (vo->Star() == 0) {
    MessageModel::Show("未升星，无需重置");
    return;
  }
  // The refund belongs to the star about to be removed, so it is worked out before pop_back.
  GoodsModel::Ist().AddData(TRUE_SILVER, vo->GetCurrentStarNum());
  vo->starEnchantList.pop_back();
  vo->Calculate();
  UpdateMysteryVo(vo);
  SaveDataModel::SaveNow();
}

void MysteryModel::OpenMysteryBox() {
  // Neither ts nor advts is tested here; whether the box may open is for the caller to decide.
  advts = SaturatedAdd(TimerModel::NowTime(), 120);
  // Drawn once and used for both popup and payment, so the player gets exactly what is shown.
  const MixList goods = MysteryBoxGoods();
  Reward::Show("获得物品", goods, "确定", true);
  GoodsModel::Ist().AddList(goods);
  SaveDataModel::SaveGame();
}

MixList MysteryModel::MysteryBoxGoods() {
  // Only s and m are clamped, because they become amounts; r is merely compared, and 2000 of 10000
  // values add the true-silver.
  const int32_t r = engine::Random::Range(0, 10000);
  const int32_t s = std::clamp(engine::Random::Range(4, 9), 4, 8);
  const int32_t m = std::clamp(engine::Random::Range(200, 501), 200, 500);
  const auto entry = [](int32_t id, int32_t num) {
    return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
  };
  MixList out;
  if (r < 2000) out.push_back(entry(TRUE_SILVER, 1));
  out.push_back(entry(SILVER, s));
  out.push_back(entry(MITHRIL, m));
  return out;
}

// A later key counts only when the earlier ones are equal: type 1 with quality 5 comes before type
// 2 with quality 1. Neither pointer may be null.
int32_t MysteryModel::CompareMystery(const std::shared_ptr<MysteryVo>& a, const std::shared_ptr<MysteryVo>& b) {
  const auto cmp = [](int32_t x, int32_t y) { return x < y ? -1 : x > y ? 1 : 0; };
  if (int32_t c = cmp(a->Type(), b->Type())) return c;
  if (int32_t c = cmp(a->Qua(), b->Qua())) return c;
  return cmp(a->level, b->level);
}

void MysteryModel::SortMystery() {
  // Stable, so items equal in all three keys keep their order and a second sort changes nothing.
  // Worn items are sorted along with the bag.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return CompareMystery(a, b) < 0; });
  event_updateList.Invoke();
}
