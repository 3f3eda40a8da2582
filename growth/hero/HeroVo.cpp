/*
 * Totals are rebuilt from nothing at each Calculate: base stats, level growth and the other
 * sources are summed, percentages are applied, and the two powers are read off at fixed points on
 * the way. Gained experience enters through the AddExp overloads, which differ in their level cap
 * and share GainExp. That turns experience into levels and then has the stats recomputed. The caps
 * read the rebirth level from the ReinModel singleton, whichever hero gains the experience.
 */
#include "growth/hero/HeroVo.h"

#include <limits>

#include "growth/hero/Exp.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/PowerUtil.h"
#include "growth/hero/ReinModel.h"
#include "growth/hero/StatusModel.h"

namespace {

// The experience the level after this one needs (0 from level 250 on).
int64_t NextExpLim(int32_t level) { return level >= 250 ? 0 : Exp::GetExpLim(level + 1); }

// Per-level growth wraps as the stat block's own additions do.
void Grow(int32_t& field, int64_t amount) {
  // Unsigned addition makes the wrap defined, where signed overflow would be undefined. Only the
  // low 32 bits of the amount count.
  field = static_cast<int32_t>(static_cast<uint32_t>(field) + static_cast<uint32_t>(amount));
}
void Grow(int64_t& field, int64_t amount) {
  field = static_cast<int64_t>(static_cast<uint64_t>(field) + static_cast<uint64_t>(amount));
}

// (percentage + 10000) / 10000 × value, in single precision.
float Percent(int32_t per, float value) {
  // Widened to 64 bits first, so a percentage near the 32-bit limit cannot overflow the sum. A per
  // of 2500 gives 12500 / 10000 = 1.25 times the value.
  return static_cast<float>(static_cast<int64_t>(per) + BasePro::M) / BasePro::MF * value;
}

int32_t RebirthLevel() {
  const auto& rein = ReinModel::Ist().data;
  return rein ? rein->level : 0;
}

}  // namespace

HeroVo::HeroVo(int32_t lv) : level(lv) {
  auto base = std::make_shared<BasePro>();
  base->atk = 10;
  base->def = 5;
  base->mhp = 200;
  base->dge = 300;
  base->crit = 300;
  base->hp_res = 5;
  basic = std::move(base);
  lifeStone = std::make_shared<LifeStoneVo>(0);
  defStone = std::make_shared<DefStoneVo>(0);
  atkStone1 = std::make_shared<AtkStoneVo>(1, 0);
  atkStone2 = std::make_shared<AtkStoneVo>(2, 0);
  atkStone3 = std::make_shared<AtkStoneVo>(3, 0);
  atkStone4 = std::make_shared<AtkStoneVo>(4, 0);
  gbadge = std::make_shared<GbadgeVo>(0);
  // Left at 0, the limit would be reached by any experience, and the first gain would give a free
  // level.
  exp_lim = NextExpLim(level);
  Calculate();
}

void HeroVo::Calculate() {
  ResetValue();
  AddValue(basic.get());

  // In 64 bits the products below cannot overflow for any level. At level 1 the base attack of 10
  // grows to 12 and the base life of 200 to 220.
  const int64_t L = level;
  Grow(atk, 2 * L);
  Grow(def, L);
  Grow(mhp, 20 * L);
  Grow(dge, 7 * L);
  Grow(hit, 7 * L);
  Grow(crit, 7 * L);
  Grow(ten, 7 * L);
  Grow(hp_res, 5 * L);

  AddValue(equipPro);
  AddValue(mysteryPro);
  AddValue(reinPro);
  if (lifeStone) AddValue(lifeStone->basic.get());
  if (defStone) AddValue(defStone->basic.get());
  for (const auto* stone : {&atkStone1, &atkStone2, &atkStone3, &atkStone4})
    if (*stone) AddValue((*stone)->basic.get());
  AddValue(gbadge.get());

  // Taken before the percentages are applied, so atk_per, def_per and hp_per do not move the base
  // power.
  bpow = PowerUtil::Power(atk, def, mhp, hp_res);

  atk = RoundToInt32(Percent(atk_per, static_cast<float>(atk)));
  def = RoundToInt32(Percent(def_per, static_cast<float>(def)));
  mhp = RoundToInt64(Percent(hp_per, static_cast<float>(mhp)));

  // Reads the attack, defence and life just scaled, so it must follow the three lines above.
  power = PowerUtil::Power(*this);

  // Every skill counts, trained or not.
  float x = 1.0f;
  uint32_t s = 0;  // a 32-bit sum
  for (const auto& skill : skills) {
    if (!skill) continue;
    // The shares add up rather than compound: a power of 1000 with shares 0.25 and 0.5 and a flat
    // sum of 50 gives 1750 + 50 = 1800.
    x = x + skill->PowerAdd();
    s += static_cast<uint32_t>(skill->Power());
  }
  const int64_t scaled = RoundToInt64(x * static_cast<float>(power));
  // The wrapped sum is read back as signed and may be negative, hence a guard at both ends of the
  // range.
  const int64_t flat = static_cast<int32_t>(s);
  if (flat > 0 && scaled > std::numeric_limits<int64_t>::max() - flat) power = std::numeric_limits<int64_t>::max();
  else if (flat < 0 && scaled < std::numeric_limits<int64_t>::min() - flat) power = std::numeric_limits<int64_t>::min();
  else power = scaled + flat;

  // The attack boost shows in the fight and the stats, not in the powers.
  atk = RoundToInt32(StatusModel::adb_rate * static_cast<float>(atk));
}

void HeroVo::AddExp(int64_t amount) { GainExp(amount, int64_t{RebirthLevel()} * 10 + 200); }

// The argument's type picks the rules, so changing a caller's integer type changes where its
// experience stops.
void HeroVo::AddExp(int32_t amount) {
  if (level >= MAX_LV) return;
  GainExp(amount, int64_t{RebirthLevel()} * 20 + 200);
}

void HeroVo::GainExp(int64_t amount, int64_t cap) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (amount < 0) amount = 0;
  // Compared by subtraction, since exp + amount could itself overflow. It relies on the amount
  // being at least 0 by now.
  const int64_t gained = exp > kMax - amount ? kMax : exp + amount;
  if (level >= cap) {
    // At the cap experience keeps gathering until it holds 20 levels' worth.
    if (exp < 20 * exp_lim) exp = gained;
    HeroModel::Event_AddExp();
    return;
  }
  exp = gained;
  if (exp < exp_lim) {
    HeroModel::Event_AddExp();
    return;
  }
  HeroModel& model = HeroModel::Ist();
  // One gain can pay for several levels: 250 experience against limits of 100, 120 and 200 rises
  // two levels and leaves 30.
  while (exp >= exp_lim) {
    if (level >= cap) {
      // Experience that would buy a level beyond the cap is dropped; a remainder below exp_lim
      // ends the loop and stays.
      exp = 0;
      break;
    }
    exp -= exp_lim;
    ++level;
    exp_lim = NextExpLim(level);
    if (level % 10 == 0) model.LevelUp();
  }
  // A final level that is a multiple of 10 has had its notice in the loop.
  if (level % 10 != 0) model.LevelUp();
  // The hero held by the model is refreshed through it; a detached one recomputes only itself.
  if (model.data.get() == this) model.UpdateHero();
  else Calculate();
}

int32_t HeroVo::GetSkillLevel() const {
  uint32_t sum = 0;
  for (const auto& skill : skills)
    if (skill) sum += static_cast<uint32_t>(skill->lv);
  return static_cast<int32_t>(sum);
}

void HeroVo::SetHp(int64_t value) {
  // The upper bound goes first, so a negative maximum still ends at 0.
  if (value > mhp) value = mhp;
  if (value < 0) value = 0;
  hp = value;
}
