#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/skills/SkillVo.h"

using SkillList = std::vector<std::shared_ptr<SkillVo>>;

// What an upgrade did: refused with a toast, done, or refused without a word (the level or the
// price does not allow it). Only `done` is an upgrade: it alone plays the sound.
enum class UpResult : int32_t { toast = 0, done = 1, silent = 2 };

// The skills: the rows, the new game's list, monsters' skill lists and the upgrade.
class SkillModel : public Singleton<SkillModel> {
 public:
  // The material count paid to rise from level 10, 20, ..., 100.
  static constexpr int32_t advNums[] = {10, 15, 20, 25, 30, 35, 40, 45, 50, 55};
  static inline JXEventType<std::shared_ptr<SkillVo>> event_updateVo;  // after an upgrade
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { event_updateVo.Clear(); });

  // The skill row of the id, or a new empty row when the id is missing.
  static Row<Base_skill> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::skillDic, id, true); }
  // The level row of (id, lv); when missing a new empty row if default_data is true, else none.
  static Row<Base_skill_up> UpBasic(int32_t id, int32_t lv, bool default_data) {
    return ConfigData::GetBasic(ConfigData::skill_upDic, PairKey{id, lv}, default_data);
  }
  // The material count to rise from a positive multiple of 10; none for any level the table
  // has no entry for.
  static std::optional<int32_t> AdvNum(int32_t lv);
  // A new skill list from [id, level] pairs, in order; pairs of fewer than two values are
  // skipped.
  static SkillList ArrToSkill(const std::vector<std::vector<int32_t>>& pairs);

  // A new game: the hero gets every skill of the table, in table order, at level 0.
  void NewGameSkill();
  // Raises the skill one level, paying gold, or goods gid at a positive multiple of 10. Short
  // gold or goods: the toast "金币不足" or "材料不足". An upgrade the level does not allow
  // changes nothing, silently.
  UpResult UpLevel(const std::shared_ptr<SkillVo>& vo);

 private:
  friend class Singleton<SkillModel>;
  SkillModel() = default;
};
