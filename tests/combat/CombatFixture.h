#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight/BattleUnit.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigData.h"
#include "growth/hero/HeroModel.h"

// Small static-data rows for the fight and map tests, written straight into the dictionaries.
namespace combattest {

// Empties the tables these helpers write.
inline void ClearRows() {
  ConfigData::mapDic.Clear();
  ConfigData::monDic.Clear();
  ConfigData::skillDic.Clear();
  ConfigData::skill_upDic.Clear();
  ConfigData::talentDic.Clear();
  ConfigData::talent_upDic.Clear();
}

inline void AddMap(int32_t id, int32_t type, int32_t level, std::vector<int32_t> mons, int32_t boss = 0,
                   int32_t btime = 0, int32_t next = 0) {
  Base_map row;
  row.id = id;
  row.type = type;
  row.level = level;
  row.mons = std::move(mons);
  row.boss = boss;
  row.btime = btime;
  row.next = next;
  row.name = "地图" + std::to_string(id);
  ConfigData::mapDic.Add(id, std::make_shared<const Base_map>(row));
}

// A monster row; `more` may set further columns.
template <class F>
inline void AddMon(int32_t id, int32_t type, int32_t level, int32_t exp, int32_t atk, int32_t def, int64_t mhp,
                   F more) {
  Base_mon row;
  row.id = id;
  row.type = type;
  row.level = level;
  row.exp = exp;
  row.atk = atk;
  row.def = def;
  row.mhp = mhp;
  row.name = "怪物" + std::to_string(id);
  more(row);
  ConfigData::monDic.Add(id, std::make_shared<const Base_mon>(row));
}
inline void AddMon(int32_t id, int32_t type, int32_t level, int32_t exp, int32_t atk, int32_t def, int64_t mhp) {
  AddMon(id, type, level, exp, atk, def, mhp, [](Base_mon&) {});
}

inline void AddSkill(int32_t id, int32_t rand, int32_t lv = 1, int32_t ur = 0, int32_t a = 0, int32_t p = 0) {
  Base_skill row;
  row.id = id;
  row.rand = rand;
  row.name = "技能" + std::to_string(id);
  ConfigData::skillDic.Add(id, std::make_shared<const Base_skill>(row));
  Base_skill_up up;
  up.id = id;
  up.lv = lv;
  up.ur = ur;
  up.a = a;
  up.p = p;
  ConfigData::skill_upDic.Add(PairKey{id, lv}, std::make_shared<const Base_skill_up>(up));
}

// A talent row and its level row; `stats` sets the buff's stats on the level row.
template <class F>
inline void AddTalent(int32_t id, int32_t type, int32_t rand, int32_t turn, const std::string& name, F stats,
                      int32_t lv = 1, int32_t ut = 0, int32_t ur = 0) {
  Base_talent row;
  row.id = id;
  row.type = type;
  row.rand = rand;
  row.turn = turn;
  row.icon = id * 10;
  row.name = name;
  ConfigData::talentDic.Add(id, std::make_shared<const Base_talent>(row));
  Base_talent_up up;
  up.id = id;
  up.lv = lv;
  up.ut = ut;
  up.ur = ur;
  stats(up);
  ConfigData::talent_upDic.Add(PairKey{id, lv}, std::make_shared<const Base_talent_up>(up));
}

// A fighter with the given block as its own stats and full hit points.
inline std::shared_ptr<BattleUnit> Unit(int32_t kind, const BasePro& block) {
  auto u = std::make_shared<BattleUnit>();
  u->basicAtt = block;
  u->Calculate();
  u->kind = kind;
  u->hp = u->mhp;
  return u;
}

// Makes the model's hero a new hero of the level and recomputes it (the fight rebuilds its
// fighter on the update).
inline void SetHeroLevel(int32_t level) {
  HeroModel::Ist().data = std::make_shared<HeroVo>(level);
  HeroModel::Ist().UpdateHero();
}

// Advances the timers by whole seconds in quarter-second frames (exact in binary).
inline void Seconds(double s) {
  for (int i = 0; i < static_cast<int>(s * 4 + 0.5); ++i) TimerModel::Ist().Update(0.25f);
}

}  // namespace combattest
