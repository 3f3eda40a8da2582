#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/skills/SkillModel.h"
#include "growth/talents/TalentVo.h"

class BuffVo;

using TalentList = std::vector<std::shared_ptr<TalentVo>>;

// The talents: the hero's two lists, the free points, the upgrade, the daily reset and the buff
// a triggered talent gives.
class TalentModel : public Singleton<TalentModel> {
 public:
  static constexpr int32_t PAGE_ID = 23;  // the goods paid for talent levels
  static constexpr int32_t EFFECT_TYPE = 1;  // the buff goes on the enemy
  static constexpr int32_t COMMON_TYPE = 2;  // the buff goes on the hero

  static inline JXEventType<std::shared_ptr<TalentVo>> event_updateVo;  // after an upgrade
  static inline JXEventType<> event_updateList;  // after a reset
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_updateVo.Clear();
    event_updateList.Clear();
  });

  TalentList common;  // the common talents, also those of level 0
  TalentList effect;  // the effect talents, also those of level 0
  int32_t available = 0;  // free points
  int32_t snum = 0;  // pages spent since the last reset

  // At login: listens to the hero's level-ups (once, however many logins the process sees);
  // with both lists empty the points become hero level / 10.
  void Init();
  // A level-up notice: one point at every multiple of 10.
  void HeroUpLv();
  // The list of a type (1 effect, 2 common), built from the table at level 0 on first use;
  // any other type gives a list of its rows that is not kept.
  const TalentList& LoadTalentList(int32_t type);
  // Spends a point and the pages on one level. No point: the toast "天赋点不足"; any other
  // refusal is silent and changes nothing.
  UpResult UpLevel(const std::shared_ptr<TalentVo>& vo);
  // The reset: every talent back to level 0 and both lists emptied, the pages spent refunded,
  // the points back to hero level / 10, the day's reset counted.
  void ClearPoint();

  // The talent row of the id, or a new empty row when the id is missing.
  static Row<Base_talent> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::talentDic, id, true); }
  // The level row of (id, lv); when missing a new empty row if default_data is true, else none.
  static Row<Base_talent_up> UpBasic(int32_t id, int32_t lv, bool default_data) {
    return ConfigData::GetBasic(ConfigData::talent_upDic, PairKey{id, lv}, default_data);
  }
  // The buff of a talent: its id, the level row's stats, the talent row's icon, and turns = the
  // row's turn + the level row's ut. None for no talent.
  static std::shared_ptr<BuffVo> CoverBuffVo(const std::shared_ptr<TalentVo>& talent);

 private:
  friend class Singleton<TalentModel>;
  TalentModel() = default;
  TalentList other_;  // the list of another type, handed out until the next call
};
