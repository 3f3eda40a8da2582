/*
 * Keeps the rebirth record and its equipment, both of which take their stats from configuration
 * rows picked by level or type. A level change always loads the new row before Calculate, which
 * reads it. The model's actions check first, then move experience between hero and record or spend
 * it on a level, and raise event_ReinChange at the end so that listeners see the finished state.
 * Upgrading an item follows the same pattern with goods as the price.
 */
#include "growth/hero/ReinModel.h"

#include <algorithm>
#include <limits>

#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/PowerUtil.h"

ReinVo::ReinVo() { Config(0); }

void ReinVo::Config(int32_t lv) {
  level = lv;
  // Asking for the default row keeps basic non-null, which the next line and Calculate need.
  basic = ReinModel::GetBasic(lv, true);
  exp_lim = basic->exp_lim;
  Calculate();
}

void ReinVo::Calculate() {
  ResetValue();
  AddValue(basic.get());
  power = PowerUtil::Power(*this);
}

void ReinVo::UpLevel() {
  // Must come before Config, which replaces exp_lim with the next level's: 500 gathered against a
  // limit of 300 leaves 200. Surplus experience carries over.
  exp = static_cast<int64_t>(static_cast<uint64_t>(exp) - static_cast<uint64_t>(exp_lim));
  if (level < std::numeric_limits<int32_t>::max()) Config(level + 1);
}

ReinEquipVo::ReinEquipVo(int32_t type, int32_t lv) { Config(type, lv); }

void ReinEquipVo::Config(int32_t type, int32_t lv) {
  level = lv;
  // No default row is asked for, so a missing type shows up as null and can be given its number
  // below.
  basic = ReinModel::GetEquipBasic(type, false);
  if (!basic) {
    // The empty row keeps the type, so that the item is saved and found again under it.
    auto empty = std::make_shared<Base_rein_equip>();
    empty->type = type;
    basic = std::move(empty);
  }
  basic_lv = ReinModel::GetEquipLvBasic(lv, true);
  Calculate();
}

// Each stat is its share of the level's power divided by that stat's weight, so PowerUtil::Power
// gives the share back, apart from rounding. If atk_x × rate × pow is 180, attack becomes 180 /
// 1.8 = 100, which counts as 180 again.
void ReinEquipVo::Calculate() {
  ResetValue();
  const float P = basic_lv->pow;
  const float r = static_cast<float>(basic->rate);
  atk = RoundToInt32(basic->atk_x * r * P / PowerUtil::ATK);
  def = RoundToInt32(P * (basic->def_x * r) / PowerUtil::DEF);
  mhp = RoundToInt64(basic->mhp_x * r * P / PowerUtil::MHP);
  hp_res = RoundToInt32(P * (basic->res_x * r) / PowerUtil::RES);
  power = PowerUtil::Power(*this);
}

int32_t ReinEquipVo::Check_Up() const {
  // The limit test stands first because level + 1 would overflow at the largest value.
  if (level == std::numeric_limits<int32_t>::max() || !ReinModel::GetEquipLvBasic(level + 1, false) ||
      !ReinModel::GetEquipBasic(basic->type, false))
    return 1;
  // The top level is told before the other refusals: no material lets such an item rise.
  if (level >= MAX_LV) {
    MessageModel::Show("等级已达上限");
    return 3;
  }
  // The level compared is that of the local player's record in the model.
  if (ReinModel::Ist().data->level < basic->open) {
    MessageModel::Show("转生条件未达到");
    return 3;
  }
  // The whole count: GetNum's low 32 bits would misjudge a stack of 2^32 or more.
  if (GoodsModel::Ist().GetBigNum(ReinModel::MATERIAL_ID) < basic_lv->exp) {
    MessageModel::Show("材料不足");
    return 2;
  }
  return 0;
}

bool ReinEquipVo::UpLevel() {
  if (other || Check_Up() != 0) return false;
  // A step that costs nothing is not paid: the bag refuses to give up nothing.
  const int32_t cost = basic_lv->exp;
  // Payment is the last step that can fail, so a refusal leaves the level and stats as they were.
  if (cost > 0 && !GoodsModel::Ist().UseGoods(ReinModel::MATERIAL_ID, cost)) return false;
  ++level;
  // The level row has to be replaced before Calculate, or the stats would stay those of the old
  // level.
  basic_lv = ReinModel::GetEquipLvBasic(level, true);
  Calculate();
  ReinModel::UpdateData();
  return true;
}

std::string ReinEquipVo::GetAttrString(const std::string& space) const {
  std::string s;
  // Attack 5, defence 0 and life 20 give two lines; the last line break is cut off below.
  const auto line = [&](const char* label, int64_t value) {
    if (value > 0) s += space + label + std::to_string(value) + "\n";
  };
  line("攻击:  ", atk);
  line("防御:  ", def);
  line("生命:  ", mhp);
  line("生命回复:  ", hp_res);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

BasePro ReinModel::CalcHeroRein() const {
  BasePro sum;
  if (data) sum.AddValue(*data);
  for (const auto& item : list)
    if (item) sum.AddValue(*item);
  return sum;
}

int32_t ReinModel::Elv() const {
  uint32_t sum = 0;  // a 32-bit sum
  for (const auto& item : list)
    if (item) sum += static_cast<uint32_t>(item->level);
  return static_cast<int32_t>(sum);
}

// A lookup may lengthen the list: the new item is stored, so the next call for the type returns
// the same object. No event is raised for it.
std::shared_ptr<ReinEquipVo> ReinModel::GetEquipData(int32_t type) {
  for (const auto& item : list)
    if (item && item->basic->type == type) return item;
  auto item = std::make_shared<ReinEquipVo>(type, 0);
  list.push_back(item);
  return item;
}

bool ReinModel::CheckUpLevel() const {
  // An exp_lim of 0 means no next level. Tested first, since any experience would pass the
  // comparison that follows.
  if (data->level >= MAX_LV || data->exp_lim <= 0) {
    MessageModel::Show("已经达到上限");
    return false;
  }
  if (data->exp < data->exp_lim) {
    MessageModel::Show("修为不足");
    return false;
  }
  if (HeroModel::HeroLevel() < OPEN_LV) {
    MessageModel::Show("功能未开启");
    return false;
  }
  return true;
}

void ReinModel::UpLevel() {
  if (!CheckUpLevel()) return;
  data->UpLevel();
  UpdateData();
}

void ReinModel::PickUp() {
  if (data->exp <= 0) {
    MessageModel::Show("提取经验不足！");
    return;
  }
  HeroModel& heroModel = HeroModel::Ist();
  const std::shared_ptr<HeroVo> hero = heroModel.data;
  if (!hero) return;
  // Only what the hero's 64-bit experience can hold is given; the rest stays here.
  const int64_t room = std::numeric_limits<int64_t>::max() - std::max<int64_t>(hero->exp, 0);
  // Division rounds down to whole points: with room for 250000 and 3 points held, 2 are given as
  // 200000 and 1 stays.
  const int64_t points = std::min(data->exp, room / EXCHANGE_VAL);
  if (points <= 0) return;
  // The 64-bit type selects the overload that does not stop at level 200.
  hero->AddExp(int64_t{points * EXCHANGE_VAL});
  heroModel.UpdateHero();
  data->exp -= points;
  UpdateData();
}

void ReinModel::Exchange() {
  HeroModel& heroModel = HeroModel::Ist();
  const std::shared_ptr<HeroVo> hero = heroModel.data;
  if (!hero) return;
  if (hero->level < EXCHANGE_LV) {
    MessageModel::Show("等级未达到" + std::to_string(EXCHANGE_LV) + "级");
    return;
  }
  if (hero->exp < MIN_EXP) {
    MessageModel::Show("经验值不够");
    return;
  }
  // Saved before the hero's experience is cleared. Taking 5000050000 gives 50000 points, and the
  // odd 50000 is not returned.
  const int64_t taken = hero->exp;
  hero->exp = 0;
  heroModel.UpdateHero();
  AddExp(taken / EXCHANGE_VAL);
}

// An amount of 0 or less changes nothing but still raises the event.
void ReinModel::AddExp(int64_t exp) {
  if (exp > 0)
    data->exp =
        data->exp > std::numeric_limits<int64_t>::max() - exp ? std::numeric_limits<int64_t>::max() : data->exp + exp;
  UpdateData();
}
