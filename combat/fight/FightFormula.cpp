#include "combat/fight/FightFormula.h"

#include <algorithm>

#include "combat/fight/FightMath.h"
#include "framework/economy/GameModel.h"
#include "growth/skills/SkillVo.h"

namespace fightformula {

using fightmath::Wide;

constexpr int32_t M = BasePro::M;

float HitChance(const BattleUnit& a, const BattleUnit& d) {
  if (a.blind > 0) return 0.0f;
  const int64_t num = int64_t{a.hit} + M;
  const int64_t den = int64_t{d.dge} + a.hit + M;
  // Dodge so far below nothing that the divisor is not positive: a certain hit, unless the
  // attacker's own hit is not positive either.
  if (den <= 0) return num > 0 ? 1.0f : 0.0f;
  return static_cast<float>(num) / static_cast<float>(den);
}

bool Hits(float chance, int32_t roll) { return chance > static_cast<float>(roll) / BasePro::MF; }

Hit Damage(const BattleUnit& a, const BattleUnit& d, const SkillVo* skill, int32_t r2) {
  Hit out;
  // The skill's attack bonus.
  const int64_t skillA = skill && skill->data ? skill->data->a : 0;
  const int64_t skillP = skill && skill->data ? skill->data->p : 0;
  int64_t A = fightmath::Add(fightmath::Add(a.atk, skillA), fightmath::MulDiv(a.atk, skillP, M));
  int64_t D = d.def;
  // Weakened attacker, crippled defender.
  if (a.weak > 0) A /= 2;
  if (d.cripple > 0) D /= 2;
  // Base damage.
  const Wide den = Wide{A} + Wide{2} * D;
  int64_t B = den == 0 ? 0 : fightmath::Sat(Wide{A} * A / den);
  // Critical hit.
  const int64_t critEdge = int64_t{a.crit} - d.ten;
  if (r2 < critEdge) {
    const int64_t mult = int64_t{a.crit_atk} + GameModel::CRIT_HURT - d.crit_def;
    B = fightmath::MulDiv(B, std::max<int64_t>(mult, M), M);
    out.crit = true;
  }
  // Damage bonus against damage reduction.
  B = fightmath::Add(B, fightmath::MulDiv(B, int64_t{a.hurt_add} - d.hurt_rec, M));
  // Hit over dodge, critical over resistance.
  const int64_t E = std::max<int64_t>(int64_t{a.hit} - d.dge, 0) + (critEdge > M ? critEdge - M : 0) -
                    std::max<int64_t>(int64_t{d.ten} - a.crit, 0);
  B = fightmath::Add(B, fightmath::MulDiv(B, E, M));
  // Boss bonus.
  if (d.type == 3) B = fightmath::Add(B, fightmath::MulDiv(B, a.hurt_boss, M));
  out.damage = B > 1 ? B : 1;
  return out;
}

}  // namespace fightformula
