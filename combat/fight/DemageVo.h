#pragma once
#include <cstdint>

// The kind of a hit. The one-on-one fight produces Hurt, Crit and Miss; the views use the rest.
enum class HurtType : int32_t { AddHp = 0, Hurt = 1, MagicHurt = 2, Crit = 3, MagicCrit = 4, Miss = 5, Drug = 6 };
// Whether the attacker acted (Move) or was unable to (Stand).
enum class ActionType : int32_t { Move = 0, Stand = 1 };

// The outcome of one attack of the one-on-one fight.
struct DemageVo {
  int32_t skillid = 0;  // the skill used; 0 for none
  int32_t talentid = 0;  // the talent that fired; 0 for none
  int32_t talenttarget = 0;  // whom its buff went to: 1 the defender, 2 the attacker; 0 for none
  int64_t demage = 0;  // hit points taken from the defender
  HurtType type = HurtType::AddHp;
  ActionType atype = ActionType::Move;
};
