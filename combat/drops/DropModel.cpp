/*
 * Rolls the loot of a killed monster and keeps loot in a bag until it is claimed. Drop picks a
 * recipe by monster type; the recipes build on DropEquip, which draws from the equipment table by
 * level, and DrawGroupId, which draws an id from the boss's weighted rows. When that draw yields
 * no id, DropEquip fills the place. Drop only returns its list: AddDrop puts loot into the bag,
 * and Claim empties it.
 */
#include "combat/drops/DropModel.h"

#include <algorithm>
#include <limits>

#include "combat/challenges/BossModel.h"
#include "combat/fight/MonVo.h"
#include "engine/Random.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EnchantModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"
#include "growth/hero/HeroModel.h"

namespace {

// A uniform index in [0, n) for n > 0; a source that strays outside stays inside the range.
size_t DrawIndex(size_t n) {
  const int32_t hi =
      static_cast<int32_t>(std::min<size_t>(n, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  return static_cast<size_t>(std::clamp(engine::Random::Range(0, hi), 0, hi - 1));
}

// Whether an equipment row of level l may drop from a monster of level L.
bool InBand(int64_t L, int64_t l) {
  // A level 30 monster drops rows of level 21 to 30, level 55 those of 36 to 55, level 100 those
  // of 71 to 100; below level 10 every row up to the monster's level fits.
  if (l > L) return false;
  if (L < 10) return true;
  if (L < 50) return l >= 2 && L < l + 10;
  if (L < 60) return L < l + 20;
  return L < l + 30;
}

}  // namespace

DropModel::DropModel() {
  equips.reserve(ConfigData::equipDic.size());
  for (const auto& [key, row] : ConfigData::equipDic)
    if (row) equips.push_back(row);
}

void DropModel::Init() {
  auto timer = TimerModel::Ist().Timer(1000);
  // Removed before being added, so that a repeated Init leaves one subscription and not two.
  timer->Event_Time.Remove(this, &DropModel::UpdateTs);
  timer->Event_Time.Add(this, &DropModel::UpdateTs);
  HeroModel::event_LevelUp.Remove(this, &DropModel::OnLevelUp);
  HeroModel::event_LevelUp.Add(this, &DropModel::OnLevelUp);
}

void DropModel::UpdateTs() {
  const int32_t today = TimerModel::Today();
  if (ts < today) ts = today;
}

MixList DropModel::Drop(int32_t type, int32_t monid, int32_t level) {
  switch (type) {
    case 2: return EliteDrop(monid, level);
    case 3: return BossDrop(monid, level);
    case 9: return VipBossDrop(monid, level);
    default: return {DropEquip(1, level)};
  }
}

MixList DropModel::EliteDrop(int32_t monid, int32_t level) {
  MixList loot{DropEquip(2, level)};
  if (level > 5) loot.push_back(DropEquip(2, level));
  const int32_t goods = MonModel::GetBasic(monid)->drop;
  // The monster's own goods take the last slot; without them a level above 10 gives equipment.
  // Level 12 thus has three entries, level 4 one or two.
  if (goods > 0) loot.push_back(GoodsEntry(goods, 1));
  else if (level > 10) loot.push_back(DropEquip(2, level));
  return loot;
}

MixList DropModel::BossDrop(int32_t bossid, int32_t level) {
  MixList loot{OrangeEquip(bossid, level)};
  // With 5 to 7 entries from this loop, the first item, the closing entry and a possible voucher,
  // a boss leaves 7 to 10 entries.
  const int32_t n = std::clamp(engine::Random::Range(5, 8), 5, 7);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t r = engine::Random::Range(0, 10000);
    loot.push_back(r >= 5000 ? OrangeEquip(bossid, level) : DropEquip(3, level));
  }
  const int32_t voucher = engine::Random::Range(0, 10000);
  if (level >= 30 && voucher < BossModel::BossVoucherRate(level)) loot.push_back(GoodsEntry(902, 1));
  const int32_t gem = engine::Random::Range(0, 10000);
  loot.push_back(level >= 60 && gem < BossModel::BossGemRate(level) ? BossGoods() : DropEquip(3, level));
  return loot;
}

MixList DropModel::VipBossDrop(int32_t bossid, int32_t level) {
  const int32_t n = std::clamp(engine::Random::Range(7, 10), 7, 9);
  MixList loot;
  for (int32_t i = 0; i < n; ++i) loot.push_back(VipBossDropMixVo(bossid, level));
  return loot;
}

std::shared_ptr<MixVo> DropModel::DropEquip(int32_t type, int32_t level) {
  std::vector<const Base_equip*> candidates;
  for (const auto& row : equips)
    if (InBand(level, row->level)) candidates.push_back(row.get());
  // An entry without an item, not a null pointer: callers put the result into their lists without
  // a test.
  if (candidates.empty()) return std::make_shared<MixVo>();
  const Base_equip& row = *candidates[DrawIndex(candidates.size())];
  int32_t color = 3;
  if (type != 2 && type != 3) {
    const int32_t r = engine::Random::Range(0, 10000);
    // A roll of 9500 gives colour 3 at level 12, 2 at level 7 and 1 at level 3; a roll of 2500 or
    // less gives 0 at any level.
    if (level >= 10 && r > 9000) color = 3;
    else if (level >= 5 && r > 5000) color = 2;
    else if (r > 2500) color = 1;
    else color = 0;
  }
  return MakeEquip(row.typeid_, color);
}

std::optional<int32_t> DropModel::DrawGroupId(int32_t bossid) {
  const RowList<Base_bossDrop>& rows = ConfigData::GetList(ConfigData::bossDropDic, bossid);
  int64_t sum = 0;
  for (const auto& row : rows)
    if (row) sum += row->rand;
  if (sum <= 0) return std::nullopt;
  // A draw range beyond 32 bits is cut at its end.
  const int32_t a =
      engine::Random::Range(0, static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
  int64_t total = 0;
  for (const auto& row : rows) {
    if (!row) continue;
    total += row->rand;
    if (total >= a) {
      if (row->list.empty()) return std::nullopt;
      return row->list[DrawIndex(row->list.size())];
    }
  }
  return std::nullopt;
}

std::shared_ptr<MixVo> DropModel::OrangeEquip(int32_t bossid, int32_t level) {
  const std::optional<int32_t> typeId = DrawGroupId(bossid);
  if (!typeId) return DropEquip(3, level);
  return MakeEquip(*typeId, 4);
}

std::shared_ptr<MixVo> DropModel::VipBossDropMixVo(int32_t bossid, int32_t level) {
  const std::optional<int32_t> id = DrawGroupId(bossid);
  if (!id) return DropEquip(3, level);
  // Id 110000 itself still counts as goods. A goods entry holds two pieces on rolls 0 to 199,
  // which is 2 in 100, and otherwise one.
  if (*id > EQUIP_ID_FLOOR) return MakeEquip(*id, 4);
  return GoodsEntry(*id, engine::Random::Range(0, 10000) < 200 ? 2 : 1);
}

std::shared_ptr<MixVo> DropModel::BossGoods() { return GoodsEntry(13, 1); }

std::shared_ptr<MixVo> DropModel::MakeEquip(int32_t typeId, int32_t color) {
  auto item = std::make_shared<EquipVo>(typeId, EQUIP_POS::bag);
  item->color = color;
  // Needs the row that the constructor set in basic; Calculate follows once colour and attributes
  // are in place.
  item->enchatList = EnchantModel::MakeData(item->basic->type, color, item->basic->level);
  item->Calculate();
  return std::make_shared<MixVo>(std::move(item), nullptr);
}

std::shared_ptr<MixVo> DropModel::GoodsEntry(int32_t id, int32_t num) {
  return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
}

bool DropModel::AddDrop(const MixList& loot) {
  if (BagNum() >= MaxNum) {
    MessageModel::Show("临时背包已满，请领取物品！");
    return false;
  }
  // The limit is tested only before the append: a bag of 79 takes a list of 10 and then holds 89.
  list.insert(list.end(), loot.begin(), loot.end());
  event_updateList.Invoke();
  return true;
}

void DropModel::Claim() {
  // The bag is taken out first: a handler of the inventories' events may add new loot.
  MixList claimed = std::move(list);
  // A moved-from vector has no guaranteed content, so it is cleared before the calls below can
  // lead to new loot.
  list.clear();
  GoodsModel::Ist().AddList(claimed);
  EquipModel::Ist().AddList(claimed);
  event_updateList.Invoke();
}
