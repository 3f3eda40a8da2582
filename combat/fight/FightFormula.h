#pragma once
#include <cstdint>

#include "combat/fight/BattleUnit.h"

class SkillVo;

// Hit and damage of one attack, shared by the one-on-one fight and the team battle. The fights
// differ only in when and how often they draw their rolls; the arithmetic is here once.
namespace fightformula {

// The hit chance of a against d: (hit + 10000) / (dge + hit + 10000); 0 for a blind attacker.
float HitChance(const BattleUnit& a, const BattleUnit& d);
// Whether a hit roll in [0, 10000) hits at that chance.
bool Hits(float chance, int32_t roll);

struct Hit {
  int64_t damage = 1;  // at least 1
  bool crit = false;
};

// The damage of a's hit on d with the skill (none: a plain attack) and the critical roll r2 in
// [0, 10000): attack with the skill's bonus, weakness and cripple halving, the base damage, the
// critical multiplier, damage bonus against reduction, hit over dodge and critical over
// resistance, the boss bonus; at least 1. Integer steps are 64-bit, multiplying first and
// dividing last, truncating.
Hit Damage(const BattleUnit& a, const BattleUnit& d, const SkillVo* skill, int32_t r2);

}  // namespace fightformula
