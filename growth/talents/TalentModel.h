#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/talents/TalentVo.h"

class BuffVo;

using TalentList = std::vector<std::shared_ptr<TalentVo>>;

// The talents: the rows, the hero's two lists and the buff a talent gives.
// INTERIM: talent points, levels and resets are not built; both lists stay empty and Init does nothing.
class TalentModel : public Singleton<TalentModel> {
 public:
  TalentList common;  // the common talents, also those of level 0
  TalentList effect;  // the effect talents, also those of level 0

  // Run at login success.
  void Init() {}

  // The talent row of the id, or a new empty row when the id is missing.
  static Row<Base_talent> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::talentDic, id, true); }
  // The level row of (id, lv), or a new empty row when it is missing.
  static Row<Base_talent_up> GetLevelBasic(int32_t id, int32_t lv) {
    return ConfigData::GetBasic(ConfigData::talent_upDic, PairKey{id, lv}, true);
  }
  // The buff of a talent: its id, the level row's stats, the talent row's icon, and turns = the
  // row's turn + the level row's ut. None for no talent.
  static std::shared_ptr<BuffVo> CoverBuffVo(const std::shared_ptr<TalentVo>& talent);

 private:
  friend class Singleton<TalentModel>;
  TalentModel() = default;
};
