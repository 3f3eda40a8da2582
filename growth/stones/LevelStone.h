#pragma once
#include <cstdint>
#include <memory>

#include "framework/core/Singleton.h"
#include "framework/data/ConfigData.h"
#include "growth/stones/StoneStep.h"

// The shape of the defence and the life stone: a level whose row is keyed by the level (an empty
// row when the table lacks it), and steps paid in the goods of the row being reached. Model is
// the kind's model: GetBasic(level, default) and Update_Data(record).
template <class Self, class R, class Model>
class LevelStoneVo : public std::enable_shared_from_this<Self> {
 public:
  int32_t level = 0;
  bool other = false;  // another player's stone: never upgraded
  Row<R> basic;  // never none: a missing row is an empty one

  explicit LevelStoneVo(int32_t lv) : level(lv) { Config(); }

  // Looks the row up again for the current level.
  void Config() { basic = Model::GetBasic(level, true); }
  // 0 may level up, 1 no next level, 2 goods short, 3 the hero's level is too low.
  int32_t Check_Up() const { return stones::CheckStep(Model::GetBasic(level + 1, false).get()); }
  // One level up when the check allows it and the goods were taken; raises the model's event.
  bool UpLevel() {
    if (other || Check_Up() != 0) return false;
    const Row<R> next = Model::GetBasic(level + 1, true);
    if (!stones::PayStep(next->stid, next->snum)) return false;
    ++level;
    Config();
    Model::Ist().Update_Data(stones::Self(static_cast<Self*>(this)));
    return true;
  }
};

// The model of such a stone: the row lookup in its table and the change event, which the kind
// declares itself (event_updateVo, with its reset hook).
template <class Self, class Vo, class R, OrderedDict<int32_t, Row<R>>& Table>
class LevelStoneModel : public Singleton<Self> {
 public:
  // The row of the level; when missing, a fresh empty row if default_data, else none.
  static Row<R> GetBasic(int32_t id, bool default_data) { return ConfigData::GetBasic(Table, id, default_data); }
  // Raises event_updateVo with the record when it has subscribers.
  void Update_Data(const std::shared_ptr<Vo>& vo) { Self::event_updateVo.Invoke(vo); }
};
