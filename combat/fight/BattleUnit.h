#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight/BuffList.h"
#include "combat/team_battle/TeamType.h"
#include "framework/core/JXEventType.h"
#include "framework/data/BasePro.h"
#include "growth/skills/SkillModel.h"
#include "growth/talents/TalentModel.h"

// One fighter of the one-on-one fight or of a team battle. Its own stat block holds the
// effective stats: basicAtt plus the buff list's block, as of the last Calculate.
class BattleUnit : public BasePro {
 public:
  JXEventType<int64_t> Event_HpChange;  // raised once by EndBattle with the final hit points
  int32_t id = 0;  // monster id; 0 for a hero
  int32_t index = 0;  // slot number in a team battle
  int32_t pos = 0;  // place on the team-battle stage
  int32_t teamPos = 0;  // the hero's team position
  int32_t kind = 0;  // 1 the player's hero, 2 a monster, 3 another player's hero
  int32_t type = 0;  // the monster row's type; 0 for heroes
  int64_t hp = 0;
  std::string name;
  TEAM_TYPE team_group{};
  std::string assetsdata;
  std::string skin;
  int32_t level = 0;
  int64_t exp = 0;  // what killing this unit is worth
  int64_t power = 0;
  SkillList skills;
  TalentList talents;
  BasePro basicAtt;  // own stats without buffs
  BuffList bufflist;
  int32_t res_cd = 0;  // seconds counted towards the next regeneration step
  // The team battle in which this unit's turn end last left it without buffs and with its own
  // stats (basicAtt): until a buff is added in that battle, recalculating it changes nothing.
  uint32_t plainIn = 0;

  // Resets the block, then adds basicAtt and the buff list's block.
  void Calculate();
  // The skill of this attack: one roll in [0, 10000) against the running total of the weights
  // (skill row's rand + level row's ur) of the skills above level 0, in list order; the first
  // whose total exceeds the roll. The empty skill when none does.
  std::shared_ptr<SkillVo> UseSkill() const;
  // The same roll over the talents; the empty talent when none fires.
  std::shared_ptr<TalentVo> UseTalent() const;
  // The same rolls, with an empty pointer in place of the empty skill or talent; the entry of
  // the list itself, valid while the list is unchanged.
  const std::shared_ptr<SkillVo>& DrawSkill() const;
  const std::shared_ptr<TalentVo>& DrawTalent() const;
  // One regeneration step, applied and returned: hp_res (halved under a curse), or exactly what
  // brings hp to mhp when hp + hp_res would pass it (negative when hp is above mhp).
  int64_t Res_hp();
  // Raises Event_HpChange with hp, then drops every subscriber.
  void EndBattle();
  // Skills have no cool-down.
  void ResetSkillCD() {}
};
