/*
 * Keeps the forge levels of the slot types and carries out the paid upgrades. A level upgrade
 * finds the record in the list, looks up the next row, pays, raises the level, recomputes the
 * stats and then raises event_updateVo. The orange and red-star upgrades change an item instead
 * and report it through EquipModel. In both paths payment is the last step that can refuse, so
 * whatever follows a successful Pay has to go through.
 */
#include "growth/forge/ForgeModel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EnchantModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/tasks/TaskModel.h"

namespace {
// An empty row that still names its slot type, for a level without a row.
template <class R>
Row<R> EmptyOfType(int32_t type) {
  auto row = std::make_shared<R>();
  row->type = type;
  return row;
}
// 32-bit sums wrap as the stat block's own additions do.
int32_t Sum3(int32_t a, int32_t b, int32_t c) {
  // Signed overflow would be undefined behaviour, so the additions are done on unsigned values.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b) + static_cast<uint32_t>(c));
}

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Pays a cost of goods. A zero cost is free; a negative one (a faulty row) is refused without
// paying anything back; a short one is refused with the toast.
bool Pay(int32_t goodsId, int64_t num) {
  // Costs arrive as 64-bit values because CompOrange subtracts two of them; the upper bound keeps
  // the later cast to int32_t exact.
  if (num < 0 || num > kIntMax) return false;
  if (num == 0) return true;
  if (!GoodsModel::Ist().UseGoods(goodsId, static_cast<int32_t>(num))) {
    MessageModel::Show("材料不足");
    return false;
  }
  return true;
}

// An item the player really holds and may upgrade: not another player's read-only item.
bool Upgradable(const std::shared_ptr<EquipVo>& vo) {
  // Compares pointers, not just ids, so a preview or a copy carrying the id of a held item is
  // refused.
  return vo && !vo->other && EquipModel::Ist().GetData(vo->id) == vo;
}

}  // namespace

// Starts with empty rows so that readers can dereference them before Config has run.
ForgeVo::ForgeVo()
    : base_stren(std::make_shared<const Base_stren>()),
      base_gem(std::make_shared<const Base_gem>()),
      base_soul(std::make_shared<const Base_soul>()),
      base_refine(std::make_shared<const Base_refine>()) {}

void ForgeVo::Config() {
  // Asks for null rather than a default row, so that the substitute can carry the slot type; the
  // panel's NextRow takes the type for its next lookup from the current row.
  base_stren = ForgeModel::StrenBasic(type, stren, false);
  if (!base_stren) base_stren = EmptyOfType<Base_stren>(type);
  base_gem = ForgeModel::GemBasic(type, gem, false);
  if (!base_gem) base_gem = EmptyOfType<Base_gem>(type);
  base_soul = ForgeModel::SoulBasic(type, soul, false);
  if (!base_soul) base_soul = EmptyOfType<Base_soul>(type);
  base_refine = ForgeModel::RefineBasic(type, refine, false);
  if (!base_refine) base_refine = EmptyOfType<Base_refine>(type);
  Calculate();
}

void ForgeVo::Calculate() {
  ResetValue();
  atk = Sum3(base_stren->atk, base_gem->atk, base_refine->atk);
  def = Sum3(base_stren->def, base_gem->def, base_refine->def);
  mhp = Sum3(base_stren->mhp, base_gem->mhp, base_refine->mhp);
  // Added after the three assignments above, which would otherwise overwrite the soul row's share.
  AddValue(*base_soul);
}

// Gives the soul view a record whose level it can raise without touching the live one; rows and
// stats are rebuilt by Config.
std::shared_ptr<ForgeVo> ForgeVo::CopyData(const ForgeVo& vo) {
  auto copy = std::make_shared<ForgeVo>();
  copy->type = vo.type;
  copy->stren = vo.stren;
  copy->soul = vo.soul;
  copy->gem = vo.gem;
  copy->refine = vo.refine;
  copy->Config();
  return copy;
}

std::shared_ptr<ForgeVo> ForgeModel::GetData(int32_t type) const {
  for (const auto& vo : list)
    if (vo && vo->type == type) return vo;
  // Changes made to this detached record are lost, since nothing in the list refers to it.
  return std::make_shared<ForgeVo>();
}

std::shared_ptr<ForgeVo> ForgeModel::PrevData(int32_t type) const {
  if (prevVo && prevVo->type == type) return prevVo;
  return GetData(type);
}

void ForgeModel::SetData(ForgeList _list) {
  list = std::move(_list);
  const ForgeList snapshot = list;  // handlers may change the list
  for (const auto& vo : snapshot)
    if (vo) event_updateVo.Invoke(vo);
  event_updateList.Invoke();
}

void ForgeModel::SetData(const std::shared_ptr<ForgeVo>& vo) {
  if (!vo) return;
  AddData(vo);
  event_updateVo.Invoke(vo);
}

// Raises no event; callers that need listeners told use SetData.
void ForgeModel::AddData(const std::shared_ptr<ForgeVo>& vo) {
  if (!vo) return;
  for (auto& slot : list) {
    if (slot && slot->type == vo->type) {
      slot = vo;
      return;
    }
  }
  list.push_back(vo);
}

Row<Base_stren> ForgeModel::StrenBasic(int32_t type, int32_t stren, bool default_data) {
  return ConfigData::GetBasic(ConfigData::strenDic, PairKey{type, stren}, default_data);
}
Row<Base_gem> ForgeModel::GemBasic(int32_t type, int32_t gem, bool default_data) {
  return ConfigData::GetBasic(ConfigData::gemDic, PairKey{type, gem}, default_data);
}
Row<Base_refine> ForgeModel::RefineBasic(int32_t type, int32_t lv, bool default_data) {
  return ConfigData::GetBasic(ConfigData::refineDic, PairKey{type, lv}, default_data);
}
Row<Base_soul> ForgeModel::SoulBasic(int32_t type, int32_t soul, bool default_data) {
  // The key order is reversed here: the soul level comes first, then the slot type.
  return ConfigData::GetBasic(ConfigData::soulDic, PairKey{soul, type}, default_data);
}

int32_t ForgeModel::SoulNum() const {
  uint32_t sum = 0;  // wraps like every 32-bit sum of the stat records
  for (const auto& vo : list)
    if (vo) sum += static_cast<uint32_t>(vo->soul);
  return static_cast<int32_t>(sum);
}

int32_t ForgeModel::StarLimit() const {
  // Starts above every tier, so an empty list falls through to 21.
  int32_t m = 99;
  for (const auto& vo : list)
    if (vo) m = std::min(m, vo->max_star);
  if (m == 0) return 1;
  // Integer division groups the stars in threes: for m = 5, (5 - 1) / 3 is 1, and 1 * 3 + 4 gives
  // 7.
  if (m >= 1 && m <= 15) return (m - 1) / 3 * 3 + 4;
  return 21;
}

std::shared_ptr<ForgeVo> ForgeModel::GetMin(Kind kind) const {
  const auto level = [kind](const ForgeVo& vo) {
    return kind == Kind::stren ? vo.stren : kind == Kind::gem ? vo.gem : vo.refine;
  };
  std::shared_ptr<ForgeVo> best;
  for (const auto& vo : list) {
    if (!vo || !EquipModel::Ist().GetEquipUsed(vo->type)) continue;
    // The tie rule makes the result independent of list order: with level 3 on slot types 5 and 2,
    // slot type 2 wins.
    if (!best || level(*vo) < level(*best) || (level(*vo) == level(*best) && vo->type < best->type)) best = vo;
  }
  return best;
}

std::shared_ptr<ForgeVo> ForgeModel::GetMinStren() const { return GetMin(Kind::stren); }
std::shared_ptr<ForgeVo> ForgeModel::GetMinGem() const { return GetMin(Kind::gem); }
std::shared_ptr<ForgeVo> ForgeModel::GetMinRefine() const { return GetMin(Kind::refine); }

int32_t ForgeModel::MAX_RLV() {
  const int32_t L = HeroModel::HeroLevel();
  if (L >= 200) return 180;
  if (L <= 50) return 0;
  // Level 75 gives 25 / 10 = 2, then 2 * 10 + 10 = 30; level 51 gives 10 and level 199 gives 150.
  return (L - 50) / 10 * 10 + 10;
}

bool ForgeModel::Stren(int32_t type) { return LevelUp(type, Kind::stren); }
bool ForgeModel::UpGem(int32_t type) { return LevelUp(type, Kind::gem); }
bool ForgeModel::UpRefine(int32_t type) { return LevelUp(type, Kind::refine); }
bool ForgeModel::UpSoul(int32_t type) { return LevelUp(type, Kind::soul); }

bool ForgeModel::LevelUp(int32_t type, Kind kind) {
  // A slot type without a record in the list has only a detached record: raising it would
  // spend material on a level that is lost, so it is refused.
  std::shared_ptr<ForgeVo> vo;
  for (const auto& slot : list)
    if (slot && slot->type == type) {
      vo = slot;
      break;
    }
  if (!vo) return false;
  // Refers to the field inside the record, so the assignment after payment changes the record
  // itself. vo shares ownership, which keeps the reference valid even if the list is replaced
  // meanwhile.
  int32_t& level = kind == Kind::stren    ? vo->stren
                   : kind == Kind::gem    ? vo->gem
                   : kind == Kind::refine ? vo->refine
                                          : vo->soul;
  if (kind == Kind::soul && level < 0) return false;
  const auto full = [kind] {
    if (kind != Kind::soul) MessageModel::Show("已经满级");
    return false;
  };
  // Checked before adding 1, which would overflow.
  if (level == kIntMax) return full();
  const int32_t next = level + 1;
  int32_t stid = 0, snum = 0;
  // Copies the price out of whichever row type was found, and turns a missing row into false.
  const auto cost = [&](const auto& row) {
    if (!row) return false;
    stid = row->stid;
    snum = row->snum;
    return true;
  };
  bool found = false;
  switch (kind) {
    case Kind::stren: found = cost(StrenBasic(type, next, false)); break;
    case Kind::gem: found = cost(GemBasic(type, next, false)); break;
    // Refining also stops at the hero's cap: with a cap of 30, level 29 can still rise and level
    // 30 is reported as full.
    case Kind::refine: found = cost(RefineBasic(type, next, false)) && level < MAX_RLV(); break;
    case Kind::soul: found = cost(SoulBasic(type, next, false)); break;
  }
  if (!found) return full();
  if (!Pay(stid, snum)) return false;
  level = next;
  // Configured before the event, so listeners read the rows and stats of the new level.
  vo->Config();
  event_updateVo.Invoke(vo);
  if (kind == Kind::stren) TaskModel::Ist().TaskCond(TASK_COND_TYPE::stren, 1);
  return true;
}

bool ForgeModel::CompOrange(const std::shared_ptr<EquipVo>& old, const std::shared_ptr<EquipVo>& next) {
  if (!old) return false;
  if (next && HeroModel::HeroLevel() < next->basic->level) return false;
  if (!Upgradable(old)) return false;
  if (old->color < 3 || old->basic->ora < 1) return false;
  const bool purple = old->color == 3;
  if (!purple && !next) return false;
  // Purple pays the item's full ora value; higher colours pay the difference between tiers, so
  // going from 20 to 50 costs 30. Widening first keeps the subtraction from overflowing, and Pay
  // refuses a negative result.
  const int64_t cost = purple ? int64_t{old->basic->ora} : int64_t{next->basic->ora} - old->basic->ora;
  if (!Pay(GoodsModel::ORANGE_STONE, cost)) return false;
  // A purple item keeps its row and changes colour only; the others take over the row of the next
  // tier.
  if (purple) old->color = 4;
  else old->Config(next->typeid_);
  // Built after the colour or tier change because it reads the new values, and before Calculate so
  // that the stats include them.
  old->enchatList = EnchantModel::MakeData(old->basic->type, old->color, old->basic->level);
  old->Calculate();
  EquipModel::Ist().UpdateEquipVo(old);
  return true;
}

bool ForgeModel::CompRed(const std::shared_ptr<EquipVo>& vo) {
  // The star limit check keeps star + 1 below from overflowing.
  if (!Upgradable(vo) || vo->star == kIntMax) return false;
  Row<Base_star> row = EquipModel::StarBasic(vo->basic->type, vo->star + 1, false);
  if (!row || vo->color < 4) return false;
  if (!Pay(row->stid, row->snum)) return false;
  vo->SetStar(row->star);
  vo->color = 5;
  vo->enchatList = EnchantModel::MakeData(vo->basic->type, 5, vo->basic->level);
  vo->Calculate();
  EquipModel::Ist().UpdateEquipVo(vo);
  // Feeds StarLimit, which takes the lowest max_star of all records.
  GetData(vo->basic->type)->max_star = vo->star;
  return true;
}
