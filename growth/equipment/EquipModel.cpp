/*
 * Holds the player's items and routes their changes. Methods alter the list or an item's position
 * first and raise the events afterwards, so listeners see the finished state. event_updateList
 * also sets newNum, which the one-second timer reads to decide whether to dismantle automatically.
 * Forge changes arrive as events, recompute the worn item and go out again as item changes.
 * Lookups by slot type read basic without a test, so listed items need their equipment row.
 */
#include "growth/equipment/EquipModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/forge/ForgeModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/main_screen/SettingModel.h"
#include "liveops/tasks/TaskModel.h"

namespace {
constexpr int32_t kUse = static_cast<int32_t>(EQUIP_POS::use);
constexpr int32_t kBag = static_cast<int32_t>(EQUIP_POS::bag);
// The highest colour BreakEquip accepts, and the one paid in ora instead of StoneNum.
constexpr int32_t kOrange = 4;
}  // namespace

EquipModel::EquipModel() {
  ForgeModel::event_updateVo.Add(this, &EquipModel::ForgeUpdate);
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &EquipModel::AutoSell);
  event_updateList.Add(this, &EquipModel::NumberChange);
}

Row<Base_equip> EquipModel::GetBasic(int32_t typeId, bool default_data) {
  return ConfigData::GetBasic(ConfigData::equipDic, typeId, default_data);
}

Row<Base_star> EquipModel::StarBasic(int32_t type, int32_t star, bool default_data) {
  return ConfigData::GetBasic(ConfigData::starDic, PairKey{type, star}, default_data);
}

// Compares pointers, so a different object with the same id does not count as held.
bool EquipModel::Holds(const std::shared_ptr<EquipVo>& item) const {
  return item && std::find(list.begin(), list.end(), item) != list.end();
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

EquipVoList EquipModel::GetEquipUsed() const {
  EquipVoList worn;
  for (const auto& item : list)
    if (item && item->pos == kUse) worn.push_back(item);
  return worn;
}

EquipVoList EquipModel::GetEquipListByType(int32_t type, int32_t lim_lv) const {
  EquipVoList out;
  for (const auto& item : list) {
    if (!item || item->pos != kBag || item->basic->type != type) continue;
    if (lim_lv > 0 && item->basic->level > lim_lv) continue;
    out.push_back(item);
  }
  return out;
}

std::shared_ptr<EquipVo> EquipModel::BestEquipOnBag(int32_t type) const {
  const std::shared_ptr<EquipVo> worn = GetEquipUsed(type);
  const int32_t heroLevel = HeroModel::HeroLevel();
  // Starting from the worn item makes it the mark to beat, and the strict comparison keeps the
  // earlier of equals: with bp 500 worn and 500, 620, 620 in the bag, the first 620 is returned.
  std::shared_ptr<EquipVo> best = worn;
  for (const auto& item : list) {
    if (!item || item->basic->type != type || item->pos != kBag || item->basic->level > heroLevel) continue;
    if (!best || item->bp > best->bp) best = item;
  }
  return best == worn ? nullptr : best;
}

bool EquipModel::CheckForUse(const std::shared_ptr<EquipVo>& item) const {
  if (!item || item->pos == kUse) return false;
  if (HeroModel::HeroLevel() < item->basic->level) return false;
  const std::shared_ptr<EquipVo> worn = GetEquipUsed(item->basic->type);
  if (!worn) return true;
  // A colour 3 item with bp 900 is not marked against a worn colour 4 item with 800.
  // BestEquipOnBag has no such colour rule, so the two can disagree.
  return worn->bp < item->bp && (item->color > 3 || worn->color <= 3);
}

std::shared_ptr<EquipVo> EquipModel::CheckOnEquip(int32_t id, bool showMsg) const {
  std::shared_ptr<EquipVo> item = GetData(id);
  if (!item || item->pos != kBag) {
    if (showMsg) MessageModel::Show("装备不在背包里。");
    return nullptr;
  }
  if (item->basic->level > HeroModel::HeroLevel()) {
    if (showMsg) MessageModel::Show("装备等级大于英雄等级，不可穿戴。");
    return nullptr;
  }
  return item;
}

BasePro EquipModel::CalcHeroEquip() const {
  BasePro sum;
  for (const auto& item : list)
    if (item && item->pos == kUse) sum.AddValue(*item);
  return sum;
}

int32_t EquipModel::StarNum() const {
  uint32_t sum = 0;  // wraps like every 32-bit sum of the stat records
  for (const auto& item : list)
    if (item) sum += static_cast<uint32_t>(item->star);
  return static_cast<int32_t>(sum);
}

int32_t EquipModel::BagNum() const {
  int32_t n = 0;
  for (const auto& item : list)
    if (item && item->pos == kBag) ++n;
  return n;
}

void EquipModel::SetData(EquipVoList _list) {
  std::erase(_list, nullptr);
  list = std::move(_list);
  event_updateList.Invoke();
}

void EquipModel::SetData(const std::shared_ptr<EquipVo>& item) {
  if (!item) return;
  // A replacement raises no event_updateList, so it neither rebuilds the bag grid nor sets newNum;
  // cells follow it through event_updateVo.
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

bool EquipModel::OnEquip(int32_t id) {
  const std::shared_ptr<EquipVo> item = CheckOnEquip(id, true);
  if (!item) return false;
  // Looked up before the new item becomes worn; afterwards the search by slot type could find the
  // new item and send it back to the bag.
  if (std::shared_ptr<EquipVo> old = GetEquipUsed(item->basic->type)) {
    old->pos = kBag;
    old->Calculate();
    MoveBack(old);
  }
  item->pos = kUse;
  item->Calculate();
  event_EquipChange.Invoke();
  event_updateVo.Invoke(item);
  event_updateList.Invoke();
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::puton, 1);
  return true;
}

bool EquipModel::OffEquip(int32_t id) {
  const std::shared_ptr<EquipVo> item = GetData(id);
  if (!item || item->pos != kUse) return false;
  item->pos = kBag;
  item->Calculate();
  MoveBack(item);
  event_EquipChange.Invoke();
  event_updateVo.Invoke(item);
  event_updateList.Invoke();
  return true;
}

// The argument must not be a reference to an element of list itself: after the erase it would name
// the next element or none. OnEquip and OffEquip pass their own shared_ptr.
void EquipModel::MoveBack(const std::shared_ptr<EquipVo>& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  list.push_back(item);
}

int32_t EquipModel::CompareEquip(const std::shared_ptr<EquipVo>& a, const std::shared_ptr<EquipVo>& b) {
  const auto cmp = [](int32_t x, int32_t y) { return x < y ? -1 : x > y ? 1 : 0; };
  if (int32_t c = cmp(a->basic->type, b->basic->type)) return c;
  if (int32_t c = cmp(a->basic->level, b->basic->level)) return c;
  return cmp(a->color, b->color);
}

void EquipModel::SortEquip() {
  // CompareEquip dereferences both sides, so empty entries are removed before sorting.
  std::erase(list, nullptr);
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return CompareEquip(a, b) < 0; });
  event_updateList.Invoke();
}

int32_t EquipModel::BreakEquip(const std::shared_ptr<EquipVo>& item, int32_t minColor) {
  if (list.empty()) return 0;
  // Only an item that the list holds is dismantled, and it leaves the list: an item from
  // elsewhere is never paid for.
  EquipVoList candidates;
  if (item) {
    if (Holds(item)) candidates.push_back(item);
  } else {
    // Collected separately first, since erasing from list while walking it would invalidate the
    // iterators; the copies also keep the items alive after they leave the list.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (*it) candidates.push_back(*it);
  }
  int32_t count = 0;
  int64_t stone = 0, ora = 0;
  for (const auto& vo : candidates) {
    // With minColor 2, colours up to 2 pass; with minColor 5, the limit stays at orange.
    if (vo->color > minColor || vo->color > kOrange || vo->locked != 0 || vo->pos != kBag) continue;
    if (vo->color == kOrange) ora += vo->basic->ora;
    else stone += vo->StoneNum();
    // The candidate was taken from an entry of list, so the find succeeds.
    list.erase(std::find(list.begin(), list.end(), vo));
    ++count;
  }
  if (count == 0) return 0;
  if (stone > 0) {
    GoodsModel::Ist().SetData(std::make_shared<GoodsVo>(GoodsModel::STONE_ID, stone));
    MessageModel::Show("获得" + std::to_string(stone) + "铁矿石");
  }
  if (ora > 0) {
    GoodsModel::Ist().SetData(std::make_shared<GoodsVo>(GoodsModel::ORANGE_STONE, ora));
    MessageModel::Show("获得黑铁矿石x" + std::to_string(ora));
  }
  event_updateList.Invoke();
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::sell, count);
  return count;
}

bool EquipModel::SellEquip(const std::shared_ptr<EquipVo>& item) {
  // Holds runs first and also rejects null, which guards the read of color. An item's own colour
  // passes the minColor test, but above orange the cap in BreakEquip still refuses it.
  return Holds(item) && BreakEquip(item, item->color) > 0;
}

void EquipModel::UpdateEquipVo(const std::shared_ptr<EquipVo>& item) {
  if (!item) return;
  if (item->pos == kUse) event_EquipChange.Invoke();
  event_updateVo.Invoke(item);
}

void EquipModel::AutoSell() {
  const int32_t threshold = SettingModel::sell_equip_color;
  if (!newNum || threshold < 0) return;
  BreakEquip(nullptr, threshold);
  // Cleared last, because a BreakEquip that removed something raises event_updateList and so sets
  // newNum again; cleared earlier, the next tick would walk the bag once more. With a negative
  // threshold the flag stays set, and the first tick after switching on acts on it.
  newNum = false;
}

void EquipModel::ForgeUpdate(std::shared_ptr<ForgeVo> vo) {
  if (!vo) return;
  if (auto worn = GetEquipUsed(vo->type)) {
    // Recomputed before reporting, so that listeners read the new stats.
    worn->Calculate();
    UpdateEquipVo(worn);
  }
}
