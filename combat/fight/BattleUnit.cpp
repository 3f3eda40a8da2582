#include "combat/fight/BattleUnit.h"

#include "combat/fight/FightMath.h"
#include "engine/Random.h"

void BattleUnit::Calculate() {
  // The same as resetting and adding basicAtt, without the pass over zeros.
  const int64_t keep = cut_hp;
  static_cast<BasePro&>(*this) = basicAtt;
  cut_hp = keep;
  AddValue(bufflist);
}

namespace {

// The first entry whose running total of weights exceeds a roll in [0, 10000); entries of level
// 0 or less are skipped. Totals are 64-bit, so no sum of 32-bit weights can wrap.
template <class List, class Weight>
const typename List::value_type& Roll(const List& entries, Weight weight) {
  static const typename List::value_type none;
  const int64_t r = engine::Random::Range(0, BasePro::M);
  int64_t total = 0;
  for (const auto& e : entries) {
    if (!e || e->lv <= 0) continue;
    total += weight(*e);
    if (r < total) return e;
  }
  return none;
}

}  // namespace

const std::shared_ptr<SkillVo>& BattleUnit::DrawSkill() const {
  return Roll(skills,
              [](const SkillVo& s) { return int64_t{s.basic ? s.basic->rand : 0} + (s.data ? s.data->ur : 0); });
}

const std::shared_ptr<TalentVo>& BattleUnit::DrawTalent() const {
  return Roll(talents,
              [](const TalentVo& t) { return int64_t{t.basic ? t.basic->rand : 0} + (t.data ? t.data->ur : 0); });
}

std::shared_ptr<SkillVo> BattleUnit::UseSkill() const {
  auto skill = DrawSkill();
  return skill ? skill : std::make_shared<SkillVo>(0, 0);
}

std::shared_ptr<TalentVo> BattleUnit::UseTalent() const {
  auto talent = DrawTalent();
  return talent ? talent : std::make_shared<TalentVo>(0, 0);
}

int64_t BattleUnit::Res_hp() {
  res_cd = 0;
  int64_t step;
  if (fightmath::Wide{hp} + hp_res > mhp) step = fightmath::Sub(mhp, hp);
  else step = curse > 0 ? hp_res / 2 : hp_res;
  hp = fightmath::Add(hp, step);
  return step;
}

void BattleUnit::EndBattle() {
  const int64_t last = hp;
  Event_HpChange.Invoke(last);
  Event_HpChange.Clear();
}
